/*
 * Serves prepared HTTP responses from a forked child process on a loopback port, and gives the
 * parent a plain client for it. The constructor binds and listens before it forks, so the parent
 * knows the port and can connect as soon as it returns. The child calls prepare once, then
 * accepts, reads, answers and closes one connection at a time. post uses a new connection per
 * request and takes the closing of it as the end of the response; the destructor ends the child.
 */
#include "Responder.hpp"

#include <array>
#include <csignal>
#include <cstdlib>
#include <system_error>

#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {
namespace {

// Passes a good result through with its own type, so it can wrap a call in place; a negative one
// throws with the errno that call has just set.
template <class Result>
Result checked(Result result, const char* call)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), call);
    return result;
}

class Socket {
public:
    // Takes ownership of the descriptor. If it is negative the constructor throws and the
    // destructor does not run, so close never sees it.
    explicit Socket(int descriptor = socket(AF_INET, SOCK_STREAM, 0))
        : m_descriptor(checked(descriptor, "socket"))
    {
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { close(m_descriptor); }

    int get() const { return m_descriptor; }

    void send(std::string_view bytes, int flags = 0) const
    {
        // One send may take only part of the bytes, so the loop drops what was taken. With
        // MSG_NOSIGNAL a closed peer gives an exception instead of a SIGPIPE that would end the
        // process.
        while (!bytes.empty())
            bytes.remove_prefix(
                checked(::send(m_descriptor, bytes.data(), bytes.size(), flags | MSG_NOSIGNAL), "send"));
    }

    /// Valid until the next call; empty at the end.
    std::string_view receive()
    {
        return {m_buffer.data(), static_cast<std::size_t>(checked(
                                     recv(m_descriptor, m_buffer.data(), m_buffer.size(), 0), "recv"))};
    }

private:
    int m_descriptor;
    std::array<char, 65536> m_buffer;
};

sockaddr_in loopback(unsigned short port)
{
    return {AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}, {}};
}

/// Reads a whole request and keeps its beginning.
std::string readRequest(Socket& client)
{
    constexpr std::size_t kept = 4096;
    constexpr std::string_view lengthField = "Content-Length: ";
    std::string beginning;
    std::size_t expected = std::string::npos;
    for (std::size_t received = 0; received < expected;) {
        const std::string_view piece = client.receive();
        if (piece.empty())
            break;
        received += piece.size();
        beginning += piece.substr(0, kept - beginning.size());
        // Until the blank line has arrived, expected stays npos and reading goes on. For a POST by
        // post with 100 bytes of body, headerEnd is 36, so the request ends after 36 + 4 + 100 =
        // 140 bytes.
        if (const std::size_t headerEnd = beginning.find("\r\n\r\n"); headerEnd != std::string::npos)
            expected = headerEnd + 4 +
                       std::stoul(beginning.substr(beginning.find(lengthField) + lengthField.size(), 20));
    }
    return beginning;
}

} // namespace

Responder::Responder(const std::function<Answer()>& prepare)
{
    const Socket listener;
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    checked(bind(listener.get(), reinterpret_cast<sockaddr*>(&address), size), "bind");
    checked(listen(listener.get(), 16), "listen");
    checked(getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size), "getsockname");
    m_port = ntohs(address.sin_port);

    m_process = checked(fork(), "fork");
    if (m_process != 0)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The child must not return from here, or it would run on in the caller's code as a second
    // benchmark.
    try {
        const Answer answer = prepare();
        for (;;) {
            Socket client(accept(listener.get(), nullptr, nullptr));
            // The request is a temporary that is gone after this statement, so the answer must not
            // point into it.
            const std::string_view response = answer(readRequest(client));
            try {
                client.send(response);
            } catch (const std::system_error&) {
                // A client may stop reading a response that is too long for it, and go on to the next call.
            }
        }
    } catch (const std::exception&) {
        // The client then fails on its next call, and says so.
        std::_Exit(1);
    }
}

Responder::~Responder()
{
    kill(m_process, SIGKILL);
    // Reaps the killed child, which would otherwise stay a zombie.
    waitpid(m_process, nullptr, 0);
}

std::string Responder::endpoint() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

void Responder::post(std::string_view body, const std::function<void(std::string_view)>& receive) const
{
    Socket server;
    const sockaddr_in address = loopback(m_port);
    checked(connect(server.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), "connect");
    server.send("POST / HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n", MSG_MORE);
    server.send(body);
    for (std::string_view piece; !(piece = server.receive()).empty();)
        receive(piece);
}

std::string soapResponse(const std::string& body)
{
    const std::string envelope = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                 "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                                 "<soap:Body xmlns=\"" DBKRO_SERVICE_NAMESPACE "\">" +
                                 body + "</soap:Body></soap:Envelope>";
    return "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
           std::to_string(envelope.size()) + "\r\nConnection: close\r\n\r\n" + envelope;
}

} // namespace bench
