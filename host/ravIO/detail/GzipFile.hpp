#pragma once

#include <boost/filesystem/path.hpp>
#include <zlib.h>

#include <memory>

namespace ravIO::detail {

/// A gzip file open for reading or for writing. Every failure is a std::runtime_error.
class GzipFile {
public:
    /// `mode` is that of gzopen.
    GzipFile(const boost::filesystem::path& path, const char* mode);

    /// Exactly that many bytes.
    void read(char* bytes, std::size_t count);
    /// Checks that nothing is left to read, and with it the checksum of what was read.
    void expectEnd();

    void write(const void* bytes, std::size_t count);
    /// What was written is known to be complete only once this returns.
    void close();

private:
    void throwIfFailed() const;

    std::unique_ptr<gzFile_s, int (*)(gzFile)> m_file;
};

} // namespace ravIO::detail
