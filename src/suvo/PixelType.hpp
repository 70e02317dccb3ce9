#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace suvo {

struct PixelType {
    enum Type : std::int32_t { UNKNOWN = 0, UCHAR = 1, SHORT = 2, FLOAT = 3 };
};

/// Bytes per pixel; 0 for an unknown type.
std::size_t getSizeOf(const PixelType::Type& pixelType);

/// "unsigned char", "short int" or "float"; a text that says so for an unknown type.
std::string getTypeIdName(const PixelType::Type& pixelType);

/// The reverse of getTypeIdName(), which also knows "short" and "signed short"; otherwise UNKNOWN.
PixelType::Type getPixelType(const std::string& name);

/// The enumerator of a pixel's C type.
template <class T>
PixelType::Type returnPixelType() = delete;

template <>
inline PixelType::Type returnPixelType<unsigned char>()
{
    return PixelType::UCHAR;
}

template <>
inline PixelType::Type returnPixelType<short>()
{
    return PixelType::SHORT;
}

template <>
inline PixelType::Type returnPixelType<float>()
{
    return PixelType::FLOAT;
}

} // namespace suvo
