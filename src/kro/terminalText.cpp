/*
 * Tries the cheap answers first: ASCII, or bytes that the locale can decode, go back untouched.
 * Anything else is copied, stripped of C1 controls and sent through iconv piece by piece. If no
 * converter can be opened, the bytes beyond ASCII are replaced instead, so the caller still gets a
 * string.
 */
#include <kro/terminalText.hpp>

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <memory>

namespace kro {
namespace {

bool isAscii(char byte)
{
    // Where char is signed, byte 0xE9 is -23 and would pass the comparison without the cast.
    return static_cast<unsigned char>(byte) < 0x80;
}

bool isValidHere(const std::string& bytes)
{
    std::mbstate_t state{};
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = std::mbrtowc(nullptr, bytes.data() + at, bytes.size() - at, &state);
        // -1 means an invalid sequence, -2 one that is cut off at the end.
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2))
            return false;
        at += std::max<std::size_t>(length, 1); // 0 for a null byte, which is one byte long.
    }
    return true;
}

struct Closer {
    void operator()(iconv_t converter) const { iconv_close(converter); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, Closer>;

} // namespace

std::string terminalText(const std::string& bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), isAscii) || isValidHere(bytes))
        return bytes;

    std::string latin1 = bytes;
    // The C1 controls, which a terminal would act on rather than show.
    std::replace_if(
        latin1.begin(), latin1.end(),
        [](char byte) { return (static_cast<unsigned char>(byte) & 0xE0) == 0x80; }, '?');
    const Converter converter(
        iconv_open((nl_langinfo(CODESET) + std::string("//TRANSLIT")).c_str(), "ISO-8859-1"));
    if (converter.get() == reinterpret_cast<iconv_t>(-1)) {
        std::replace_if(
            latin1.begin(), latin1.end(), [](char byte) { return !isAscii(byte); }, '?');
        return latin1;
    }
    std::string text;
    char* in = latin1.data();
    std::size_t inLeft = latin1.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        // E2BIG only means that the buffer is full, so the loop goes on with the rest. Any other
        // failure gives up one input byte, which guarantees progress.
        const bool isStuck =
            iconv(converter.get(), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) &&
            errno != E2BIG;
        text.append(buffer, out);
        if (isStuck) {
            text += '?';
            ++in;
            --inLeft;
        }
    }
    return text;
}

} // namespace kro
