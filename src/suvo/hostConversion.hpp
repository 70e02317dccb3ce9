#pragma once

#include <suvo/ImageObject.hpp>

#include <qxData/Image.hpp>

namespace suvo {

/// Makes `target` borrow the host's pixels, which must outlive its use of them; a buffer that it owned is
/// released. Spacing and origin are narrowed to single precision, and the region starts at the truncated
/// origin. A host type that the library lacks gives PixelType::UNKNOWN.
/// Throws std::invalid_argument or std::overflow_error for a geometry that is incomplete or does not fit,
/// and leaves `target` unchanged.
void ToSuvoImage(boost::shared_ptr<data::Image> image, ImageObject* target);

/// Gives the host the buffer of `source`, which only borrows it from then on. The host becomes the owner
/// when `source` owned the buffer or had it orphaned; a borrowed one must outlive the host's use of it. The
/// host's origin is the start of the buffered region, so its fraction does not survive a round trip. Throws
/// std::invalid_argument for a pixel type or a geometry that the host cannot hold, and leaves both images
/// unchanged.
void FromSuvoImage(const ImageObject* source, boost::shared_ptr<data::Image> image);

} // namespace suvo
