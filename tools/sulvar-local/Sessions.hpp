#pragma once

#include <sulvar-local/FileStore.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <set>

namespace sulvar {

/// The open sessions and the one transaction that SQLite allows at a time.
///
/// Only a session opened with a transaction may write. It takes the transaction with its first write and
/// alone sees its changes until it commits; the others read on. Another writer is refused meanwhile, unless
/// the holder has been silent for `patience`: its client is then taken for gone and its work undone.
///
/// An unknown identifier gives Refusal.
class Sessions {
public:
    /// Of each file whose last chunk is still to come, the bytes received.
    using Uploads = std::map<FileKey, std::int64_t>;

    Sessions(const std::string& databaseFile, std::chrono::milliseconds patience);

    std::string open(bool withTransaction);
    /// A commit that fails, as with an unfinished upload, undoes the session.
    void close(const std::string& id, bool commit);
    /// Ends a session without its client's word. The client may still close it without commit.
    void undo(const std::string& id);
    std::vector<std::string> identifiers() const;

    /// The committed state.
    Database& read() { return m_reading; }
    /// The state that this session sees.
    Database& read(const std::string& id);
    /// Makes `change` in the session's transaction, or none of it if it throws.
    void write(const std::string& id, const std::function<void(Database&, Uploads&)>& change);

private:
    using Clock = std::chrono::steady_clock;

    struct Session {
        bool mayWrite;
        Clock::time_point lastUse;
    };

    Session& use(const std::string& id);
    void takeTransaction(const std::string& id);
    void end(const std::string& id);

    Database m_reading;
    Database m_writing;
    std::chrono::milliseconds m_patience;
    std::map<std::string, Session> m_open;
    std::set<std::string> m_undone;
    std::string m_writer; ///< Empty when no session holds the transaction.
    Uploads m_uploads;
};

} // namespace sulvar
