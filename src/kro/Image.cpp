#include <kro/Image.hpp>

namespace kro {

const std::string Image::AXIAL_ANGLE = "AxialAngle";

Image::~Image()
{
    if (managesBuffer)
        delete[] static_cast<char*>(buffer);
}

unsigned char bitsPerPixel(const Image* image)
{
    if (image && image->pixelType == "short int")
        return 16;
    return image && image->pixelType == "char" ? 8 : 0;
}

} // namespace kro
