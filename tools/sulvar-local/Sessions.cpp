#include <sulvar-local/Refusal.hpp>
#include <sulvar-local/Sessions.hpp>

#include <random>

namespace sulvar {
namespace {

std::string randomIdentifier()
{
    std::random_device random;
    std::string id(32, '0');
    for (char& digit : id)
        digit = "0123456789abcdef"[random() % 16];
    return id;
}

} // namespace

Sessions::Sessions(const std::string& databaseFile, std::chrono::milliseconds patience)
    : m_reading(databaseFile), m_writing(databaseFile), m_patience(patience)
{
}

std::string Sessions::open(bool withTransaction)
{
    return m_open.emplace(randomIdentifier(), Session{withTransaction, Clock::now()}).first->first;
}

void Sessions::close(const std::string& id, bool commit)
{
    if (!commit && m_undone.erase(id))
        return;
    use(id);
    if (commit && id == m_writer) {
        try {
            if (!m_uploads.empty())
                throw Refusal("unfinished upload: " + m_uploads.begin()->first.path);
            m_writing.run("COMMIT");
        } catch (const std::exception&) {
            undo(id);
            throw;
        }
    }
    end(id);
}

void Sessions::undo(const std::string& id)
{
    if (m_open.count(id)) {
        m_undone.insert(id);
        end(id);
    }
}

std::vector<std::string> Sessions::identifiers() const
{
    std::vector<std::string> ids;
    for (const auto& session : m_open)
        ids.push_back(session.first);
    return ids;
}

Database& Sessions::read(const std::string& id)
{
    use(id);
    return id == m_writer ? m_writing : m_reading;
}

void Sessions::write(const std::string& id, const std::function<void(Database&, Uploads&)>& change)
{
    if (!use(id).mayWrite)
        throw Refusal("writing needs a session with a transaction");
    if (id != m_writer)
        takeTransaction(id);

    m_writing.run("SAVEPOINT request");
    try {
        change(m_writing, m_uploads);
    } catch (const std::exception&) {
        // After some errors, a full disk for one, SQLite has already undone the whole transaction.
        if (m_writing.isInTransaction()) {
            m_writing.run("ROLLBACK TO request");
            m_writing.run("RELEASE request");
        } else {
            undo(id);
        }
        throw;
    }
    m_writing.run("RELEASE request");
}

Sessions::Session& Sessions::use(const std::string& id)
{
    const auto session = m_open.find(id);
    if (session == m_open.end())
        throw Refusal(m_undone.count(id) ? "the session has been undone" : "unknown session");
    session->second.lastUse = Clock::now();
    return session->second;
}

void Sessions::takeTransaction(const std::string& id)
{
    if (!m_writer.empty()) {
        if (Clock::now() - m_open.at(m_writer).lastUse < m_patience)
            throw Refusal("another session is writing; try again later");
        undo(std::string(m_writer));
    }
    m_writing.run("BEGIN IMMEDIATE");
    m_writer = id;
}

void Sessions::end(const std::string& id)
{
    m_open.erase(id);
    if (id != m_writer)
        return;
    m_writer.clear();
    m_uploads.clear();
    if (m_writing.isInTransaction())
        m_writing.run("ROLLBACK");
}

} // namespace sulvar
