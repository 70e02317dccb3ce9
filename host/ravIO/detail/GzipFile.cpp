/*
 * Wraps zlib's file calls so that failures become exceptions, by looking at the stream's error
 * state after each transfer. A reader should finish with expectEnd() and a writer with close(),
 * because some errors show no earlier.
 */
#include <ravIO/detail/GzipFile.hpp>

#include <cerrno>
#include <system_error>

namespace ravIO::detail {
namespace {

[[noreturn]] void fail(int zlibStatus)
{
    if (zlibStatus == Z_ERRNO)
        throw std::system_error(errno, std::generic_category());
    if (zlibStatus == Z_BUF_ERROR)
        throw std::runtime_error("the file is truncated");
    throw std::runtime_error(zlibStatus == Z_DATA_ERROR ? "the file is corrupt" : zError(zlibStatus));
}

} // namespace

GzipFile::GzipFile(const boost::filesystem::path& path, const char* mode)
    : m_file(gzopen(path.c_str(), mode), gzclose)
{
    if (!m_file)
        fail(Z_ERRNO);
    // Must precede the first read or write, when zlib allocates its buffers.
    gzbuffer(m_file.get(), 128 * 1024);
}

void GzipFile::read(char* bytes, std::size_t count)
{
    const std::size_t got = gzfread(bytes, 1, count, m_file.get());
    throwIfFailed();
    // zlib sets no error when a complete stream is merely shorter than asked.
    if (got != count)
        fail(Z_BUF_ERROR);
}

void GzipFile::expectEnd()
{
    // Once zlib has met the end of the file, it would not look for a checksum that is cut off.
    gzclearerr(m_file.get());
    char extra = 0;
    const int got = gzread(m_file.get(), &extra, 1);
    throwIfFailed();
    if (got != 0)
        throw std::runtime_error("the file holds more data than its sizes say");
}

void GzipFile::write(const void* bytes, std::size_t count)
{
    gzfwrite(bytes, 1, count, m_file.get());
    throwIfFailed();
}

void GzipFile::close()
{
    // Releasing first keeps the destructor from closing the handle again; the object cannot be
    // used afterwards.
    if (const int status = gzclose(m_file.release()); status != Z_OK)
        fail(status);
}

void GzipFile::throwIfFailed() const
{
    int status = Z_OK;
    gzerror(m_file.get(), &status);
    if (status != Z_OK)
        fail(status);
}

} // namespace ravIO::detail
