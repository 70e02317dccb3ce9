#pragma once

#include <sulvar-local/Exchange.hpp>
#include <sulvar-local/Service.hpp>

#include <atomic>

namespace sulvar {

/// The patient-database service on 127.0.0.1, at the path of its endpoint only. It answers one request at a
/// time, and refuses with a fault one that is larger than it takes or slower than its deadline. Transactions
/// still open at the end are undone.
class Server {
public:
    struct Options {
        std::string databaseFile;
        int port = 0; ///< 0 takes a free one.
        /// How long a silent session keeps other writers out.
        std::chrono::milliseconds patience = std::chrono::seconds(30);
        TestHooks* hooks = nullptr; ///< Must outlive the server.
        /// How long a client may take to send a request, and again to take the answer.
        std::chrono::milliseconds deadline = std::chrono::seconds(10);
        /// Enough for a chunk of the size that the service grants and for the largest patient records.
        std::size_t largestRequest = 64 << 20;
    };

    /// Listens, then opens the database, which it creates when it is missing. Throws std::runtime_error
    /// when it cannot.
    explicit Server(const Options& options);

    std::string endpoint() const;

    /// Serves until `stop`.
    void run();
    /// Lets the current request end. Any thread, and a signal handler, may call it.
    void stop();

    /// Any thread may ask.
    std::size_t openSessions();

private:
    Exchange m_context;
    int m_listener;
    int m_port;
    Service
        m_service; ///< After the listener, so that no database is created for a server that cannot listen.
    std::atomic<bool> m_stopping = false;
};

} // namespace sulvar
