/*
 * Counts the pixels of a box and their bytes, throwing where a product would wrap around.
 */
#include <suvo/detail/pixelCount.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace suvo::detail {

unsigned int pixelCount(const Box& box, unsigned int axes)
{
    if (axes > box.m_dimension)
        throw std::out_of_range("suvo::ImageObject : the buffered region has fewer axes than the image");
    // Zero sizes are settled here because the loop divides by each size.
    if (axes == 0 || std::count(box.m_size, box.m_size + axes, 0u) != 0)
        return 0;

    unsigned int count = 1;
    for (unsigned int axis = 0; axis < axes; ++axis) {
        // Tested before multiplying: for 65536 x 65536, the count 65536 exceeds 4294967295 / 65536
        // = 65535, so it throws.
        if (count > std::numeric_limits<unsigned int>::max() / box.m_size[axis])
            throw std::overflow_error("suvo::Box : the number of pixels does not fit in 32 bits");
        count *= box.m_size[axis];
    }
    return count;
}

std::size_t byteCount(PixelType::Type type, unsigned int pixels)
{
    const std::size_t pixelSize = getSizeOf(type);
    // A pixel size of 0 skips the division and gives 0 bytes.
    if (pixelSize != 0 && pixels > std::numeric_limits<std::size_t>::max() / pixelSize)
        throw std::overflow_error("suvo::ImageObject : the number of bytes does not fit in memory");
    return pixelSize * pixels;
}

} // namespace suvo::detail
