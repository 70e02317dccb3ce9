#pragma once

#include <qxTools/DynamicType.hpp>
#include <ravIO/detail/GzipFile.hpp>

#include <array>

namespace ravIO::detail {

/// The text that precedes the voxels of an INR image. Every failure is a std::runtime_error.
struct InrHeader {
    /// Leaves the file at the first voxel.
    static InrHeader read(GzipFile& file);

    /// With its padding and its closing line.
    std::string text() const;

    /// The length of the voxels. Fails for a size that is not positive or that overflows.
    std::size_t byteCount() const;

    std::array<int, 3> size{1, 1, 1};
    std::array<double, 3> spacing{1, 1, 1};
    qxTools::DynamicType pixelType;
};

} // namespace ravIO::detail
