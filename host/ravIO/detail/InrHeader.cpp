/*
 * Converts between an InrHeader and the text block of an INR file, whose length is a multiple of
 * 256 bytes. Reading gathers KEY=value lines over a set of defaults and then parses them; writing
 * emits the same keys and pads the block. Both directions use one table of encodings. read()
 * accepts zero or negative sizes, so a caller must go through byteCount() before using them.
 */
#include <ravIO/detail/InrHeader.hpp>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/endian/conversion.hpp>

#include <charconv>
#include <cstdint>
#include <map>
#include <sstream>

namespace ravIO::detail {
namespace {

static_assert(boost::endian::order::native == boost::endian::order::little,
              "Voxels are copied as they are, under CPU=decm");

constexpr std::size_t blockSize = 256;
// 65,536 bytes, which bounds what is read from a file whose header never closes.
constexpr std::size_t maxHeaderSize = 256 * blockSize;
constexpr std::string_view opening = "#INRIMAGE-4#{\n";
constexpr std::string_view closing = "##}\n";
constexpr const char* sizeKeys[] = {"XDIM", "YDIM", "ZDIM"};
constexpr const char* spacingKeys[] = {"VX", "VY", "VZ"};

struct Encoding {
    std::string_view pixelType;
    const char* type;
    const char* pixsize;
};

// The order matters: reading takes the first match, so signed 8-bit voxels become "char", and the
// "signed char" row serves writing alone.
constexpr Encoding encodings[] = {
    {"char", "signed fixed", "8 bits"},
    {"signed char", "signed fixed", "8 bits"},
    {"unsigned char", "unsigned fixed", "8 bits"},
    {"signed short", "signed fixed", "16 bits"},
    {"unsigned short", "unsigned fixed", "16 bits"},
    {"signed int", "signed fixed", "32 bits"},
    {"unsigned int", "unsigned fixed", "32 bits"},
    {"float", "float", "32 bits"},
    {"double", "float", "64 bits"},
};

const Encoding& encodingOf(const qxTools::DynamicType& pixelType)
{
    for (const Encoding& encoding : encodings)
        if (encoding.pixelType == pixelType.string())
            return encoding;
    // The unspecified pixel type has no row and ends here.
    throw std::runtime_error("the image has no pixel type");
}

qxTools::DynamicType pixelTypeOf(const std::string& type, const std::string& pixsize)
{
    for (const Encoding& encoding : encodings)
        if (type == encoding.type && pixsize == encoding.pixsize)
            return qxTools::DynamicType(std::string(encoding.pixelType));
    throw std::runtime_error("TYPE=" + type + " with PIXSIZE=" + pixsize + " is not supported");
}

using Fields = std::map<std::string, std::string>;

Fields readFields(GzipFile& file)
{
    std::string text;
    // Whole blocks are read because the voxels start on a block boundary, so the closing line
    // counts only at the end of a block. A file of another kind is refused after its first 256
    // bytes.
    while (!boost::ends_with(text, closing)) {
        if (text.size() == maxHeaderSize)
            throw std::runtime_error("the header has no end");
        text.resize(text.size() + blockSize);
        file.read(&text[text.size() - blockSize], blockSize);
        if (!boost::starts_with(text, opening))
            throw std::runtime_error("this is not an INR image");
    }

    // XDIM, YDIM, TYPE and PIXSIZE have no default; when missing they read as empty texts, which
    // parse() or pixelTypeOf() refuses.
    Fields fields = {{"ZDIM", "1"}, {"VDIM", "1"}, {"CPU", "decm"}, {"VX", "1"}, {"VY", "1"}, {"VZ", "1"}};
    std::istringstream lines(text);
    // A repeated key keeps its last value. Lines without an equals sign, such as the padding, are
    // passed over.
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t equals = line.find('='); equals != std::string::npos)
            fields[line.substr(0, equals)] = line.substr(equals + 1);
    return fields;
}

// Numbers go through <charconv>: the host's locale may write them with a comma.
template <class Number>
void parse(Fields& fields, const std::string& key, Number& number)
{
    const std::string& text = fields[key];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must use up the whole text, so "12mm" and "1,5" are refused, although from_chars
    // reads a number at their start.
    if (error != std::errc() || end != text.data() + text.size())
        throw std::runtime_error(key + "=" + text + " is not a valid number");
}

template <class Number>
std::string axisLines(const char* const (&keys)[3], const std::array<Number, 3>& values)
{
    std::string lines;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // The shortest text that restores a double takes at most 24 characters, so to_chars cannot
        // run out of room.
        char digits[32];
        char* end = std::to_chars(digits, std::end(digits), values[axis]).ptr;
        lines.append(keys[axis]).append("=").append(digits, end).append("\n");
    }
    return lines;
}

} // namespace

InrHeader InrHeader::read(GzipFile& file)
{
    Fields fields = readFields(file);
    InrHeader header;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        parse(fields, sizeKeys[axis], header.size[axis]);
        parse(fields, spacingKeys[axis], header.spacing[axis]);
    }
    header.pixelType = pixelTypeOf(fields["TYPE"], fields["PIXSIZE"]);
    if (fields["VDIM"] != "1")
        throw std::runtime_error("VDIM=" + fields["VDIM"] + " is not supported");
    const std::string& cpu = fields["CPU"];
    // Byte order means nothing for one-byte voxels, so their CPU value is not checked.
    if (header.pixelType.sizeOf() > 1 && cpu != "decm" && cpu != "alpha" && cpu != "pc")
        throw std::runtime_error("CPU=" + cpu + " is not supported");
    return header;
}

std::string InrHeader::text() const
{
    const Encoding& encoding = encodingOf(pixelType);
    std::string text(opening);
    text +=
        axisLines(sizeKeys, size) + "VDIM=1\nTYPE=" + encoding.type + "\nPIXSIZE=" + encoding.pixsize + "\n";
    if (boost::ends_with(encoding.type, "fixed"))
        text += "SCALE=2**0\n";
    text += "CPU=decm\n" + axisLines(spacingKeys, spacing);
    // Leaves room for the closing line: a text of 200 bytes gets 52 newlines, and the 4 closing
    // bytes make it 256.
    while ((text.size() + closing.size()) % blockSize != 0)
        text += '\n';
    return text.append(closing);
}

std::size_t InrHeader::byteCount() const
{
    std::size_t count = pixelType.sizeOf();
    for (const int length : size) {
        if (length <= 0)
            throw std::runtime_error("a size is not positive");
        // Tested by division before multiplying, so the product itself never overflows. Voxels of
        // 2 bytes in 512x512x100 give 52,428,800.
        if (count > static_cast<std::size_t>(PTRDIFF_MAX / length))
            throw std::runtime_error("the sizes overflow");
        count *= length;
    }
    return count;
}

} // namespace ravIO::detail
