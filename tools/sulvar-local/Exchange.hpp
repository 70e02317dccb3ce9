#pragma once

#include <dbkro/soap/Messages.hpp>

#include <chrono>
#include <cstdint>
#include <string>

namespace sulvar {

/// The context of the service's connections. It holds each request to a deadline and a size, and answers
/// with a SOAP 1.2 fault one that the runtime would leave unanswered: a body that is no well-formed SOAP
/// message, one that is too large or one that takes too long. A request for any other path than the
/// service's is answered with HTTP 404, as a web server does, before its body is read.
class Exchange : public soap {
public:
    struct Limits {
        /// From the connection to the end of the request, and again for the answer.
        std::chrono::milliseconds deadline;
        std::size_t largestRequest; ///< In bytes, head included.
    };

    /// Where the service answers, without scheme and host.
    static constexpr const char* servicePath = "/sulvar/Sulvar.asmx";

    explicit Exchange(Limits limits);
    /// The runtime's own functions are given back for the context's end.
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    /// Starts the clock of a connection just accepted.
    void begin();

private:
    using Clock = std::chrono::steady_clock;

    static std::size_t receive(soap* context, char* bytes, std::size_t size);
    static int send(soap* context, const char* bytes, std::size_t size);
    static int close(soap* context);
    static int parse(soap* context);

    /// Whether the connection may be used before the deadline, or else why not.
    bool isReady(short events, const char* refusalOnTimeOut);
    void refuse(const std::string& answer);
    /// What the client still sends is read and dropped, so that it receives the fault instead of a reset.
    void drain();

    Limits m_limits;
    Clock::time_point m_deadline;
    std::size_t m_received = 0;  ///< Head included.
    std::size_t m_bodyStart = 0; ///< 0 until the head has been received.
    std::uint32_t m_lastBytes = 0;
    bool m_isAnswered = false;
    const char* m_refusal = nullptr;
    std::size_t (*m_receive)(soap*, char*, std::size_t);
    int (*m_send)(soap*, const char*, std::size_t);
    int (*m_close)(soap*);
    int (*m_parse)(soap*);
};

} // namespace sulvar
