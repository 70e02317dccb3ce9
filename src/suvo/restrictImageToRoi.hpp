#pragma once

#include <suvo/ImageObject.hpp>

namespace suvo {

/// Sets to 0 every pixel whose byte in the mask is 0. An image of unknown pixel type is reported on
/// standard output and left alone. The mask has one byte per pixel: of type UCHAR, or of a type that the
/// library does not know in a borrowed buffer, such as a host's "char". Throws std::invalid_argument when
/// an image or its buffer is missing, or when the mask is of another type or has fewer pixels than the image.
void restrictImageToRoi(boost::shared_ptr<ImageObject> image, boost::shared_ptr<const ImageObject> mask);

/// The same on `count` raw elements. `T` is `unsigned char`, `short` or `float`; `M` is `unsigned char`.
template <class T, class M>
void mergeBuffer(void* buffer, const void* mask, unsigned long count);

} // namespace suvo
