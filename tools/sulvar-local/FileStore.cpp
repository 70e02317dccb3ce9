/*
 * Keeps each file as rows of blocks, keyed by their start offset, and rebuilds sizes and ranges
 * from those offsets. Reading and sizing rely on blocks that follow each other without gaps, which
 * the writer has to ensure.
 */
#include <sulvar-local/FileStore.hpp>
#include <sulvar-local/Refusal.hpp>

#include <algorithm>
#include <tuple>

namespace sulvar {

bool FileKey::operator<(const FileKey& other) const
{
    return std::tie(laboID, path) < std::tie(other.laboID, other.path);
}

std::int64_t FileStore::size(const FileKey& file)
{
    // The last block gives the size: one at 1000 with 500 bytes means 1500. An empty file still
    // has its empty block at 0, which tells it from an unknown one.
    if (const auto end = m_database.number(
            "SELECT start + length(bytes) FROM blocks WHERE labo_id = ? AND path = ? ORDER BY start DESC",
            {file.laboID, file.path}))
        return *end;
    throw Refusal("unknown file: " + file.path);
}

std::string FileStore::read(const FileKey& file, std::int64_t start, std::int64_t count)
{
    // Begins with the block that contains the start. With blocks of 100 bytes, reading 100 from
    // 150 takes the blocks at 100 and 200.
    Rows blocks = m_database.query(
        "SELECT start, bytes FROM blocks WHERE labo_id = ?1 AND path = ?2 AND start < ?4 AND start >="
        " (SELECT max(start) FROM blocks WHERE labo_id = ?1 AND path = ?2 AND start <= ?3) ORDER BY start",
        {file.laboID, file.path, start, start + count});
    std::string bytes;
    while (blocks.next()) {
        const std::string_view block = blocks.bytes(1);
        // Nonzero for the first block at most, 50 in that example. The clamp keeps substr in range
        // when the start lies past the end.
        const std::size_t skipped =
            std::clamp<std::int64_t>(start - blocks.number(0), 0, static_cast<std::int64_t>(block.size()));
        bytes += block.substr(skipped, count - bytes.size());
    }
    return bytes;
}

void FileStore::write(const FileKey& file, std::int64_t start, std::string_view bytes)
{
    // Without this, the tail of a longer former file would remain behind the new blocks.
    if (start == 0)
        m_database.run("DELETE FROM blocks WHERE labo_id = ? AND path = ?", {file.laboID, file.path});
    // An empty view may be bound as NULL, whose length is NULL too; coalesce stores an empty blob
    // instead.
    m_database.run("INSERT OR REPLACE INTO blocks VALUES (?, ?, ?, coalesce(?, x''))",
                   {file.laboID, file.path, start, Blob{bytes}});
}

void FileStore::removeAll(std::int64_t laboID)
{
    m_database.run("DELETE FROM blocks WHERE labo_id = ?", {laboID});
}

} // namespace sulvar
