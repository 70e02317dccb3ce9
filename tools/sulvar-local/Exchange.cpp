/*
 * Puts its own functions in front of the runtime's receive, send, close and header parsing, and
 * passes on to the originals what it lets through. Receiving counts bytes, finds the end of the
 * head and enforces the limits; a breach is noted in m_refusal, and closing turns it into an
 * answer if none has begun. A wrong path is answered during parsing instead. All of this rests on
 * state for a single connection, so begin must be called for each one before it is served.
 */
#include <sulvar-local/Exchange.hpp>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <string_view>

namespace sulvar {
namespace {

// m_refusal points at one of the three texts below and is compared by address, so these very
// constants must be assigned, not copies of them.
constexpr const char* notSoap = "the request is not a well-formed SOAP 1.2 message";
constexpr const char* tooLarge = "the request is larger than the service takes";
constexpr const char* tooSlow = "the request took longer than the service waits";
constexpr const char* notFound = "the request is for another path than the service's";

// The reason goes into the XML unescaped, so it must not contain markup characters.
std::string faultAnswer(const std::string& reason)
{
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
        "xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\"><SOAP-ENV:Body><SOAP-ENV:Fault>"
        "<SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value></SOAP-ENV:Code><SOAP-ENV:Reason>"
        "<SOAP-ENV:Text xml:lang=\"en\">" +
        reason +
        "</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
    return "HTTP/1.1 400 Bad Request\r\nContent-Type: application/soap+xml; "
           "charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string notFoundAnswer()
{
    const std::string body = "The service is at " + std::string(Exchange::servicePath) + "\r\n";
    return "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

// The initializers save the runtime's functions before the body replaces them. The static
// replacements cast the context back to Exchange, which holds because they are installed on this
// object alone.
Exchange::Exchange(Limits limits)
    : m_limits(limits), m_receive(frecv), m_send(fsend), m_close(fclose), m_parse(fparse)
{
    frecv = receive;
    fsend = send;
    fclose = close;
    fparse = parse;
}

Exchange::~Exchange()
{
    frecv = m_receive;
    fsend = m_send;
    fclose = m_close;
    fparse = m_parse;
}

void Exchange::begin()
{
    m_deadline = Clock::now() + m_limits.deadline;
    m_received = 0;
    m_bodyStart = 0;
    m_lastBytes = 0;
    m_isAnswered = false;
    m_refusal = nullptr;
}

bool Exchange::isReady(short events, const char* refusalOnTimeOut)
{
    // Only what is left of the deadline is waited for, so a client that trickles bytes gains no
    // time. Rounding up turns a rest of 0.3 ms into 1 ms instead of a poll that does not wait.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
    pollfd connection{socket, events, 0};
    if (left > 0 && ::poll(&connection, 1, static_cast<int>(left)) > 0)
        return true;
    // Also reached when poll itself fails. A null argument clears an earlier refusal, which
    // callers must allow for.
    m_refusal = refusalOnTimeOut;
    return false;
}

std::size_t Exchange::receive(soap* context, char* bytes, std::size_t size)
{
    auto& self = static_cast<Exchange&>(*context);
    if (self.m_received >= self.m_limits.largestRequest) {
        self.m_refusal = tooLarge;
        return 0;
    }
    // The runtime asks for more than the body when the body ends before its XML does.
    const bool isBodyRead =
        self.m_bodyStart && context->length && self.m_received >= self.m_bodyStart + context->length;
    // Returning 0 tells the runtime that the input has ended. With a body starting at 200 and a
    // length of 500, the call after byte 700 returns at once instead of waiting out the deadline.
    if (isBodyRead || !self.isReady(POLLIN, tooSlow))
        return 0;
    // With a limit of 1000 and 900 bytes received, at most 100 more are read. The next call then
    // meets the size check above.
    const std::size_t count =
        self.m_receive(context, bytes, std::min(size, self.m_limits.largestRequest - self.m_received));
    for (std::size_t i = 0; i < count && !self.m_bodyStart; ++i) {
        // Holds the last four bytes across calls, so a blank line split between two reads is still
        // found.
        self.m_lastBytes = self.m_lastBytes << 8 | static_cast<unsigned char>(bytes[i]);
        if (self.m_lastBytes == 0x0D0A0D0A) // The blank line after the head.
            self.m_bodyStart = self.m_received + i + 1;
    }
    self.m_received += count;
    return count;
}

int Exchange::send(soap* context, const char* bytes, std::size_t size)
{
    auto& self = static_cast<Exchange&>(*context);
    if (self.m_refusal == notFound)
        return SOAP_EOF;
    // An answer begins with its status line; an interim "100 Continue" is none.
    const std::string_view text(bytes, size);
    if (!self.m_isAnswered && text.rfind("HTTP/", 0) == 0 && text.rfind("HTTP/1.1 100 ", 0) != 0) {
        // Set once, so the fresh deadline covers the whole answer and not each part of it. It also
        // keeps close from adding a fault behind an answer already begun.
        self.m_isAnswered = true;
        self.m_deadline = Clock::now() + self.m_limits.deadline;
    }
    constexpr std::size_t piece = 1 << 16;
    // Sending in pieces brings the deadline check back in between: 150000 bytes go out as 65536,
    // 65536 and 18928.
    for (std::size_t sent = 0; sent < size; sent += piece) {
        if (!self.isReady(POLLOUT, nullptr))
            return SOAP_EOF;
        if (const int error = self.m_send(context, bytes + sent, std::min(piece, size - sent)))
            return error;
    }
    return SOAP_OK;
}

int Exchange::close(soap* context)
{
    auto& self = static_cast<Exchange&>(*context);
    if (soap_valid_socket(self.socket) && self.m_refusal == notFound) {
        self.drain(); // What the client still sends, so that it receives the answer instead of a reset.
    } else if (soap_valid_socket(self.socket) && !self.m_isAnswered &&
               (self.m_received > 0 || self.m_refusal)) {
        // A client that connected and left without sending anything gets no answer. Bytes without
        // a noted refusal mean that the runtime gave up on the content, hence the default text.
        self.refuse(faultAnswer(self.m_refusal ? self.m_refusal : notSoap));
        if (self.m_refusal == tooLarge)
            self.drain();
    }
    return self.m_close(context);
}

int Exchange::parse(soap* context)
{
    auto& self = static_cast<Exchange&>(*context);
    // The runtime's parser has to run first, since it fills in the path. The query is cut off
    // before comparing, so the service path followed by "?wsdl" still matches.
    const int error = self.m_parse(context);
    const std::string_view path(context->path);
    if (error != SOAP_OK || path.substr(0, path.find('?')) == servicePath)
        return error;
    // Answered here, as a web server does, without the SOAP fault that the runtime would add.
    self.refuse(notFoundAnswer());
    self.m_isAnswered = true;
    // Set after refuse, because a timeout in there overwrites m_refusal. From here on, send drops
    // whatever the runtime tries to add.
    self.m_refusal = notFound;
    return context->error = 404;
}

void Exchange::refuse(const std::string& answer)
{
    // The request's deadline may be what has just run out, so the answer gets its own. A following
    // drain shares what remains of it.
    m_deadline = Clock::now() + m_limits.deadline;
    for (std::size_t sent = 0; sent < answer.size() && isReady(POLLOUT, nullptr);) {
        // The socket may take less than offered, so the loop goes on from the count. MSG_NOSIGNAL
        // keeps a client that has left from raising SIGPIPE in the process.
        const ssize_t count = ::send(socket, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += static_cast<std::size_t>(count);
    }
    ::shutdown(socket, SHUT_WR);
}

void Exchange::drain()
{
    char ignored[1 << 16];
    while (isReady(POLLIN, nullptr) && ::recv(socket, ignored, sizeof ignored, 0) > 0) {
    }
}

} // namespace sulvar
