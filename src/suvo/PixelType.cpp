#include <suvo/PixelType.hpp>

namespace suvo {
namespace {

struct Description {
    PixelType::Type type;
    std::size_t size;
    const char* name;
};

// The first row of a type gives its name; later ones are other spellings.
constexpr Description descriptions[] = {
    {PixelType::UNKNOWN, 0, "Unknow Type : ggetTypeIdName(const PixelType::Type &pixelType)"},
    {PixelType::UCHAR, sizeof(unsigned char), "unsigned char"},
    {PixelType::SHORT, sizeof(short), "short int"},
    {PixelType::SHORT, sizeof(short), "signed short"},
    {PixelType::SHORT, sizeof(short), "short"},
    {PixelType::FLOAT, sizeof(float), "float"},
};

const Description& describe(PixelType::Type type)
{
    for (const Description& description : descriptions)
        if (description.type == type)
            return description;
    return descriptions[0];
}

} // namespace

std::size_t getSizeOf(const PixelType::Type& pixelType)
{
    return describe(pixelType).size;
}

std::string getTypeIdName(const PixelType::Type& pixelType)
{
    return describe(pixelType).name;
}

PixelType::Type getPixelType(const std::string& name)
{
    for (const Description& description : descriptions)
        if (name == description.name)
            return description.type;
    return PixelType::UNKNOWN;
}

} // namespace suvo
