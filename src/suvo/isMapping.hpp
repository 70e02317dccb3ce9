#pragma once

#include <suvo/BoxRoi.hpp>
#include <suvo/MaskRoi.hpp>
#include <suvo/PixelType.hpp>

#include <qxTools/isMapping.hpp>

#include <string>

// What the library's pixel types and the class names of its regions mean to the host.
namespace qxTools {

template <>
inline bool isMapping<unsigned char>(const suvo::PixelType::Type& key)
{
    return key == suvo::PixelType::UCHAR;
}

template <>
inline bool isMapping<short>(const suvo::PixelType::Type& key)
{
    return key == suvo::PixelType::SHORT;
}

template <>
inline bool isMapping<float>(const suvo::PixelType::Type& key)
{
    return key == suvo::PixelType::FLOAT;
}

template <>
inline bool isMapping<suvo::MaskRoi>(const std::string& key)
{
    return key == "MaskRoi";
}

template <>
inline bool isMapping<suvo::BoxRoi>(const std::string& key)
{
    return key == "BoxRoi";
}

} // namespace qxTools
