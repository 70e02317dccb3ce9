#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace bench {

/// An HTTP server on a free loopback port, in a process of its own so that it weighs on neither the time
/// nor the memory of the client that is measured.
class Responder {
public:
    /// From the beginning of a request to a whole HTTP response that stays valid until the next call.
    using Answer = std::function<std::string_view(std::string_view request)>;

    /// `prepare` runs in the new process.
    explicit Responder(const std::function<Answer()>& prepare);
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    ~Responder();

    std::string endpoint() const;

    /// One POST on a plain socket. The response, HTTP header included, goes to `receive` piece by piece.
    void post(std::string_view body, const std::function<void(std::string_view)>& receive) const;

private:
    unsigned short m_port = 0;
    pid_t m_process = 0;
};

/// The HTTP response that carries `body` in a SOAP envelope.
std::string soapResponse(const std::string& body);

} // namespace bench
