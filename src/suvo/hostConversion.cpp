/*
 * Passes images between the host and the library by handing over the pixel buffer, not by copying
 * pixels. In both directions the geometry goes through require() before the destination changes,
 * so a refusal leaves it as it was. Only one side may release the buffer: the import leaves that
 * to the host, and the export settles the owner before the source is told that it only borrows.
 */
#include <suvo/hostConversion.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace suvo {
namespace {

using IntRange = std::numeric_limits<int>;

void require(bool condition, const char* complaint)
{
    if (!condition)
        throw std::invalid_argument(complaint);
}

// The shortest of the three vectors decides whether each axis can be indexed, so a missing spacing
// is refused here although the region does not use it.
Box regionOf(const data::Image& image)
{
    Box region(image.getDimension());
    const auto& size = image.getCRefSize();
    const auto& origin = image.getCRefOrigin();
    require(std::min({size.size(), origin.size(), image.getCRefSpacing().size()}) >= region.m_dimension,
            "suvo::ToSuvoImage : the host image lacks the size, origin or spacing of an axis");

    for (unsigned int axis = 0; axis < region.m_dimension; ++axis) {
        // Truncation goes toward zero, so -2.7 starts at -2. It comes before the range check,
        // which also refuses NaN because both comparisons are then false.
        const double start = std::trunc(origin[axis]);
        require(start >= IntRange::min() && start <= IntRange::max(),
                "suvo::ToSuvoImage : the origin of the host image is out of range");
        // Without this a size of -1 would become the largest unsigned value in the cast below.
        require(size[axis] >= 0, "suvo::ToSuvoImage : the host image has a negative size");
        region.m_start[axis] = static_cast<int>(start);
        region.m_size[axis] = static_cast<unsigned int>(size[axis]);
    }
    return region;
}

qxTools::DynamicType hostTypeOf(PixelType::Type type)
{
    // SHORT takes the host's own name for `short`; the other types go by the library's name.
    const std::string name =
        type == PixelType::SHORT ? qxTools::makeDynamicType<short>().string() : getTypeIdName(type);
    return qxTools::makeDynamicType<std::string>(name);
}

} // namespace

void ToSuvoImage(boost::shared_ptr<data::Image> image, ImageObject* target)
{
    require(image && target, "suvo::ToSuvoImage : an image is missing");
    const std::string typeName = image->getPixelType().string();
    std::cout << "img->getPixelType().string()" << typeName << std::endl;

    // Computed before reDefine(), so that a refused geometry is thrown while the target is still
    // untouched.
    const Box region = regionOf(*image);
    target->reDefine(getPixelType(typeName), region, image->getBuffer());
    target->manageItsBuffer(false);
    for (unsigned int axis = 0; axis < region.m_dimension; ++axis) {
        // The fraction survives here though not in the region: an origin of 12.75 gives a start of
        // 12 and an origin of 12.75.
        target->setOrigin(axis, static_cast<float>(image->getCRefOrigin()[axis]));
        target->setSpacing(axis, static_cast<float>(image->getCRefSpacing()[axis]));
    }
}

void FromSuvoImage(const ImageObject* source, boost::shared_ptr<data::Image> image)
{
    require(source && image, "suvo::FromSuvoImage : an image is missing");

    // All that can be refused comes before the first change to the host image.
    const unsigned int dimension = source->getDimension();
    const Box& region = source->getBufferedRegion();
    // The host receives the dimension as an unsigned char, so 255 axes is the limit; the second
    // test keeps the loop inside the region's axes.
    require(dimension <= std::numeric_limits<unsigned char>::max() && dimension <= region.m_dimension,
            "suvo::FromSuvoImage : the image has more axes than its region or the host can hold");
    std::vector<int> size(dimension);
    std::vector<double> origin(dimension);
    std::vector<double> spacing(dimension);
    for (unsigned int axis = 0; axis < dimension; ++axis) {
        require(region.m_size[axis] <= unsigned{IntRange::max()},
                "suvo::FromSuvoImage : a size of the image is too large for the host");
        size[axis] = static_cast<int>(region.m_size[axis]);
        origin[axis] = region.m_start[axis];
        spacing[axis] = source->getSpacing(axis);
    }
    // Looked up before the setters run, because a type that the host cannot hold throws.
    const qxTools::DynamicType type = hostTypeOf(source->getPointType());
    // Compared with the host's present buffer before setBuffer() replaces it. After a round trip
    // the source borrows the very buffer that the host manages; the host must then go on managing
    // it, or nobody would release it.
    void* const buffer = const_cast<void*>(source->getBuffer());
    // The host takes every buffer that nobody else releases.
    const bool hostOwns = source->getBufferState() != ImageObject::BufferState::Borrowed ||
                          (buffer == image->getBuffer() && image->getManagesBuff());

    image->setDimension(static_cast<unsigned char>(dimension));
    // With no axes the host keeps its former size, origin and spacing vectors.
    if (dimension != 0) {
        image->setCRefSize(size);
        image->setCRefOrigin(origin);
        image->setCRefSpacing(spacing);
    }
    image->setPixelType(type);
    image->setBuffer(buffer);
    image->setManagesBuff(hostOwns);
    // Comes last, once the host holds the buffer and its ownership flag.
    source->lendBuffer();
}

} // namespace suvo
