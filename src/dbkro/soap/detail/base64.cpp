#include <dbkro/soap/detail/hooks.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace dbkro::detail {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// What soap_get returns for markup; the runtime's header does not name these.
constexpr soap_wchar startTag = -2;
constexpr soap_wchar endTag = -3;
constexpr soap_wchar lowestMarkup = -6;

constexpr std::uint32_t notADigit = 1u << 24;

/// By place in a group and by character: its bits among the group's 24, or notADigit.
constexpr auto digitBits = [] {
    std::array<std::array<std::uint32_t, 256>, 4> table{};
    for (unsigned place = 0; place < 4; ++place) {
        for (auto& bits : table[place])
            bits = notADigit;
        for (std::uint32_t digit = 0; digit < 64; ++digit)
            table[place][alphabet[digit]] = digit << (18 - 6 * place);
    }
    return table;
}();

/// The two characters of every 12 bits.
constexpr auto digitPairs = [] {
    std::array<std::array<char, 2>, 4096> table{};
    for (unsigned bits = 0; bits < table.size(); ++bits)
        table[bits] = {alphabet[bits >> 6], alphabet[bits & 63]};
    return table;
}();

std::uint32_t groupAt(const unsigned char* text)
{
    return digitBits[0][text[0]] | digitBits[1][text[1]] | digitBits[2][text[2]] | digitBits[3][text[3]];
}

/// Consumes the run of whole groups at the head of the receive buffer.
void decodeBuffered(soap* context, std::vector<unsigned char>& bytes)
{
    // At the end of the input, the runtime may have stepped back before its buffer.
    if (context->ahead || context->bufidx > context->buflen)
        return;
    const auto* const buffer = reinterpret_cast<const unsigned char*>(context->buf);
    const std::size_t end = context->buflen;
    std::size_t at = context->bufidx;
    std::array<unsigned char, std::size_t{3} * 1024> block;
    std::size_t filled = 0;
    do {
        for (filled = 0; filled < block.size() && at + 4 <= end; filled += 3, at += 4) {
            const std::uint32_t group = groupAt(buffer + at);
            if (group & notADigit)
                break;
            block[filled] = group >> 16;
            block[filled + 1] = group >> 8;
            block[filled + 2] = group;
        }
        bytes.insert(bytes.end(), block.begin(), block.begin() + filled);
    } while (filled == block.size());
    context->bufidx = at;
}

/// Decodes up to the padding or the markup that ends the data, and leaves the next tag unread. Stops, with
/// SOAP_LENGTH, as soon as the bytes pass `limit`.
int decode(soap* context, std::vector<unsigned char>& bytes, std::size_t limit)
{
    std::uint32_t group = 0;
    unsigned place = 0;
    soap_wchar c = 0;
    for (;;) {
        if (place == 0) {
            decodeBuffered(context, bytes);
            if (bytes.size() > limit)
                return SOAP_LENGTH;
        }
        c = soap_get(context);
        if (c < lowestMarkup) // A character reference.
            c &= 0x7FFFFFFF;
        if (c == '=' || c < 0)
            break;
        if (c <= ' ')
            continue;
        if (c > 0xFF || digitBits[place][c] == notADigit)
            return SOAP_TYPE;
        group |= digitBits[place][c];
        if (place > 0)
            bytes.push_back(group >> (24 - 8 * place));
        place = (place + 1) % 4;
        if (place == 0)
            group = 0;
    }
    if (c == '=') {
        do
            c = soap_get(context);
        while (c != EOF && c != startTag && c != endTag);
    }
    soap_unget(context, c);
    return bytes.size() > limit ? SOAP_LENGTH : SOAP_OK;
}

} // namespace

unsigned char* readBase64(soap* context, int* size)
{
    if (context->mode & SOAP_XML_DOM)
        return soap_getbase64(context, size, 0);

    // The announced length is the peer's word, so it is only trusted up to a point.
    std::vector<unsigned char> bytes;
    bytes.reserve(std::min<ULONG64>(context->length / 4 * 3, 4 << 20));
    const std::size_t limit =
        context->maxlength > 0 ? std::min<std::size_t>(context->maxlength, INT_MAX) : std::size_t{INT_MAX};
    if (const int error = decode(context, bytes, limit)) {
        // As the runtime's reader, which says how far it got.
        if (error == SOAP_LENGTH)
            *size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
        context->error = error;
        return nullptr;
    }
    auto* const stored = static_cast<unsigned char*>(soap_malloc(context, bytes.size()));
    if (stored) {
        std::copy(bytes.begin(), bytes.end(), stored);
        *size = static_cast<int>(bytes.size());
    }
    return stored;
}

int writeBase64(soap* context, const unsigned char* bytes, int size)
{
    if (size <= 0 || (context->mode & SOAP_XML_DOM))
        return soap_putbase64(context, bytes, size);
    if ((context->mode & SOAP_IO_LENGTH) && !context->fpreparesend && !context->ffiltersend) {
        context->count += (static_cast<ULONG64>(size) + 2) / 3 * 4;
        return SOAP_OK;
    }
    std::array<char, std::size_t{4} * 2048> block;
    while (size >= 3) {
        std::size_t filled = 0;
        for (; filled < block.size() && size >= 3; filled += 4, bytes += 3, size -= 3) {
            const std::uint32_t group = bytes[0] << 16 | bytes[1] << 8 | bytes[2];
            std::memcpy(&block[filled], &digitPairs[group >> 12], 2);
            std::memcpy(&block[filled + 2], &digitPairs[group & 0xFFF], 2);
        }
        if (soap_send_raw(context, block.data(), filled))
            return context->error;
    }
    return soap_putbase64(context, bytes, size);
}

} // namespace dbkro::detail
