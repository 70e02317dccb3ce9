#pragma once

#include <sulvar-local/Database.hpp>

namespace sulvar {

/// A file is known by its acquisition's laboratory identifier and a path, which is only ever a key.
struct FileKey {
    unsigned int laboID;
    std::string path;

    bool operator<(const FileKey& other) const;
};

/// The files, kept in the blocks in which they arrived so that none is ever held whole.
class FileStore {
public:
    explicit FileStore(Database& database) : m_database(database) {}

    /// Throws Refusal for an unknown file.
    std::int64_t size(const FileKey& file);
    /// Fewer than `count` bytes at the end of the file.
    std::string read(const FileKey& file, std::int64_t start, std::int64_t count);

    /// A block at 0 replaces the file; any other must start at its end.
    void write(const FileKey& file, std::int64_t start, std::string_view bytes);
    void removeAll(std::int64_t laboID);

private:
    Database& m_database;
};

} // namespace sulvar
