/*
 * Appends pieces of canonical XML to a caller's string, and hashes the names to be renamed.
 * writeEscaped copies ordinary bytes itself and passes the rest to writeCharacter, which leaves a
 * code without a case of its own to appendUtf8. writeRenamed numbers names through the map in
 * Canonical, whose look-ups run KeyedHash under a key drawn once per process.
 */
#include <dbkro/soap/detail/canonical.hpp>

#include <charconv>
#include <cstring>

namespace dbkro::detail {
namespace {

const std::uint64_t hashKey = [] {
    std::random_device device;
    // The low bit makes the key odd, hence never zero: multiplying by it modulo 2^64 loses no
    // bits.
    return (std::uint64_t{device()} << 32 | device()) | 1;
}();

} // namespace

std::size_t KeyedHash::operator()(std::string_view text) const
{
    std::uint64_t hash = hashKey ^ text.size();
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
        // A product carries only upwards, so the shift brings the high bits back down before the
        // next multiplication.
        hash ^= hash >> 29;
        hash *= hashKey;
    }
    std::uint64_t last = 0;
    // Takes the 0 to 7 bytes left, padded with zeros; the length mixed in at the start tells "a"
    // from "a" and a zero byte.
    std::memcpy(&last, text.data() + at, text.size() - at);
    hash = (hash ^ last) * 0x9E3779B97F4A7C15u;
    hash ^= hash >> 32;
    hash *= hashKey;
    return static_cast<std::size_t>(hash ^ hash >> 31);
}

void writeCharacter(std::string& out, std::uint32_t code, char quote)
{
    switch (code) {
    case '<':
        out += "&lt;";
        return;
    case '>':
        out += "&gt;";
        return;
    case '&':
        out += "&amp;";
        return;
    case '\t':
        out += "&#9;";
        return;
    case '\n':
        out += "&#10;";
        return;
    case '\r':
        out += "&#13;";
        return;
    case '"':
        out += quote == '"' ? "&quot;" : "\"";
        return;
    case '\'':
        out += quote == '\'' ? "&#39;" : "'";
        return;
    default:
        break;
    }
    appendUtf8(out, code);
}

void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // For example, 0xE9 gives 0xC3 0xA9.
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void writeEscaped(std::string& out, std::string_view text, char quote)
{
    for (const char c : text) {
        // The other kind of quote stays raw, and so do bytes above 127, which are already encoded.
        if (c == '<' || c == '>' || c == '&' || c == quote || c == '\t' || c == '\n' || c == '\r')
            writeCharacter(out, static_cast<unsigned char>(c), quote);
        else
            out += c;
    }
}

void writeRenamed(std::string& out, Canonical& canonical, std::string_view name)
{
    const auto next = static_cast<std::uint32_t>(canonical.identifiers.size() + 1);
    // A name already met keeps its number, since try_emplace then ignores `next`: "a", "b", "a"
    // give _1, _2, _1.
    const std::uint32_t number = canonical.identifiers.try_emplace(std::string(name), next).first->second;
    char digits[16];
    out += '_';
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

} // namespace dbkro::detail
