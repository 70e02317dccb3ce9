#pragma once

#include <sulvar-local/Server.hpp>
#include <support/TempFolder.hpp>

#include <cstdlib>
#include <thread>

namespace support {

/// The local service on a thread of this process, with an empty database. DBKRO_ENDPOINT names it for as
/// long as it lives.
class LocalService : public sulvar::TestHooks {
public:
    explicit LocalService(std::chrono::milliseconds patience = std::chrono::hours(1))
        : m_server({m_folder / "patients.db", 0, patience, this})
    {
        setenv("DBKRO_ENDPOINT", endpoint().c_str(), 1);
        m_thread = std::thread(&sulvar::Server::run, &m_server);
    }

    ~LocalService()
    {
        m_server.stop();
        m_thread.join();
        unsetenv("DBKRO_ENDPOINT");
    }

    std::string endpoint() const { return m_server.endpoint(); }
    std::size_t openSessions() { return m_server.openSessions(); }

    /// As takeCalls, each call as its operation and arguments with blanks between: "GetSession false".
    std::vector<std::string> takeCallLines()
    {
        std::vector<std::string> lines;
        for (const sulvar::Call& call : takeCalls()) {
            lines.push_back(call.operation);
            for (const std::string& argument : call.arguments)
                lines.back() += ' ' + argument;
        }
        return lines;
    }

    /// The committed files with their bytes, by "<LaboID>:<path>".
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> found;
        sulvar::Database database(m_folder / "patients.db");
        for (auto rows = database.query("SELECT labo_id || ':' || path, bytes FROM blocks ORDER BY start");
             rows.next();)
            found[std::string(rows.bytes(0))] += rows.bytes(1);
        return found;
    }

    /// All that is committed, as a text that only serves to be compared with another.
    std::string state() const
    {
        std::string text;
        sulvar::Database database(m_folder / "patients.db");
        for (const std::string table : {"patients", "studies", "acquisitions"})
            for (auto rows = database.query("SELECT id || record FROM " + table); rows.next();)
                text += rows.bytes(0);
        for (const auto& [name, bytes] : files())
            text += name + bytes;
        return text;
    }

private:
    TempFolder m_folder;
    sulvar::Server m_server;
    std::thread m_thread;
};

} // namespace support
