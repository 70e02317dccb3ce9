/*
 * Manages an image whose pixels may be out of memory for a while. The accessors first call
 * restore(), which lets the strategy bring a dumped image back; code that reads the members
 * directly must have done so before. The pixel buffer is raw memory that the image frees only
 * while m_manageItsBuffer is on. Spacing and origin are arrays of m_dimension elements, so they
 * are released before the dimension changes and allocated again after it.
 */
#include <suvo/ImageObject.hpp>

#include <suvo/DefaultImageIO.hpp>
#include <suvo/detail/ScopedFlag.hpp>
#include <suvo/detail/pixelCount.hpp>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <utility>

namespace suvo {
namespace {

void printAxes(const char* title, char prefix, const double* values, unsigned int dimension)
{
    std::cout << title << std::endl;
    for (unsigned int axis = 0; values && axis < dimension; ++axis)
        std::cout << prefix << axis << " = " << values[axis] << ' ';
    std::cout << std::endl;
}

} // namespace

ImageObject::ImageObject() : m_imageIO(boost::make_shared<DefaultImageIO>(this))
{
    m_dataObjectName = TypeName;
}

ImageObject::~ImageObject()
{
    try {
        restore();
    } catch (...) {
        // Nobody needs the pixels any more, and an exception here would end the process.
    }
    ReleaseInformationBuffers();
    ReleaseDataBuffer();
}

unsigned int ImageObject::getDimension() const
{
    restore();
    return m_dimension;
}

PixelType::Type ImageObject::getPointType() const
{
    restore();
    return m_pixelType;
}

unsigned int ImageObject::getPixelNumber() const
{
    restore();
    return m_pixelNumber;
}

const Box& ImageObject::getBufferedRegion() const
{
    restore();
    // Refers to the member itself, so a region held by reference changes when the image is
    // redefined. Copy it to keep the old one.
    return m_bufferedRegion;
}

void* ImageObject::getBuffer()
{
    restore();
    return m_buffer;
}

const void* ImageObject::getBuffer() const
{
    restore();
    return m_buffer;
}

const double* ImageObject::getSpacing() const
{
    restore();
    return m_spacing;
}

const double* ImageObject::getOrigin() const
{
    restore();
    return m_origin;
}

double ImageObject::getSpacing(unsigned int axis) const
{
    return onAxis(&ImageObject::m_spacing, axis);
}

double ImageObject::getOrigin(unsigned int axis) const
{
    return onAxis(&ImageObject::m_origin, axis);
}

void ImageObject::setSpacing(unsigned int axis, double value)
{
    onAxis(&ImageObject::m_spacing, axis) = value;
}

void ImageObject::setOrigin(unsigned int axis, double value)
{
    onAxis(&ImageObject::m_origin, axis) = value;
}

// Takes the member and not the array, which restoring may replace.
double& ImageObject::onAxis(double* ImageObject::*values, unsigned int axis) const
{
    restore();
    // Refuses an axis beyond the dimension (a 3-axis image takes 0 to 2) and also an image whose
    // arrays have been released.
    if (axis >= m_dimension || !(this->*values))
        throw std::out_of_range("suvo::ImageObject : no spacing or origin for axis " + std::to_string(axis));
    return (this->*values)[axis];
}

void ImageObject::setImageIO(boost::shared_ptr<IImageIO> imageIO)
{
    if (!imageIO)
        throw std::invalid_argument("suvo::ImageObject::setImageIO : no strategy given");
    m_imageIO = std::move(imageIO);
}

void ImageObject::restore() const
{
    // The strategy rebuilds the image through its accessors, possibly while it still reports it dumped.
    if (m_restoring || !m_imageIO->isDumped())
        return;
    const detail::ScopedFlag restoring(m_restoring);
    m_imageIO->restore();
}

void ImageObject::dump()
{
    if (!m_imageIO->isDumped())
        m_imageIO->dump();
}

ImageObject::BufferState ImageObject::getBufferState() const
{
    // Ownership is tested first, so m_orphaned counts only while the image does not manage its
    // buffer.
    if (m_manageItsBuffer)
        return BufferState::Owned;
    return m_orphaned ? BufferState::Orphaned : BufferState::Borrowed;
}

// Overwrites m_buffer without freeing it, so the caller releases the former buffer first. The
// pixels are left uninitialized. With m_manageItsBuffer off, the image will not free what it
// allocates here, and m_orphaned records that.
void ImageObject::newBuffer(std::size_t bytes)
{
    m_buffer = new char[bytes];
    m_orphaned = !m_manageItsBuffer;
}

void ImageObject::initialize()
{
    restore();
    ReleaseDataBuffer();
    ReleaseInformationBuffers();
    m_dataObjectName = TypeName;
    m_pixelType = PixelType::UNKNOWN;
    m_dimension = 0;
    // Needed for a buffer the image does not manage, whose pointer ReleaseDataBuffer() leaves in
    // place.
    m_buffer = nullptr;
    m_orphaned = false;
    m_pixelNumber = 0;
}

void ImageObject::Allocate(PixelType::Type type, Box region)
{
    // Computed first, so a region that is too large throws while the old pixels still exist. If
    // the allocation itself fails later, the image is left empty but consistent.
    const std::size_t bytes = detail::byteCount(type, region.volume());
    initialize();
    newBuffer(bytes);
    // The pointer passed equals m_buffer, so reDefine() neither releases the new buffer nor clears
    // m_orphaned.
    reDefine(type, region, m_buffer);
}

void ImageObject::reDefine(PixelType::Type type, Box region, void* buffer)
{
    region.volume(); // Refuses too large a region while the image is still whole.
    restore();
    // Compared only after restore(), which may replace m_buffer. While m_manageItsBuffer is on, a
    // buffer given here is later freed with delete[] as char, so it must come from new char[].
    if (buffer != m_buffer) {
        ReleaseDataBuffer();
        m_orphaned = false;
    }
    restore(type, region, buffer);
}

void ImageObject::restore(PixelType::Type type, Box region, void* buffer)
{
    const unsigned int pixelNumber = region.volume();
    m_bufferedRegion = region;
    // AllocateInformationBuffers() keeps arrays that are not null. Going from 2 axes to 3 without
    // this release would write the third value past their end.
    ReleaseInformationBuffers();
    m_dataObjectName = TypeName;
    m_dimension = region.m_dimension;
    m_pixelType = type;
    m_buffer = buffer;
    m_pixelNumber = pixelNumber;
    AllocateInformationBuffers();
}

void ImageObject::import(const DataObject* source, ProcessObject* generator)
{
    const auto* image = dynamic_cast<const ImageObject*>(source);
    if (!image)
        throw std::invalid_argument("suvo::ImageObject::import : the source is not an image");
    // Importing an image into itself changes nothing, not even the generator.
    if (image == this)
        return;

    restore();
    image->restore();
    const std::size_t bytes = detail::byteCount(image->m_pixelType, image->m_pixelNumber);
    if ((bytes != 0 && !image->m_buffer) ||
        (image->m_dimension != 0 && !(image->m_spacing && image->m_origin)))
        throw std::invalid_argument("suvo::ImageObject::import : the buffers of the source were released");

    // The source may be looking at this image's own buffer: copy before releasing, and allow an overlap.
    if (m_buffer && m_pixelNumber == image->m_pixelNumber && m_pixelType == image->m_pixelType) {
        // The buffer is reused when type and pixel count match, whatever the shape: 4 x 6 and 8 x
        // 3 are both 24 pixels. If the memory is borrowed, its owner sees the new pixels too.
        if (bytes != 0)
            std::memmove(m_buffer, image->m_buffer, bytes);
    } else {
        // Allocated and filled before this image is touched, so a failed allocation leaves it as
        // it was.
        std::unique_ptr<char[]> pixels(bytes != 0 ? new char[bytes] : nullptr);
        std::copy_n(static_cast<const char*>(image->m_buffer), bytes, pixels.get());
        ReleaseDataBuffer();
        m_buffer = pixels.release();
        m_orphaned = !m_manageItsBuffer;
        m_pixelType = image->m_pixelType;
        m_pixelNumber = image->m_pixelNumber;
    }

    ReleaseInformationBuffers();
    m_bufferedRegion = image->m_bufferedRegion;
    m_dimension = image->m_dimension;
    AllocateInformationBuffers();
    // Replaces the defaults that the allocation has just written.
    std::copy_n(image->m_spacing, m_dimension, m_spacing);
    std::copy_n(image->m_origin, m_dimension, m_origin);
    setGenerator(generator);
}

unsigned int ImageObject::computePixelNumber()
{
    m_pixelNumber = detail::pixelCount(m_bufferedRegion, m_dimension);
    return m_pixelNumber;
}

void ImageObject::AllocateInformationBuffers()
{
    if (m_dimension == 0) {
        std::cout << "in ImageObject::AllocateInformationBuffers : m_dimension not correctly set"
                  << std::endl;
        return;
    }
    if (!m_spacing)
        m_spacing = new double[m_dimension];
    if (!m_origin)
        m_origin = new double[m_dimension];
    for (unsigned int axis = 0; axis < m_dimension; ++axis) {
        // The setter calls restore() by way of onAxis(). During a strategy's own restoring,
        // m_restoring makes that call return at once instead of recursing.
        setSpacing(axis, 1.0);
        setOrigin(axis, 0.0);
    }
}

void ImageObject::ReleaseInformationBuffers()
{
    delete[] std::exchange(m_spacing, nullptr);
    delete[] std::exchange(m_origin, nullptr);
}

void ImageObject::AllocateDataBuffer()
{
    // An image of zero pixels gets no new buffer, and m_buffer stays as it is.
    if (computePixelNumber() != 0)
        newBuffer(detail::byteCount(m_pixelType, m_pixelNumber));
}

void ImageObject::ReleaseDataBuffer()
{
    // The cast matches the new char[] of the allocation. Clearing the pointer makes a second call
    // harmless.
    if (m_manageItsBuffer)
        delete[] static_cast<char*>(std::exchange(m_buffer, nullptr));
}

void ImageObject::print() const
{
    std::cout << "DataObjectName : " << m_dataObjectName << std::endl;
    DataObject::print();
    // Reads the members directly and stops here for a dumped image, so that printing does not load
    // the pixels back.
    if (m_imageIO->isDumped()) {
        std::cout << "Image is dumped " << std::endl;
        return;
    }
    std::cout << "Dimension : " << m_dimension << std::endl;
    if (m_dimension == 0) {
        std::cout << "No data yet" << std::endl;
        return;
    }
    std::cout << "Pixel Type : " << getTypeIdName(m_pixelType) << std::endl;
    printAxes("Spacing : ", 'v', m_spacing, m_dimension);
    printAxes("Origin : ", 'o', m_origin, m_dimension);
    std::cout << "Buffered Region : " << std::endl;
    m_bufferedRegion.printSelf(std::cout);
    std::cout << "Nb points : " << m_pixelNumber << std::endl;
    std::cout << "Data pointer adress : " << m_buffer << std::endl;
    std::cout << "Data Buffer Dumped = " << int{m_imageIO->isDumped()} << std::endl << std::endl;
}

} // namespace suvo
