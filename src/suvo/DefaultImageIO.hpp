#pragma once

#include <suvo/IImageIO.hpp>

namespace suvo {

/// Keeps the image in memory.
class DefaultImageIO : public IImageIO {
public:
    using IImageIO::IImageIO;

    void restore() override {}
    void dump() override {}
    bool isDumped() override { return false; }
};

} // namespace suvo
