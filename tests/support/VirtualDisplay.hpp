#pragma once

#include <sys/types.h>

#include <string>

namespace support {

/// An Xvfb server on a free display. It ends with the object, or with the process if that crashes.
class VirtualDisplay {
public:
    /// Returns once the server takes clients. Throws std::runtime_error when it cannot be started.
    VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    /// The value for DISPLAY.
    const std::string& name() const { return m_name; }

private:
    bool start();
    void stop() const;

    std::string m_name;
    pid_t m_server = -1;
};

} // namespace support
