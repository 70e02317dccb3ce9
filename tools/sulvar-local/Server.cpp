#include <sulvar-local/Server.hpp>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <system_error>

namespace sulvar {
namespace {

constexpr int stallSeconds = 5;

int listenOn(soap& context, int port)
{
    context.bind_flags = SO_REUSEADDR;
    context.recv_timeout = context.send_timeout = context.accept_timeout = stallSeconds;
    const int listener = soap_bind(&context, "127.0.0.1", port, SOMAXCONN);
    if (!soap_valid_socket(listener)) {
        const int error = context.errnum;
        soap_destroy(&context); // The fault that the runtime made of it.
        soap_end(&context);
        throw std::system_error(error, std::generic_category(),
                                "cannot listen on port " + std::to_string(port));
    }
    return listener;
}

int portOf(int listener)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size))
        throw std::system_error(errno, std::generic_category(), "cannot find the port");
    return ntohs(address.sin_port);
}

} // namespace

Server::Server(const Options& options)
    : m_context({options.deadline, options.largestRequest}), m_listener(listenOn(m_context, options.port)),
      m_port(portOf(m_listener)), m_service(options.databaseFile, options.patience, options.hooks)
{
}

std::string Server::endpoint() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + Exchange::servicePath;
}

void Server::run()
{
    while (!m_stopping) {
        pollfd listener{m_listener, POLLIN, 0};
        if (poll(&listener, 1, -1) > 0 && !m_stopping && soap_valid_socket(soap_accept(&m_context))) {
            m_context.begin();
            m_service.serve(m_context);
        }
        soap_force_closesock(&m_context);
        soap_destroy(&m_context);
        soap_end(&m_context);
    }
}

void Server::stop()
{
    m_stopping = true;
    shutdown(m_listener, SHUT_RDWR); // Ends the wait in poll.
}

std::size_t Server::openSessions()
{
    const std::lock_guard lock(m_service.mutex);
    return m_service.sessions.identifiers().size();
}

} // namespace sulvar
