#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/Image.hpp>

namespace dbkro::detail {

/// What ImageWrapper::getKROImage reads, into an image that has its defaults: the path, the pixel type and
/// the geometry. Throws dbkroException for an axis out of range.
void readImage(const ns1__WSImage& record, kro::Image& image);

} // namespace dbkro::detail
