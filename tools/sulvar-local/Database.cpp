/*
 * Wraps one SQLite connection so that callers deal in typed values, rows and exceptions instead of
 * status codes. The constructor opens the file and applies the schema; after that, statements pass
 * through query, which prepares, binds and hands back a Rows that owns the statement. The first
 * step is left to the caller of query, whereas number and run take it themselves. Every status
 * passes through one check that turns errors into exceptions with the connection's own message.
 */
#include <sulvar-local/Database.hpp>

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace sulvar {
namespace {

// A `record` is the XML of one level without the levels below; the columns before it repeat what is searched.
// Write-ahead logging lets other sessions read the committed state while one holds a transaction.
constexpr const char* schema = R"(
    PRAGMA busy_timeout = 2000;
    PRAGMA journal_mode = WAL;
    PRAGMA foreign_keys = ON;
    CREATE TABLE IF NOT EXISTS patients (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        name TEXT, firstname TEXT, birthday TEXT, birth_day_digits TEXT, id_dicom TEXT, record BLOB,
        UNIQUE (name, firstname, birthday));
    CREATE TABLE IF NOT EXISTS studies (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        patient INTEGER NOT NULL REFERENCES patients ON DELETE CASCADE,
        hospital TEXT, modality TEXT, zone TEXT, record BLOB);
    CREATE INDEX IF NOT EXISTS studies_of_patient ON studies (patient);
    CREATE TABLE IF NOT EXISTS acquisitions (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        study INTEGER NOT NULL REFERENCES studies ON DELETE CASCADE,
        labo_id INTEGER NOT NULL UNIQUE, day_digits TEXT, record BLOB);
    CREATE INDEX IF NOT EXISTS acquisitions_of_study ON acquisitions (study);
    CREATE TABLE IF NOT EXISTS hospitals (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
    CREATE TABLE IF NOT EXISTS blocks (
        labo_id INTEGER, path TEXT, start INTEGER, bytes BLOB, PRIMARY KEY (labo_id, path, start));
)";

// A step reports a row or the end of the rows through its status, so those two count as success
// beside SQLITE_OK.
void check(int status, sqlite3* connection)
{
    if (status != SQLITE_OK && status != SQLITE_ROW && status != SQLITE_DONE)
        throw std::runtime_error(std::string("database error: ") + sqlite3_errmsg(connection));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the values may be gone by the time the
// rows are read.
int bindValue(sqlite3_stmt* statement, int index, const Value& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return sqlite3_bind_int64(statement, index, *number);
    if (const auto* text = std::get_if<std::string>(&value))
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    // A view whose data pointer is null is bound as NULL, not as an empty blob. Statements that
    // need an empty blob have to convert it.
    if (const auto* blob = std::get_if<Blob>(&value))
        return sqlite3_bind_blob64(statement, index, blob->bytes.data(), blob->bytes.size(),
                                   SQLITE_TRANSIENT);
    return sqlite3_bind_null(statement, index);
}

} // namespace

Rows::Rows(sqlite3_stmt* statement) : m_statement(statement, sqlite3_finalize) {}

bool Rows::next()
{
    const int status = sqlite3_step(m_statement.get());
    // Checked straight after the step, while the connection still holds the message of this
    // failure.
    check(status, sqlite3_db_handle(m_statement.get()));
    return status == SQLITE_ROW;
}

std::int64_t Rows::number(int column) const
{
    return sqlite3_column_int64(m_statement.get(), column);
}

std::string_view Rows::bytes(int column) const
{
    // SQLite returns a null pointer for NULL and for an empty blob, and both become an empty view.
    // The pointer is fetched before the length, the order SQLite advises, since fetching may
    // convert the value.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement.get(), column));
    return {data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(m_statement.get(), column))};
}

// With sqlite3_close_v2 the connection lingers until its last statement is finalized, so a Rows
// may outlive its Database.
Database::Database(const std::string& file) : m_connection(nullptr, sqlite3_close_v2)
{
    sqlite3* connection = nullptr;
    const int status = sqlite3_open(file.c_str(), &connection);
    // SQLite usually hands out a connection even when opening fails, and that one must be closed
    // too. Owning it before the first throw sees to that.
    m_connection.reset(connection);
    // SQLite gives some names a store that no second connection can see.
    if (status == SQLITE_OK && !*sqlite3_db_filename(connection, "main"))
        throw std::runtime_error("the database must be a file");
    // SQLite opens the file only as it first needs it.
    if (status != SQLITE_OK || sqlite3_exec(connection, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string reason = connection ? sqlite3_errmsg(connection) : "out of memory";
        if (const int error = connection ? sqlite3_system_errno(connection) : 0)
            reason += " (" + std::string(std::strerror(error)) + ")";
        throw std::runtime_error("cannot open the database " + file + ": " + reason);
    }
}

Rows Database::query(const std::string& sql, const Values& values)
{
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(m_connection.get(), sql.c_str(), -1, &statement, nullptr), m_connection.get());
    // Owns the statement before binding starts, so a failed bind still finalizes it.
    Rows rows(statement);
    // SQLite counts parameters from 1, hence the increment before each use.
    int index = 0;
    for (const Value& value : values)
        check(bindValue(statement, ++index, value), m_connection.get());
    return rows;
}

std::optional<std::int64_t> Database::number(const std::string& sql, const Values& values)
{
    Rows rows = query(sql, values);
    // No row gives an empty optional, whereas a row holding NULL gives 0. For an INSERT with
    // RETURNING, this first step already makes the whole change.
    if (!rows.next())
        return std::nullopt;
    return rows.number(0);
}

void Database::run(const std::string& sql, const Values& values)
{
    // One step completes a statement that returns no rows. The temporary Rows then finalizes it.
    query(sql, values).next();
}

bool Database::isInTransaction() const
{
    // Asks SQLite instead of keeping a flag, because some errors make SQLite roll back by itself.
    // Autocommit is off exactly while a transaction is open.
    return !sqlite3_get_autocommit(m_connection.get());
}

} // namespace sulvar
