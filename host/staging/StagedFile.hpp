#pragma once

#include <boost/filesystem/operations.hpp>

#include <cstdint>
#include <cstdio>

namespace staging {

/// A place beside a file in which to write its next version, so that a failure never costs the former
/// one. What was written there is removed unless it is committed.
///
/// The place is named after the file: what a killed process left there is replaced by the next version,
/// and whatever stands there (a link, say) is removed before anything is written.
class StagedFile {
public:
    explicit StagedFile(boost::filesystem::path target)
        : m_target(std::move(target)),
          m_path(m_target.parent_path() / stagedName(m_target.filename().string()))
    {
        discard();
    }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    ~StagedFile() { discard(); }

    const boost::filesystem::path& path() const { return m_path; }

    /// Replaces the target in one step. Throws the file system's error, for instance when it is a folder.
    void commit() const { boost::filesystem::rename(m_path, m_target); }

    /// ".<name>.part"; a name too long to take both ends keeps its start and gains a digest of the whole.
    static std::string stagedName(const std::string& name)
    {
        constexpr std::size_t longestName = 255;
        const std::string prefix = ".";
        const std::string suffix = ".part";
        if (prefix.size() + name.size() + suffix.size() <= longestName)
            return prefix + name + suffix;

        std::uint64_t digest = 14695981039346656037u; // FNV-1a, the same in every build.
        for (const unsigned char byte : name)
            digest = (digest ^ byte) * 1099511628211u;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
        const std::size_t kept = longestName - prefix.size() - suffix.size() - 1 - 16;
        return prefix + name.substr(0, kept) + '-' + hex + suffix;
    }

private:
    void discard() const
    {
        boost::system::error_code ignored;
        boost::filesystem::remove(m_path, ignored);
    }

    boost::filesystem::path m_target;
    boost::filesystem::path m_path;
};

} // namespace staging
