/*
 * Answers HTTP requests on the loopback interface with the text that the given function makes of
 * them. The constructor opens the listener, then starts a thread that takes a connection, reads
 * one request, records it, sends the answer and closes. Callers share the record with that thread
 * under the mutex. The destructor wakes and joins the thread before it closes the listener.
 */
#include <support/RawResponder.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <system_error>

namespace {

bool isComplete(const std::string& request)
{
    const std::size_t headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return false;
    const std::string field = "Content-Length: ";
    const std::size_t at = request.rfind(field, headEnd);
    // Without the field, a request ends with its head. With the head's end at 100 and a length of
    // 5, it takes 100 + 4 + 5 = 109 bytes.
    return at == std::string::npos ||
           request.size() >= headEnd + 4 + std::stoul(request.substr(at + field.size(), 20));
}

std::string readRequest(int connection)
{
    std::string request;
    char block[1 << 16];
    // Completeness is tested before recv, which would otherwise block on a client that waits for
    // its answer.
    for (ssize_t count; !isComplete(request) && (count = recv(connection, block, sizeof block, 0)) > 0;)
        request.append(block, count);
    return request;
}

} // namespace

RawResponder::RawResponder(Answer answer)
    : m_answer(std::move(answer)), m_listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* const generic = reinterpret_cast<sockaddr*>(&address);
    // The zeroed address asks for port 0, so the system picks a free one, and getsockname reads it
    // back.
    if (bind(m_listener, generic, size) || listen(m_listener, 8) || getsockname(m_listener, generic, &size))
        throw std::system_error(errno, std::generic_category(), "RawResponder");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread(&RawResponder::serve, this);
}

RawResponder::~RawResponder()
{
    shutdown(m_listener, SHUT_RDWR); // Ends the wait in accept.
    m_thread.join();
    close(m_listener);
}

std::string RawResponder::endpoint() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/sulvar/Sulvar.asmx";
}

std::vector<std::string> RawResponder::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

std::string RawResponder::http(const std::string& body, int status)
{
    return "HTTP/1.1 " + std::to_string(status) +
           " Status\r\nContent-Type: application/soap+xml; charset=utf-8" +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

void RawResponder::serve()
{
    for (int connection; (connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;
         close(connection)) {
        if (!m_answer)
            continue;
        const std::string request = readRequest(connection);
        {
            const std::lock_guard lock(m_mutex);
            // Recorded before the answer is made, so a client that has its response finds its
            // request here.
            m_requests.push_back(request);
        }
        const std::string response = m_answer(request);
        send(connection, response.data(), response.size(), MSG_NOSIGNAL);
    }
}
