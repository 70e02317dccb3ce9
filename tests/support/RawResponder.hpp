#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// An HTTP peer on a free port of 127.0.0.1 that serves one connection at a time on a thread of its own.
class RawResponder {
public:
    /// From a whole request, head included, to the bytes to send before closing the connection.
    using Answer = std::function<std::string(const std::string& request)>;

    /// With a null `answer`, every connection is closed before anything is read.
    explicit RawResponder(Answer answer);
    ~RawResponder();

    std::string endpoint() const;
    std::vector<std::string> requests() const;

    /// `body` behind an HTTP head with its length.
    static std::string http(const std::string& body, int status = 200);

private:
    void serve();

    Answer m_answer;
    int m_listener;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};
