/*
 * Generates a simple CT volume from ellipsoids and writes it with one mask per organ as image
 * files. scanPhantom sets the grid of the acquisition's image first, since the slice thickness,
 * the voxels and the masks all depend on it. writeVolume then samples density for the image, and
 * each organ's own shape for its mask.
 */
#include <kro/adopt.hpp>
#include <kro/convertToData.hpp>
#include <ravIO/ImageWriter.hpp>
#include <sulvar-seed/phantom.hpp>

#include <array>
#include <cmath>

namespace seed {
namespace {

namespace fs = boost::filesystem;

/// Each coordinate runs from -1 to 1 across the volume.
using Point = std::array<double, 3>;

struct Structure {
    const char* name;
    Point centre;
    Point radii;
    short hounsfield;
    std::array<double, 3> color;

    bool contains(const Point& point) const
    {
        // Offsets are scaled by the radii, so the surface lies at 1. With a z radius of 3, the end
        // of the volume at z = 1 is only a third of the way out, so the spine runs through every
        // slice.
        return std::hypot((point[0] - centre[0]) / radii[0], (point[1] - centre[1]) / radii[1],
                          (point[2] - centre[2]) / radii[2]) <= 1;
    }
};

constexpr short air = -1000;
constexpr Structure body = {"Body", {0, 0, 0}, {0.9, 0.7, 3}, -60, {}};
constexpr Structure organs[] = {
    {"Liver", {-0.35, -0.1, 0.2}, {0.4, 0.35, 0.6}, 60, {0.6, 0.25, 0.2}},
    {"Spleen", {0.5, 0.15, 0.3}, {0.18, 0.22, 0.35}, 45, {0.5, 0.2, 0.5}},
    {"Spine", {0, 0.45, 0}, {0.12, 0.12, 3}, 700, {0.9, 0.9, 0.8}},
};

// The first organ that matches wins, and the body comes last because it encloses them. At the
// centre 0, 0, 0 the liver's scaled distance is about 0.98, so the result is 60 and not -60.
short density(const Point& point)
{
    for (const Structure& organ : organs)
        if (organ.contains(point))
            return organ.hounsfield;
    return body.contains(point) ? body.hounsfield : air;
}

template <class Voxel, class Sample>
void writeVolume(const kro::Image& image, const fs::path& root, Sample sample)
{
    const auto at = [&](int axis, unsigned int index) {
        // Gives the centre of a voxel: for a size of 4, the indices 0 to 3 become -0.75, -0.25,
        // 0.25 and 0.75.
        return (2.0 * index + 1) / image.bufferSize[axis] - 1;
    };
    std::vector<Voxel> voxels;
    // x runs fastest and z slowest, which sets the order of the voxels in the buffer.
    for (unsigned int z = 0; z < image.bufferSize[2]; ++z)
        for (unsigned int y = 0; y < image.bufferSize[1]; ++y)
            for (unsigned int x = 0; x < image.bufferSize[0]; ++x)
                voxels.push_back(sample(Point{at(0, x), at(1, y), at(2, z)}));

    const auto volume = kro::convertToDataImage(&image);
    // The vector keeps ownership of the buffer, so it has to live until write() is done.
    volume->setManagesBuff(false);
    volume->setBuffer(voxels.data());
    ravIO::ImageWriter writer;
    writer.setObject(volume);
    data::location::getLocation<data::location::SingleFile>(writer)->setPath(root / image.path);
    writer.write();
}

// A width of 256 gives 256 x 256 x 64 voxels with a spacing of 1.5, 1.5 and 3. The width must be
// at least 4, or there would be no slices.
void setGrid(kro::Image& image, unsigned int width, const char* pixelType)
{
    constexpr float fieldOfView = 384;
    image.pixelType = pixelType;
    for (int axis = 0; axis < 3; ++axis) {
        image.bufferSize[axis] = axis < 2 ? width : width / 4;
        image.spacing[axis] =
            (axis < 2 ? fieldOfView : fieldOfView / 2) / static_cast<float>(image.bufferSize[axis]);
    }
}

void reconstruct(kro::CAcquisition& acquisition, const Structure& organ, const fs::path& root)
{
    const auto [red, green, blue] = organ.color;
    auto* reconstruction =
        kro::adopt(acquisition.reconstructions,
                   new kro::CReconstruction(true, red, green, blue, 1, "INR", organ.name, &acquisition, ""));
    reconstruction->generated3D = false;
    reconstruction->structureType = organ.name;
    reconstruction->dictionaryOrgan = kro::OrganLink(organ.name);
    if (!reconstruction->dictionaryOrgan)
        kro::DictionaryOrgan::m_vectAllOrgans.emplace_back().structureType = organ.name;

    kro::Image& mask = *reconstruction->image;
    // For an image at 0/1/image.inr.gz, the liver's mask goes to 0/1/Liver/image.inr.gz.
    mask.path = (fs::path(acquisition.image->path).parent_path() / organ.name / "image.inr.gz").string();
    setGrid(mask, acquisition.image->bufferSize[0], "char");
    writeVolume<char>(mask, root, [&](const Point& point) { return organ.contains(point); });
}

} // namespace

void scanPhantom(kro::CAcquisition& acquisition, unsigned int width, const fs::path& root)
{
    setGrid(*acquisition.image, width, "short int");
    acquisition.sliceThickness = acquisition.image->spacing[2];
    writeVolume<short>(*acquisition.image, root, density);
    for (const Structure& organ : organs)
        reconstruct(acquisition, organ, root);
}

} // namespace seed
