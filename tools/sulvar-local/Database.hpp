#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sulvar {

struct Blob {
    std::string_view bytes;
};

using Value = std::variant<std::nullptr_t, std::int64_t, std::string, Blob>;
using Values = std::vector<Value>;

/// The result of a query, positioned before its first row.
class Rows {
public:
    bool next();
    /// 0 for NULL.
    std::int64_t number(int column) const;
    /// Valid until the next row.
    std::string_view bytes(int column) const;

private:
    friend class Database;
    explicit Rows(sqlite3_stmt* statement);

    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> m_statement;
};

/// A connection to the service's SQLite file, which is created with its tables when it is new. `values`
/// are bound to the question marks of a statement. Errors are thrown as std::runtime_error.
class Database {
public:
    explicit Database(const std::string& file);

    Rows query(const std::string& sql, const Values& values = {});
    /// The first column of the first row, if there is one.
    std::optional<std::int64_t> number(const std::string& sql, const Values& values = {});
    void run(const std::string& sql, const Values& values = {});

    bool isInTransaction() const;

private:
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_connection;
};

} // namespace sulvar
