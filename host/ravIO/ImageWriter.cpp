/*
 * Writes the header and voxels to a randomly named draft, then renames it over the target. The
 * header and byte count are worked out before a folder or file is created, so an image with
 * unusable sizes fails without touching the disk.
 */
#include <ravIO/ImageWriter.hpp>
#include <ravIO/detail/InrHeader.hpp>

#include <boost/filesystem/operations.hpp>

namespace ravIO {
namespace {

namespace fs = boost::filesystem;

detail::InrHeader headerOf(const data::Image& image)
{
    const auto& size = image.getCRefSize();
    const auto& spacing = image.getCRefSpacing();
    if (image.getDimension() == 0 || size.size() < image.getDimension())
        throw std::runtime_error("the image's size does not match its dimension");

    detail::InrHeader header;
    header.pixelType = image.getPixelType();
    for (std::size_t axis = 0; axis < image.getDimension(); ++axis) {
        // Further axes may have length 1: 256x256x40x1 is written as 256x256x40, while
        // 256x256x40x2 is refused.
        if (axis < 3) {
            header.size[axis] = size[axis];
            // A missing spacing counts as 1, and axes beyond the image's dimension keep the
            // header's default of 1.
            header.spacing[axis] = axis < spacing.size() ? spacing[axis] : 1;
        } else if (size[axis] != 1) {
            throw std::runtime_error("the image has more than three axes");
        }
    }
    return header;
}

void writeNewFile(const data::Image& image, const fs::path& path)
{
    if (!image.getBuffer())
        throw std::runtime_error("the image has no pixels");
    const detail::InrHeader header = headerOf(image);
    const std::string text = header.text();
    const std::size_t count = header.byteCount();

    // absolute() gives a bare file name the current folder as its parent.
    fs::create_directories(fs::absolute(path).parent_path());
    // The fastest level: the user waits, and the noise of a scan hardly compresses better at the others.
    detail::GzipFile file(path, "wbxe1");
    file.write(text.data(), text.size());
    file.write(image.getBuffer(), count);
    // Reports errors of the last flush, so it must succeed before the rename.
    file.close();
}

} // namespace

void ImageWriter::write()
{
    const fs::path path = data::location::getLocation<data::location::SingleFile>(*this)->getPath();
    const fs::path draft = path.parent_path() / fs::unique_path(".%%%%%%%%%%%%%%%%.part");
    try {
        writeNewFile(*lockObject(), draft);
        fs::rename(draft, path);
    } catch (const std::exception& error) {
        // With an error code, a failed removal cannot replace the error being reported.
        boost::system::error_code ignored;
        fs::remove(draft, ignored);
        throw qxTools::Failed("Cannot write the image " + path.string() + ": " + error.what());
    }
}

} // namespace ravIO
