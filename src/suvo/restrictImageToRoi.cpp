#include <suvo/restrictImageToRoi.hpp>

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace suvo {
namespace {

[[noreturn]] void refuse(const std::string& reason)
{
    throw std::invalid_argument("suvo::restrictImageToRoi : " + reason);
}

template <class T>
void applyMask(ImageObject& image, const ImageObject& mask)
{
    const unsigned int count = image.getPixelNumber();
    // A type that the library does not know, such as a host's "char", may well have one byte per pixel.
    // Then only the owner of a borrowed buffer knows its size; one that the image made has no bytes.
    const PixelType::Type type = mask.getPointType();
    const bool unknownType =
        type == PixelType::UNKNOWN && mask.getBufferState() == ImageObject::BufferState::Borrowed;
    if (type != PixelType::UCHAR && !unknownType)
        refuse("the pixels of the mask are not of one byte each");
    if (mask.getPixelNumber() < count)
        refuse("the mask has fewer pixels than the image");
    if (count != 0 && !(image.getBuffer() && mask.getBuffer()))
        refuse("the image or the mask has no buffer");
    mergeBuffer<T, unsigned char>(image.getBuffer(), mask.getBuffer(), count);
}

template <class T, class M>
void mergeRun(T* pixels, const M* mask, unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i) {
        const T pixel = pixels[i];
        pixels[i] = mask[i] != 0 ? pixel : T{0};
    }
}

} // namespace

void restrictImageToRoi(boost::shared_ptr<ImageObject> image, boost::shared_ptr<const ImageObject> mask)
{
    if (!image || !mask)
        refuse("the image or the mask is missing");

    switch (image->getPointType()) {
    case PixelType::SHORT:
        return applyMask<short>(*image, *mask);
    case PixelType::FLOAT:
        return applyMask<float>(*image, *mask);
    case PixelType::UCHAR:
        return applyMask<unsigned char>(*image, *mask);
    default:
        std::cout << "ERROR restrictImageToRoi :  UNSUPPORTED PIXEL TYPE !!!";
    }
}

template <class T, class M>
void mergeBuffer(void* buffer, const void* mask, unsigned long count)
{
    auto* pixels = static_cast<T*>(buffer);
    const auto* flags = static_cast<const M*>(mask);

    // Runs of a fixed length, with a copy of the mask that cannot alias the pixels, are vectorised at -O2.
    constexpr unsigned long runLength = 16;
    for (; count >= runLength; count -= runLength, pixels += runLength, flags += runLength) {
        M run[runLength];
        std::copy_n(flags, runLength, run);
        mergeRun(pixels, run, runLength);
    }
    mergeRun(pixels, flags, count);
}

template void mergeBuffer<short, unsigned char>(void*, const void*, unsigned long);
template void mergeBuffer<float, unsigned char>(void*, const void*, unsigned long);
template void mergeBuffer<unsigned char, unsigned char>(void*, const void*, unsigned long);

} // namespace suvo
