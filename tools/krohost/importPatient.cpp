/*
 * Checks a full round trip: a loaded patient is converted, given its pixels from the downloaded
 * file, saved through the host and read back from the target folder. The two copies are compared
 * before anything is printed, so the listings appear only after a match. The helpers look at the
 * first acquisition of the first study, so the pixel comparison covers that one image.
 */
#include <kro/convertToData.hpp>
#include <krohost/describe.hpp>
#include <krohost/importPatient.hpp>
#include <krohost/readPixels.hpp>

#include <boost/filesystem/operations.hpp>

#include <iostream>
#include <numeric>
#include <set>

namespace krohost {
namespace {

namespace fs = boost::filesystem;

template <class Child>
const Child& first(const qxTools::ObjectRange& children)
{
    // An empty range has no element to dereference. A child of another type than asked for makes
    // the reference cast below throw std::bad_cast.
    if (children.first == children.second)
        throw std::runtime_error("The patient has no acquisition.");
    return dynamic_cast<const Child&>(**children.first);
}

/// The one that the dialog loads and the writer service saves.
boost::shared_ptr<data::Image> firstImage(const data::Patient& patient)
{
    return first<data::Acquisition>(first<data::Study>(patient.getStudies()).getAcquisitions()).getImage();
}

std::string_view pixels(const data::Image& image)
{
    if (!image.getBuffer())
        return {};
    const auto& size = image.getCRefSize();
    // The product starts at the bytes per pixel: 4 x 3 x 2 pixels of 2 bytes give 48. The view
    // borrows the buffer, so the image must outlive it.
    return {static_cast<const char*>(image.getBuffer()),
            std::accumulate(size.begin(), size.end(), image.getPixelType().sizeOf(), std::multiplies<>())};
}

void listFiles(const fs::path& folder)
{
    // The set sorts the paths, because a directory walk promises no order.
    for (const fs::path& path : std::set<fs::path>(fs::recursive_directory_iterator(folder), {}))
        if (fs::is_regular_file(path))
            std::cout << "  " << path.lexically_relative(folder).string() << " (" << fs::file_size(path)
                      << " bytes)\n";
}

} // namespace

void importPatient(const Host& host, const kro::CPatient& loaded, const fs::path& downloads,
                   const fs::path& target)
{
    auto patient = kro::convertToDataPatient(&loaded);
    const auto image = firstImage(*patient);
    readPixels(image, downloads / image->getCRefFilename());
    host.writeFolder(patient, target);
    const auto saved = host.readFolder(target);
    const auto savedImage = firstImage(*saved);
    // The null test on savedImage has to stand before the terms that dereference it.
    if (saved->getCRefName() != loaded.name || saved->getCRefFirstname() != loaded.firstname || !savedImage ||
        savedImage->getCRefSize() != image->getCRefSize() || pixels(*savedImage) != pixels(*image))
        throw std::runtime_error("The folder " + target.string() + " does not hold the loaded patient.");

    std::cout << "\nLoaded from the database into " << downloads.string() << ":\n";
    listFiles(downloads);
    std::cout << "Saved by the writer service into " << target.string() << ":\n";
    listFiles(target);
    std::cout << "Read back by the reader service, with the same name and pixels:\n";
    describe(std::cout, *saved);
}

} // namespace krohost
