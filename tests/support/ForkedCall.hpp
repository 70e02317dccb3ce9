#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace support {

/// A client's work in a child process, which may cap its own memory without harm to the test. The child
/// waits for the endpoint of a service that the test starts next, runs `work` with DBKRO_ENDPOINT set to it,
/// and hands back the text that `work` returns. Forked at once, before the service's thread starts: a thread
/// may hold a lock that the child would never see released. What the child writes on its standard output,
/// the client's progress lines, goes nowhere; its standard error is the test's.
class ForkedCall {
public:
    /// `work` runs in the child only, and must not throw.
    template <class Work>
    explicit ForkedCall(Work work)
    {
        if (pipe(m_endpoint) != 0 || pipe(m_text) != 0)
            throw std::runtime_error("no pipe for the child");
        m_child = fork();
        if (m_child == 0) {
            // Not captured as the test framework does it: the child ends without giving the capture back, and
            // would leave its file behind.
            const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (nowhere < 0 || dup2(nowhere, STDOUT_FILENO) < 0)
                std::_Exit(6);
            close(nowhere);
            char endpoint[256] = {};
            if (read(m_endpoint[0], endpoint, sizeof endpoint - 1) <= 0)
                std::_Exit(4);
            setenv("DBKRO_ENDPOINT", endpoint, 1);
            const std::string text = work();
            const bool written = write(m_text[1], text.data(), text.size()) == ssize_t(text.size());
            std::_Exit(written ? 0 : 5);
        }
        close(m_text[1]);
        m_text[1] = -1;
    }

    ForkedCall(const ForkedCall&) = delete;
    ForkedCall& operator=(const ForkedCall&) = delete;

    ~ForkedCall()
    {
        // A child still waiting for its endpoint would wait for ever.
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        for (const int end : {m_endpoint[0], m_endpoint[1], m_text[0], m_text[1]})
            if (end >= 0)
                close(end);
    }

    /// Gives the child `endpoint` and waits for its text, or for "the child ended with status N" when it did
    /// not end normally.
    std::string result(const std::string& endpoint)
    {
        if (write(m_endpoint[1], endpoint.data(), endpoint.size()) != ssize_t(endpoint.size()))
            throw std::runtime_error("the child did not take its endpoint");
        std::string text;
        char block[4096];
        for (ssize_t count; (count = read(m_text[0], block, sizeof block)) > 0;)
            text.append(block, static_cast<std::size_t>(count));
        int status = 0;
        waitpid(m_child, &status, 0);
        m_child = -1;
        m_endedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return m_endedNormally ? text : "the child ended with status " + std::to_string(status);
    }

    bool endedNormally() const { return m_endedNormally; }

private:
    int m_endpoint[2] = {-1, -1};
    int m_text[2] = {-1, -1};
    pid_t m_child = -1;
    bool m_endedNormally = false;
};

} // namespace support
