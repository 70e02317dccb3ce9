#pragma once

#include <boost/filesystem/operations.hpp>

namespace kro::detail {

/// A place beside a file in which to write its next version, so that a failure never costs the former
/// one. What was written there is removed unless it is committed.
class StagedFile {
public:
    explicit StagedFile(boost::filesystem::path target)
        : m_target(std::move(target)),
          m_path(m_target.parent_path() / boost::filesystem::unique_path(".%%%%%%%%%%%%%%%%.part"))
    {
    }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    ~StagedFile()
    {
        boost::system::error_code ignored;
        boost::filesystem::remove(m_path, ignored);
    }

    const boost::filesystem::path& path() const { return m_path; }

    /// Replaces the target in one step. Throws the file system's error, for instance when it is a folder.
    void commit() const { boost::filesystem::rename(m_path, m_target); }

private:
    boost::filesystem::path m_target;
    boost::filesystem::path m_path;
};

} // namespace kro::detail
