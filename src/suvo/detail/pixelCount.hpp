#pragma once

#include <suvo/Box.hpp>
#include <suvo/PixelType.hpp>

#include <cstddef>

namespace suvo::detail {

/// The product of the sizes on the first `axes` axes, 0 without axes. Throws std::overflow_error when
/// it does not fit, and std::out_of_range when the box has fewer axes.
unsigned int pixelCount(const Box& box, unsigned int axes);

/// Throws std::overflow_error when the result does not fit.
std::size_t byteCount(PixelType::Type type, unsigned int pixels);

} // namespace suvo::detail
