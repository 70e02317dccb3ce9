#pragma once

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace support {

/// A new folder that goes away with its content. Paths given to it are relative to it.
class TempFolder {
public:
    TempFolder() : TempFolder(boost::filesystem::temp_directory_path()) {}
    /// Below `parent` instead of the temporary folder.
    explicit TempFolder(const boost::filesystem::path& parent)
        : m_path(parent / boost::filesystem::unique_path("kro-%%%%%%%%%%%%"))
    {
        boost::filesystem::create_directory(m_path);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    ~TempFolder()
    {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_path, ignored);
    }

    const boost::filesystem::path& path() const { return m_path; }
    std::string operator/(const std::string& file) const { return (m_path / file).string(); }

    /// Also creates the folders above the file.
    void write(const std::string& file, const std::string& bytes) const
    {
        boost::filesystem::create_directories((m_path / file).parent_path());
        std::ofstream(*this / file, std::ios::binary) << bytes;
    }

    std::string read(const std::string& file) const
    {
        std::ifstream stream(*this / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), {}};
    }

    /// Every file at any depth, with its bytes.
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> found;
        for (const auto& entry : boost::filesystem::recursive_directory_iterator(m_path)) {
            const std::string file = entry.path().lexically_relative(m_path).string();
            if (boost::filesystem::is_regular_file(entry.status()))
                found[file] = read(file);
        }
        return found;
    }

private:
    boost::filesystem::path m_path;
};

} // namespace support
