#include <support/VirtualDisplay.hpp>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <system_error>

namespace support {

VirtualDisplay::VirtualDisplay()
{
    // Far from the numbers of real sessions. A server whose number is taken ends at once.
    for (int attempt = 0; attempt < 10; ++attempt) {
        m_name = ":" + std::to_string(1000 + (getpid() + 997 * attempt) % 50000);
        if (start())
            return;
        stop();
    }
    throw std::runtime_error("Cannot start Xvfb; is the package xvfb installed?");
}

VirtualDisplay::~VirtualDisplay()
{
    stop();
}

bool VirtualDisplay::start()
{
    int ready[2];
    if (pipe(ready) != 0 || (m_server = fork()) < 0)
        throw std::system_error(errno, std::generic_category(), "Cannot start Xvfb");
    if (m_server == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Only the abstract socket is left, which needs no folder that root must have made.
        execlp("Xvfb", "Xvfb", m_name.c_str(), "-displayfd", std::to_string(ready[1]).c_str(), "-nolisten",
               "tcp", "-nolisten", "unix", "-noreset", "-extension", "GLX", "-screen", "0", "1280x1024x24",
               nullptr);
        std::perror("Xvfb");
        _exit(127);
    }
    close(ready[1]);
    // The server writes its number and a line end when it is ready.
    char last = 0;
    while (last != '\n' && read(ready[0], &last, 1) == 1) {
    }
    close(ready[0]);
    return last == '\n';
}

void VirtualDisplay::stop() const
{
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
}

} // namespace support
