#pragma once

#include <sulvar-local/Service.hpp>

#include <atomic>

namespace sulvar {

/// The patient-database service on 127.0.0.1. It answers one request at a time; a client that stalls in
/// the middle of one is dropped after a few seconds. Transactions still open at the end are undone.
class Server {
public:
    struct Options {
        std::string databaseFile;
        int port = 0; ///< 0 takes a free one.
        /// How long a silent session keeps other writers out.
        std::chrono::milliseconds patience = std::chrono::seconds(30);
        TestHooks* hooks = nullptr; ///< Must outlive the server.
    };

    /// Opens the database and listens. Throws std::runtime_error when it cannot.
    explicit Server(const Options& options);

    std::string endpoint() const;

    /// Serves until `stop`.
    void run();
    /// Lets the current request end. Any thread, and a signal handler, may call it.
    void stop();

    /// Any thread may ask.
    std::size_t openSessions();

private:
    Service m_service;
    soap m_context;
    int m_listener;
    int m_port;
    std::atomic<bool> m_stopping = false;
};

} // namespace sulvar
