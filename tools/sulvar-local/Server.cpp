#include <sulvar-local/Server.hpp>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <system_error>

namespace sulvar {
namespace {

constexpr int stallSeconds = 5;

} // namespace

Server::Server(const Options& options) : m_service(options.databaseFile, options.patience, options.hooks)
{
    m_context.bind_flags = SO_REUSEADDR;
    m_context.recv_timeout = m_context.send_timeout = m_context.accept_timeout = stallSeconds;
    m_listener = soap_bind(&m_context, "127.0.0.1", options.port, SOMAXCONN);
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (!soap_valid_socket(m_listener) ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size)) {
        const int error = m_context.errnum;
        soap_end(&m_context);
        throw std::system_error(error, std::generic_category(),
                                "cannot listen on port " + std::to_string(options.port));
    }
    m_port = ntohs(address.sin_port);
}

std::string Server::endpoint() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/sulvar/Sulvar.asmx";
}

void Server::run()
{
    while (!m_stopping) {
        pollfd listener{m_listener, POLLIN, 0};
        if (poll(&listener, 1, -1) > 0 && !m_stopping && soap_valid_socket(soap_accept(&m_context)))
            m_service.serve(m_context);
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
