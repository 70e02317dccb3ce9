#pragma once

#include <sys/resource.h>

#include <csignal>

namespace support {

/// While it lives, every write of the process past that size of file fails, also for root.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_formerLimit);
        const rlimit limit{bytes, m_formerLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_formerLimit);
        std::signal(SIGXFSZ, m_formerHandler);
    }

private:
    rlimit m_formerLimit{};
    void (*m_formerHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

} // namespace support
