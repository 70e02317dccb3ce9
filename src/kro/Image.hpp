#pragma once

#include <kro/CParam.hpp>

namespace kro {

/// The description of an image on the axes x, y and z, and optionally its pixels.
class Image : public CParam {
public:
    static const std::string AXIAL_ANGLE;

    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image() override;

    float origin[3] = {0, 0, 0};
    float spacing[3] = {1, 1, 1};
    int bufferBegin[3] = {0, 0, 0};
    unsigned int bufferSize[3] = {0, 0, 0};
    std::string path = "noFilename"; ///< Relative to a local root folder.
    std::string pixelType = "unspecified pixel type";
    void* buffer = nullptr;
    /// True when the image is the only owner of `buffer`, which must then come from `new char[]`.
    bool managesBuffer = true;
    double windowCenter = 0;
    double windowWidth = 0;
    double rescaleIntercept = 0;
};

/// 16 for the pixel type "short int", 8 for "char", 0 for any other and for no image.
unsigned char bitsPerPixel(const Image* image);

} // namespace kro
