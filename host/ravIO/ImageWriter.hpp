#pragma once

#include <qxData/Image.hpp>
#include <qxData/ObjectIO.hpp>

namespace ravIO {

/// Writes an image of up to three axes as gzip-compressed INR, to a data::location::SingleFile.
class ImageWriter : public data::ObjectIO<data::Image> {
public:
    /// Creates the folders above the file, and replaces the file only once the new one is complete.
    /// Throws qxTools::Failed, which names the file and the cause.
    void write();
};

} // namespace ravIO
