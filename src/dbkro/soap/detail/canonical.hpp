#pragma once

// The canonical form of a response's envelope: what the runtime reads, written by the scan from what it
// recognised, so that no rule by which the runtime reads differently from XML can be reached.
//
// - Tags are as they came, names of at most 1,000 bytes, the blanks within them and the quote of each
//   value; so are text and attribute values but for their references, and the blanks outside the envelope's
//   element. Most bytes of an honest response are thus written as they came, and handed on as they are.
// - A section of text becomes text, its '<', '&' and '>' written as "&lt;", "&amp;" and "&gt;".
// - The references are those that the runtime reads exactly as XML does: "&lt;", "&gt;", "&amp;", "&quot;",
//   and "&#39;" for '\''. A character reference to any other character below 128 becomes that character, or
//   "&#9;", "&#10;" and "&#13;" for the blanks; one beyond becomes the character's bytes in UTF-8, so that it
//   reads as the same character sent raw does.
// - Comments, processing instructions, the XML declaration and a byte order mark are left out.
// - Identifiers are renamed, each to "_" and its number in order of appearance, and the references that
//   name them with them: the runtime keeps identifiers in a table of a fixed hash, so that what the service
//   chose would otherwise decide what a look-up costs.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dbkro::detail {

/// A hash with a key of the process's own, so that no service can choose strings that fall together.
struct KeyedHash {
    std::size_t operator()(std::string_view text) const;
};

/// The canonical bytes that the runtime has not had yet, and the new names of the identifiers met.
struct Canonical {
    std::string out;
    std::size_t handed = 0; ///< Of `out`.
    std::unordered_map<std::string, std::uint32_t, KeyedHash> identifiers;
};

/// Appends the bytes of `code` in UTF-8.
void appendUtf8(std::string& out, std::uint32_t code);

/// Appends the canonical form of the character `code`, which XML allows.
void writeCharacter(std::string& out, std::uint32_t code, char quote);

/// Appends `text` as the runtime reads it exactly, in a value quoted with `quote`.
void writeEscaped(std::string& out, std::string_view text, char quote);

/// Appends the new name of the identifier `name`, which takes the next one when it is new.
void writeRenamed(std::string& out, Canonical& canonical, std::string_view name);

} // namespace dbkro::detail
