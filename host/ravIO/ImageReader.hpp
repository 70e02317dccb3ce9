#pragma once

#include <qxData/Image.hpp>
#include <qxData/ObjectIO.hpp>

namespace ravIO {

/// Reads a scalar, little-endian INR image, gzip-compressed or not, from a data::location::SingleFile.
class ImageReader : public data::ObjectIO<data::Image> {
public:
    /// Sets the image's dimension (always 3), size, spacing, pixel type and buffer, which the image then
    /// owns. Signed bytes have the type "char". Throws qxTools::Failed, which names the file and the
    /// cause, and then leaves the image as it was.
    void read();
};

} // namespace ravIO
