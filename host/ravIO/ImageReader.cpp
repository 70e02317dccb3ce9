/*
 * Checks and decompresses the whole file into a private buffer before the first setter touches the
 * image. InrHeader tells how many bytes to expect, GzipFile delivers them, and read() adds the
 * path to an error from either.
 */
#include <ravIO/ImageReader.hpp>
#include <ravIO/detail/InrHeader.hpp>

#include <boost/filesystem/operations.hpp>

namespace ravIO {
namespace {

/// No deflate stream expands more.
constexpr std::size_t maxCompressionRatio = 1032;

void readInto(data::Image& image, const boost::filesystem::path& path)
{
    // Opening a pipe would block.
    if (!boost::filesystem::is_regular_file(path))
        throw std::runtime_error("there is no such file");
    detail::GzipFile file(path, "rbe");
    const auto header = detail::InrHeader::read(file);
    const std::size_t count = header.byteCount();
    // Comes before the allocation: for a file of 1,000 bytes, counts from 1,033,032 up are
    // refused.
    if (count / maxCompressionRatio > boost::filesystem::file_size(path))
        throw std::runtime_error("the file is too short for its sizes");

    std::unique_ptr<char[]> voxels(new char[count]);
    file.read(voxels.get(), count);
    // Can still throw, so it must precede the setters.
    file.expectEnd();

    // The file holds no origin, but a host image has one on each of its axes.
    std::vector<double> origin = image.getCRefOrigin();
    // Keeps up to three former values and fills the missing ones with 0.
    origin.resize(3);
    image.setCRefOrigin(origin);
    image.setDimension(3);
    image.setCRefSize({header.size.begin(), header.size.end()});
    image.setCRefSpacing({header.spacing.begin(), header.spacing.end()});
    image.setPixelType(header.pixelType);
    // release() ends the unique_ptr's ownership, which the next call gives to the image.
    image.setBuffer(voxels.release());
    image.setManagesBuff(true);
}

} // namespace

void ImageReader::read()
{
    const auto path = data::location::getLocation<data::location::SingleFile>(*this)->getPath();
    try {
        readInto(*lockObject(), path);
    } catch (const std::exception& error) {
        throw qxTools::Failed("Cannot read the image " + path.string() + ": " + error.what());
    }
}

} // namespace ravIO
