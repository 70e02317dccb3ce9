// The recognition of a response's envelope, and what a message may cost.
//
// Before the runtime reads a byte of a response's envelope, a scan reads it as XML 1.0 does, refuses it
// unless it is well-formed, and writes its canonical form (canonical.hpp), which is all that the runtime
// reads: what is not XML, or what the runtime would read by rules of its own, never reaches it. A response
// may carry no document type declaration. Model texts are bytes, Latin-1 or UTF-8 as they came: the scan
// refuses the control characters that XML refuses, takes every byte above 127 as a character, and in a name
// as a letter. A response in UTF-16, which the runtime would read as bytes, is refused with its encoding.
//
// Where the runtime's work grows faster than the bytes that feed it, it is either done by linear code of the
// client's, or counted as the scan meets it, and the response refused once the work passes its budget,
// before the runtime does it:
// - the runtime keeps each attribute name that it meets in one list for the whole message, walks that list
//   twice for each start tag, and compares each attribute's name with the names of the list, byte by byte:
//   each tag costs the names met so far times the bytes of its attributes' names, each with one more, and 2.
//   The budget is 16 per byte received and 65,536. A name may have at most 1,000 bytes (maxName), as the
//   runtime keeps no more of a tag;
// - it looks a prefix up through the namespace declarations in scope, from the latest, about twice for each
//   start tag and twice for each of its attributes: each tag costs the declarations in scope times twice its
//   attributes and 2. The budget is 16 per byte received and 65,536;
// - it looks identifiers and references up in a table of 1,999 chains under a fixed hash: the canonical
//   writing renames them, and while a response is read the look-ups go through an index of the client's
//   (identifiers.cpp), in constant time each;
// - it resolves copies whose values wait for other copies in passes over all of them: the client makes the
//   copies itself once the envelope has been read, each value's after the copies into it, in time linear in
//   identifiers and copies but for a sort of the values (resolution.cpp); copies that wait for one another
//   in a cycle are refused;
// - references copy at most 4 bytes per byte received and a megabyte (unfoldingBudget);
// - the objects of a response take at most 4 bytes per byte received and a megabyte (mayAllocate);
// - the heads before the envelope may have 65,536 bytes in all (maxHead), which the runtime gets a line at a
//   time, each copied once.

#include <dbkro/soap/detail/gate.hpp>
#include <dbkro/soap/detail/refusals.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace dbkro::detail {
namespace {

/// How the scan sees a byte.
enum ByteClass : unsigned char {
    Plain,     ///< A character of text that is neither markup nor a name's.
    NameStart, ///< A letter, '_', ':' or any byte above 127.
    NamePart,  ///< A digit, '-' or '.'.
    Blank,     ///< XML's white space: space, tab, carriage return and line feed.
    Forbidden, ///< A control character that XML refuses.
    Less,
    Ampersand,
    Bracket, ///< ']'.
    Greater,
    Quote, ///< '"' or '\''.
};
constexpr auto byteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (unsigned c = 0; c < ' '; ++c)
        classes[c] = Forbidden;
    for (const unsigned char c : {' ', '\t', '\r', '\n'})
        classes[c] = Blank;
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        classes[c] = classes[c + 'a' - 'A'] = NameStart;
    for (unsigned c = 128; c < 256; ++c)
        classes[c] = NameStart;
    classes['_'] = classes[':'] = NameStart;
    for (unsigned c = '0'; c <= '9'; ++c)
        classes[c] = NamePart;
    classes['-'] = classes['.'] = NamePart;
    classes['<'] = Less;
    classes['&'] = Ampersand;
    classes[']'] = Bracket;
    classes['>'] = Greater;
    classes['"'] = classes['\''] = Quote;
    return classes;
}();

/// The bytes that end a run of plain text: markup, "]]>" and the control characters that XML refuses.
constexpr auto textStops = [] {
    std::array<bool, 256> stops{};
    for (unsigned c = 0; c < 256; ++c) {
        const ByteClass type = byteClasses[c];
        stops[c] =
            type == Forbidden || type == Less || type == Ampersand || type == Bracket || type == Greater;
    }
    return stops;
}();

ByteClass classOf(char c)
{
    return byteClasses[static_cast<unsigned char>(c)];
}

/// The bytes that end a run of an attribute's value: quotes, '<', '&' and the control characters.
constexpr auto valueStops = [] {
    std::array<bool, 256> stops{};
    for (unsigned c = 0; c < 256; ++c) {
        const ByteClass type = byteClasses[c];
        stops[c] = type == Forbidden || type == Less || type == Ampersand || type == Quote;
    }
    return stops;
}();

/// The bytes of a name, looked up at once: names are most of a response's markup.
constexpr auto nameBytes = [] {
    std::array<bool, 256> inName{};
    for (unsigned c = 0; c < 256; ++c)
        inName[c] = byteClasses[c] == NameStart || byteClasses[c] == NamePart;
    return inName;
}();

bool inName(char c)
{
    return nameBytes[static_cast<unsigned char>(c)];
}

/// Whether XML allows the character `code`.
bool isCharacter(std::uint32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

/// Whether `name` is an identifier or a reference to the runtime, whatever its prefix.
bool namesReference(std::string_view name)
{
    const std::string_view local = name.substr(name.rfind(':') + 1);
    return local == "id" || local == "ref" || local == "href";
}

/// Whether `encoding` names one of UTF-16, which the runtime reads as bytes.
bool isUtf16(std::string_view encoding)
{
    std::string upper;
    for (const char c : encoding)
        upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return upper.compare(0, 6, "UTF-16") == 0 || upper.compare(0, 3, "UCS") == 0 || upper == "UNICODE";
}

/// Whether `body`, what follows "<?xml" up to its "?>", is an XML declaration's, and into `encoding` the
/// encoding that it names.
bool isDeclaration(std::string_view body, std::string_view& encoding)
{
    std::size_t at = 0;
    const auto blanks = [&] {
        const std::size_t from = at;
        while (at < body.size() && isBlank(body[at]))
            ++at;
        return at != from;
    };
    // A blank, the name, '=' between blanks, and a quoted value that `valid` accepts.
    const auto pseudoAttribute = [&](std::string_view name, auto valid) {
        const std::size_t from = at;
        if (!blanks() || body.compare(at, name.size(), name) != 0) {
            at = from;
            return false;
        }
        at += name.size();
        blanks();
        if (at == body.size() || body[at++] != '=')
            return false;
        blanks();
        if (at == body.size() || classOf(body[at]) != Quote)
            return false;
        const std::size_t close = body.find(body[at], at + 1);
        if (close == std::string_view::npos || !valid(body.substr(at + 1, close - at - 1)))
            return false;
        at = close + 1;
        return true;
    };
    const auto isVersion = [](std::string_view value) {
        return value.size() > 2 && value.substr(0, 2) == "1." &&
               value.find_first_not_of("0123456789", 2) == std::string_view::npos;
    };
    const auto isEncoding = [&](std::string_view value) {
        encoding = value;
        const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        return !value.empty() && letter(value[0]) && std::all_of(value.begin(), value.end(), [&](char c) {
            return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        });
    };
    const auto isStandalone = [](std::string_view value) { return value == "yes" || value == "no"; };
    if (!pseudoAttribute("version", isVersion))
        return false;
    const std::size_t beforeEncoding = at;
    if (!pseudoAttribute("encoding", isEncoding) && at != beforeEncoding)
        return false;
    const std::size_t beforeStandalone = at;
    if (!pseudoAttribute("standalone", isStandalone) && at != beforeStandalone)
        return false;
    blanks();
    return at == body.size();
}

} // namespace

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isBlank(char c)
{
    return classOf(c) == Blank;
}

/// Scans the markup from `at` to `end` as XML 1.0 reads it, and writes its canonical form. Where the
/// canonical form is the bytes as they came, from `copied` on, nothing is written: only where it differs, the
/// bytes before are appended to the canonical bytes, then what stands in place of the bytes that differ, and
/// `copied` moves past these.
Markup::Refusal readMarkup(Markup& seen, const char*& at, const char* const end, const char*& copied)
{
    Names& kept = *seen.names;
    std::string& out = kept.canonical.out;
    const char* const from = at;
    // Where the markup being read began, when it began in these bytes: its '<' or its '&'.
    const char* markStart = from;
    // The bytes as they came up to `to`, and none from there to `past`.
    const auto flush = [&](const char* to, const char* past) {
        out.append(copied, static_cast<std::size_t>(to - copied));
        copied = past;
    };
    // Where the bytes given up to here stand in the canonical ones.
    const auto position = [&](const char* to) { return out.size() + static_cast<std::size_t>(to - copied); };
    // Ends a piece of markup that the runtime does not get as it came: `at` is past it.
    const auto endDropped = [&] {
        copied = at;
        seen.dropping = false;
    };
    const ULONG64 before = seen.scanned;
    const auto received = [&] { return before + static_cast<ULONG64>(at - from); };
    const auto malformed = [&](const char* why) {
        seen.why = why;
        return Markup::Malformed;
    };
    // Reads a name on from `at`; true once it has ended. A name too long stops it, with `at` on the byte
    // that passed the limit.
    const auto readName = [&] {
        const char* const begin = at;
        const std::size_t room = maxName + 1 - kept.name.size();
        const char* const stop = static_cast<std::size_t>(end - at) > room ? at + room : end;
        while (at != stop && inName(*at))
            ++at;
        kept.name.append(begin, static_cast<std::size_t>(at - begin));
        return at != end;
    };
    const auto nameTooLong = [&] { return kept.name.size() > maxName; };
    const auto endElement = [&] {
        seen.inScope -= kept.levels.back().second;
        kept.open.resize(kept.open.size() - kept.levels.back().first);
        kept.levels.pop_back();
        seen.state = kept.levels.empty() ? Markup::Done : Markup::Text;
    };
    // The runtime's work for the start tag just read, which the budgets must hold.
    const auto endStartTag = [&]() -> Markup::Refusal {
        kept.levels.back().second = seen.declarations;
        seen.inScope += seen.declarations;
        // Each name of the list met against each byte of each attribute's name, and the list walked twice.
        seen.nameWork += kept.attributesMet.size() * (2 + seen.attributeBytes);
        seen.namespaceWork += seen.inScope * (2 + 2 * ULONG64{seen.attributes});
        if (seen.nameWork > workBudget(received()))
            return Markup::AttributeNames;
        if (seen.namespaceWork > workBudget(received()))
            return Markup::Namespaces;
        return Markup::None;
    };
    const auto endAttributeName = [&]() -> Markup::Refusal {
        const std::string& name = kept.name;
        // Each name met keeps the number of the last tag that carried it.
        const auto [met, added] = kept.attributesMet.try_emplace(name, seen.tags);
        if (!added && met->second == seen.tags)
            return malformed(refusal::why::repeatedAttribute);
        met->second = seen.tags;
        if (name.compare(0, 5, "xmlns") == 0 && (name.size() == 5 || name[5] == ':'))
            ++seen.declarations;
        seen.identifier = namesReference(name);
        seen.attributeBytes += name.size() + 1;
        // What the tag costs already, before it ends: the runtime gets the pieces of a long tag as they come.
        if (seen.nameWork + kept.attributesMet.size() * seen.attributeBytes > workBudget(received()))
            return Markup::AttributeNames;
        if (seen.namespaceWork + (seen.inScope + seen.declarations) * 2 * ULONG64{seen.attributes} >
            workBudget(received()))
            return Markup::Namespaces;
        kept.attribute = name;
        return Markup::None;
    };
    // An identifier gets its new name, and so does a reference to one: a SOAP-ENC:ref names it as it is, an
    // href after a '#'. An href without it names an attachment.
    const auto endValue = [&] {
        if (seen.identifier) {
            // The value as it came is dropped from its opening quote on, and the closing quote kept.
            copied = at;
            seen.dropping = false;
            const std::string& value = kept.value;
            const std::string& name = kept.attribute;
            const bool href = name.size() >= 4 && name.compare(name.size() - 4, 4, "href") == 0 &&
                              (name.size() == 4 || name[name.size() - 5] == ':');
            if (value.empty() || (href && value[0] != '#')) {
                writeEscaped(out, value, seen.quote);
            } else if (href) {
                out += '#';
                writeRenamed(out, kept.canonical, std::string_view(value).substr(1));
            } else {
                writeRenamed(out, kept.canonical, value);
            }
            kept.value.clear();
            seen.identifier = false;
        }
    };
    // A reference to a character, whose ';' is at `at`: in an identifier's value, that character; elsewhere
    // its canonical form, which takes the place of the reference as it came when the two differ. Of one that
    // began before these bytes, only the end is here, which is never its canonical form.
    const auto character = [&](std::uint32_t code) {
        if (seen.resume == Markup::Value && seen.identifier) {
            appendUtf8(kept.value, code);
            return;
        }
        std::string& canonical = kept.reference;
        canonical.clear();
        writeCharacter(canonical, code, seen.resume == Markup::Value ? seen.quote : 0);
        const std::string_view spelled(markStart, static_cast<std::size_t>(at + 1 - markStart));
        if (spelled == canonical)
            return;
        flush(markStart, at + 1);
        out += canonical;
    };
    while (at != end) {
        switch (seen.state) {
        case Markup::Begin: {
            const auto lead = static_cast<unsigned char>(*at);
            if (lead == 0xEF) {
                seen.state = Markup::ByteOrderMark;
                seen.matched = 1;
                seen.dropping = true;
                flush(at, at);
                ++at;
            } else if (lead == 0xFE || lead == 0xFF || lead == 0) {
                seen.state = Markup::Utf16;
                seen.matched = lead;
                ++at;
            } else {
                seen.state = Markup::Text;
            }
            break;
        }
        case Markup::Utf16: {
            const auto next = static_cast<unsigned char>(*at);
            if (seen.matched == 0xFE && next == 0xFF)
                seen.setEncoding("UTF-16BE");
            else if (seen.matched == 0xFF && next == 0xFE)
                seen.setEncoding("UTF-16LE");
            else if (seen.matched == 0 && next == '<')
                seen.setEncoding("UTF-16BE");
            else
                return malformed(refusal::why::forbiddenCharacter);
            return Markup::Utf16Text;
        }
        case Markup::ByteOrderMark:
            if (static_cast<unsigned char>(*at) != (seen.matched == 1 ? 0xBB : 0xBF))
                return malformed(refusal::why::forbiddenCharacter);
            ++at;
            if (++seen.matched == 3) {
                seen.state = Markup::Text;
                endDropped();
            }
            break;
        case Markup::Text:
            if (kept.levels.empty()) {
                // Outside the envelope's element, only blanks, which the runtime need not see.
                while (at != end && isBlank(*at))
                    ++at;
                if (at == end)
                    break;
                if (*at != '<')
                    return malformed(refusal::why::textOutside);
                seen.state = Markup::Open;
                markStart = at;
                seen.tagStart = position(at);
                ++at;
                break;
            }
            // Runs of plain text are passed over whole: most of a response's bytes are in them.
            for (unsigned brackets = seen.brackets;; ++at) {
                const char* const run = at;
                while (at != end && !textStops[static_cast<unsigned char>(*at)])
                    ++at;
                if (at != run)
                    brackets = 0;
                seen.brackets = brackets;
                if (at == end)
                    break;
                const ByteClass type = classOf(*at);
                if (type == Bracket) {
                    brackets = std::min(brackets + 1, 2u);
                    continue;
                }
                if (type != Greater)
                    break;
                if (brackets == 2)
                    return malformed(refusal::why::sectionEndInText);
                brackets = 0;
            }
            if (at == end)
                break;
            seen.brackets = 0;
            markStart = at;
            seen.tagStart = position(at);
            if (*at == '<') {
                seen.state = Markup::Open;
            } else if (*at == '&') {
                seen.state = Markup::Reference;
                seen.resume = Markup::Text;
            } else {
                return malformed(refusal::why::forbiddenCharacter);
            }
            ++at;
            break;
        case Markup::Open: {
            const bool first = seen.first;
            seen.first = false;
            kept.name.clear();
            // A tag gets the '<' that was held back at the end of the bytes before; anything else drops it.
            const bool tag = *at == '/' || classOf(*at) == NameStart;
            if (seen.lessHeld && tag) {
                flush(at, at);
                out += '<';
                markStart = at;
                seen.tagStart = out.size() - 1;
            }
            seen.lessHeld = false;
            if (*at == '/') {
                if (kept.levels.empty())
                    return malformed(refusal::why::unmatchedEndTag);
                seen.state = Markup::EndName;
                ++at;
            } else if (*at == '!') {
                seen.state = Markup::Bang;
                flush(markStart, markStart);
                seen.dropping = true;
                ++at;
            } else if (*at == '?') {
                seen.state = Markup::Target;
                flush(markStart, markStart);
                seen.dropping = true;
                seen.declaration = first;
                ++at;
            } else if (classOf(*at) == NameStart) {
                seen.state = Markup::StartName;
            } else if (*at == 0 && first) {
                // "<" in UTF-16LE, without a byte order mark.
                seen.setEncoding("UTF-16LE");
                return Markup::Utf16Text;
            } else {
                return malformed(refusal::why::badName);
            }
            break;
        }
        case Markup::Bang:
            if (*at == '-') {
                seen.state = Markup::CommentOpen;
            } else if (*at == '[' && !kept.levels.empty()) {
                seen.state = Markup::SectionOpen;
                seen.matched = 0;
            } else if (*at == 'D') {
                return Markup::DocumentType;
            } else {
                return malformed(refusal::why::misplacedDeclaration);
            }
            ++at;
            break;
        case Markup::CommentOpen:
            if (*at != '-')
                return malformed(refusal::why::misplacedDeclaration);
            seen.state = Markup::Comment;
            ++at;
            break;
        case Markup::Comment:
        case Markup::CommentDash:
            for (; at != end; ++at) {
                if (classOf(*at) == Forbidden)
                    return malformed(refusal::why::forbiddenCharacter);
                if (*at != '-') {
                    seen.state = Markup::Comment;
                } else if (seen.state == Markup::Comment) {
                    seen.state = Markup::CommentDash;
                } else {
                    seen.state = Markup::CommentEnd;
                    ++at;
                    break;
                }
            }
            break;
        case Markup::CommentEnd:
            if (*at != '>')
                return malformed(refusal::why::doubleDashInComment);
            seen.state = Markup::Text;
            ++at;
            endDropped();
            break;
        case Markup::SectionOpen:
            if (*at != "CDATA["[seen.matched])
                return malformed(refusal::why::misplacedDeclaration);
            ++at;
            if (++seen.matched == 6) {
                seen.state = Markup::Section;
                seen.brackets = 0;
            }
            break;
        case Markup::Section:
            // Its text as text: the brackets that may end it are written once it is clear that they do not.
            for (; at != end; ++at) {
                const ByteClass type = classOf(*at);
                if (type == Forbidden)
                    return malformed(refusal::why::forbiddenCharacter);
                if (type == Bracket) {
                    if (seen.brackets == 2)
                        out += ']';
                    else
                        ++seen.brackets;
                    continue;
                }
                if (type == Greater && seen.brackets == 2) {
                    seen.state = Markup::Text;
                    seen.brackets = 0;
                    ++at;
                    endDropped();
                    break;
                }
                out.append(seen.brackets, ']');
                seen.brackets = 0;
                if (type == Less || type == Ampersand || type == Greater)
                    writeCharacter(out, static_cast<unsigned char>(*at), 0);
                else
                    out += *at;
            }
            break;
        case Markup::Target: {
            if (kept.name.empty() && classOf(*at) != NameStart)
                return malformed(refusal::why::badName);
            if (!readName())
                break;
            if (nameTooLong())
                return Markup::LongName;
            const std::string& name = kept.name;
            const bool reserved = name.size() == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' &&
                                  (name[2] | 0x20) == 'l';
            seen.declaration = seen.declaration && name == "xml";
            if (reserved && !seen.declaration)
                return Markup::Instructions;
            if (!isBlank(*at) && *at != '?')
                return malformed(refusal::why::badName);
            kept.declaration.clear();
            seen.state = Markup::Instruction;
            break;
        }
        case Markup::Instruction:
        case Markup::InstructionEnd:
            for (; at != end; ++at) {
                const ByteClass type = classOf(*at);
                if (seen.state == Markup::InstructionEnd && type == Greater) {
                    ++at;
                    std::string_view encoding;
                    if (seen.declaration && !isDeclaration(kept.declaration, encoding))
                        return malformed(refusal::why::badXmlDeclaration);
                    if (seen.declaration && isUtf16(encoding)) {
                        seen.setEncoding(encoding);
                        return Markup::Utf16Text;
                    }
                    seen.state = Markup::Text;
                    endDropped();
                    break;
                }
                if (type == Forbidden)
                    return malformed(refusal::why::forbiddenCharacter);
                if (seen.state == Markup::InstructionEnd && seen.declaration)
                    kept.declaration += '?';
                seen.state = *at == '?' ? Markup::InstructionEnd : Markup::Instruction;
                if (seen.declaration && seen.state == Markup::Instruction) {
                    if (kept.declaration.size() > 256)
                        return malformed(refusal::why::badXmlDeclaration);
                    kept.declaration += *at;
                }
            }
            break;
        case Markup::StartName: {
            if (!readName())
                break;
            if (nameTooLong())
                return Markup::LongName;
            seen.rootSeen = true;
            kept.open += kept.name;
            kept.levels.emplace_back(kept.name.size(), 0);
            ++seen.tags;
            seen.attributes = 0;
            seen.attributeBytes = 0;
            seen.declarations = 0;
            seen.spaced = false;
            seen.state = Markup::Tag;
            break;
        }
        case Markup::Tag:
            switch (classOf(*at)) {
            case Blank:
                seen.spaced = true;
                ++at;
                break;
            case Greater:
                if (const Markup::Refusal refusal = endStartTag(); refusal != Markup::None)
                    return refusal;
                seen.state = Markup::Text;
                ++at;
                break;
            case NameStart:
                if (!seen.spaced)
                    return malformed(refusal::why::unspacedAttributes);
                ++seen.attributes;
                kept.name.clear();
                seen.state = Markup::AttributeName;
                break;
            default:
                if (*at != '/')
                    return malformed(refusal::why::badName);
                seen.state = Markup::EmptyEnd;
                ++at;
            }
            break;
        case Markup::AttributeName:
            if (!readName())
                break;
            if (nameTooLong())
                return Markup::LongName;
            if (const Markup::Refusal refusal = endAttributeName(); refusal != Markup::None)
                return refusal;
            seen.state = Markup::Equals;
            break;
        case Markup::Equals:
            if (*at == '=')
                seen.state = Markup::ValueOpen;
            else if (!isBlank(*at))
                return malformed(refusal::why::attributeWithoutValue);
            ++at;
            break;
        case Markup::ValueOpen:
            if (classOf(*at) == Quote) {
                seen.quote = *at;
                seen.state = Markup::Value;
                // An identifier's value as it came is dropped, for its new name.
                if (seen.identifier) {
                    flush(at + 1, at + 1);
                    seen.dropping = true;
                }
            } else if (!isBlank(*at)) {
                return malformed(refusal::why::unquotedValue);
            }
            ++at;
            break;
        case Markup::Value: {
            const char* const run = at;
            while (at != end && !valueStops[static_cast<unsigned char>(*at)])
                ++at;
            if (seen.identifier)
                kept.value.append(run, static_cast<std::size_t>(at - run));
            if (at == end)
                break;
            if (*at == seen.quote) {
                endValue();
                seen.state = Markup::Tag;
                seen.spaced = false;
            } else if (classOf(*at) == Quote) {
                if (seen.identifier)
                    kept.value += *at;
            } else if (*at == '&') {
                seen.state = Markup::Reference;
                seen.resume = Markup::Value;
                markStart = at;
                seen.tagStart = position(at);
            } else if (*at == '<') {
                return malformed(refusal::why::lessInValue);
            } else {
                return malformed(refusal::why::forbiddenCharacter);
            }
            ++at;
            break;
        }
        case Markup::EmptyEnd:
            if (*at != '>')
                return malformed(refusal::why::badEmptyTag);
            if (const Markup::Refusal refusal = endStartTag(); refusal != Markup::None)
                return refusal;
            endElement();
            ++at;
            break;
        case Markup::EndName: {
            if (kept.name.empty() && classOf(*at) != NameStart)
                return malformed(refusal::why::badName);
            if (!readName())
                break;
            const std::string& name = kept.name;
            const std::size_t length = kept.levels.back().first;
            if (name.size() != length || !std::equal(name.begin(), name.end(), kept.open.end() - length))
                return malformed(refusal::why::unmatchedEndTag);
            seen.state = Markup::EndBlanks;
            break;
        }
        case Markup::EndBlanks:
            if (*at == '>') {
                endElement();
                ++at;
            } else if (isBlank(*at)) {
                ++at;
            } else {
                return malformed(refusal::why::unmatchedEndTag);
            }
            break;
        case Markup::Reference:
            kept.name.clear();
            if (*at == '#') {
                seen.state = Markup::CharacterOpen;
                ++at;
            } else if (classOf(*at) == NameStart) {
                seen.state = Markup::EntityName;
            } else {
                return malformed(refusal::why::bareAmpersand);
            }
            break;
        case Markup::EntityName: {
            // Without a document type declaration, only the five predefined entities exist.
            const char* const begin = at;
            while (at != end && inName(*at) && kept.name.size() + static_cast<std::size_t>(at - begin) < 5)
                ++at;
            kept.name.append(begin, static_cast<std::size_t>(at - begin));
            if (at == end)
                break;
            const std::string& name = kept.name;
            std::uint32_t code = 0;
            if (*at == ';')
                code = name == "lt"     ? '<'
                       : name == "gt"   ? '>'
                       : name == "amp"  ? '&'
                       : name == "quot" ? '"'
                       : name == "apos" ? '\''
                                        : 0;
            if (code == 0)
                return malformed(refusal::why::unknownEntity);
            character(code);
            seen.state = seen.resume;
            ++at;
            break;
        }
        case Markup::CharacterOpen:
            seen.codePoint = 0;
            seen.digits = 0;
            if (*at == 'x') {
                seen.state = Markup::Hexadecimal;
                ++at;
            } else {
                seen.state = Markup::Decimal;
            }
            break;
        case Markup::Decimal:
        case Markup::Hexadecimal: {
            const bool hexadecimal = seen.state == Markup::Hexadecimal;
            const int value = hexadecimal ? hexValue(*at) : *at >= '0' && *at <= '9' ? *at - '0' : -1;
            if (value >= 0) {
                seen.codePoint =
                    std::min<std::uint32_t>(seen.codePoint * (hexadecimal ? 16 : 10) + value, 0x110000);
                ++seen.digits;
                ++at;
                break;
            }
            if (*at != ';' || seen.digits == 0)
                return malformed(refusal::why::badCharacterReference);
            if (!isCharacter(seen.codePoint))
                return malformed(refusal::why::forbiddenReference);
            character(seen.codePoint);
            seen.state = seen.resume;
            ++at;
            break;
        }
        case Markup::Done:
            // What follows the envelope: the attachments that the head announced, or blanks.
            if (seen.attachments) {
                at = end;
                break;
            }
            while (at != end && isBlank(*at))
                ++at;
            if (at != end)
                return Markup::AfterEnvelope;
            break;
        }
    }
    seen.scanned = received();
    // What these bytes end within: a '<' that may still begin a comment is held back, a reference is
    // written once it has ended, and markup dropped is dropped.
    if (seen.dropping) {
        copied = end;
    } else if (seen.state == Markup::Open && !seen.lessHeld) {
        flush(markStart, end);
        seen.lessHeld = true;
    } else if (seen.state >= Markup::Reference && seen.state <= Markup::Hexadecimal && !seen.identifier) {
        flush(markStart, end);
    }
    return Markup::None;
}

/// Scans from `at` to `end` of a chunked body: the markup of its chunks' data, past their framing, whose
/// state is its own. A chunk's size is read as the runtime read it, from the first hexadecimal digit, past
/// anything else, at most 16 digits, the line ending at its next line feed, past an extension. A size of 0
/// ends the body.
Markup::Refusal readChunked(Markup& seen, const char*& at, const char* const end)
{
    constexpr unsigned maxDigits = 16;
    const auto endLine = [&] {
        seen.chunk = seen.chunkLeft == 0 ? Markup::Gap : Markup::Data;
        if (seen.chunkLeft == 0) {
            seen.ended = true;
            at = end;
        }
    };
    while (at != end) {
        switch (seen.chunk) {
        case Markup::Gap:
            // The line end after a chunk's data, and blanks: anything else is no framing.
            for (; at != end; ++at) {
                if (hexValue(*at) >= 0) {
                    seen.chunk = Markup::Digits;
                    seen.chunkDigits = 0;
                    seen.chunkLeft = 0;
                    break;
                }
                if (*at != '\r' && *at != '\n' && *at != ' ' && *at != '\t')
                    return Markup::Framing;
            }
            break;
        case Markup::Digits: {
            const char c = *at++;
            const int value = hexValue(c);
            if (c == '\n') {
                endLine();
            } else if (value >= 0) {
                // Leading zeros hold no digit of the size, however many they are.
                if (seen.chunkLeft == 0 && value == 0)
                    break;
                if (seen.chunkDigits == maxDigits)
                    return Markup::Framing;
                seen.chunkLeft = seen.chunkLeft << 4 | static_cast<unsigned>(value);
                ++seen.chunkDigits;
            } else if (c == ';' || c == '\r' || c == ' ' || c == '\t') {
                seen.chunk = Markup::Extension;
            } else {
                return Markup::Framing;
            }
            break;
        }
        case Markup::Extension:
            at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            if (!at) {
                at = end;
            } else {
                ++at;
                endLine();
            }
            break;
        case Markup::Data: {
            const auto available = static_cast<std::uint64_t>(end - at);
            const char* const dataEnd = available > seen.chunkLeft ? at + seen.chunkLeft : end;
            const char* const from = at;
            const char* copied = at;
            const Markup::Refusal refusal = readMarkup(seen, at, dataEnd, copied);
            // The framing is never the runtime's: each chunk's data is written apart.
            if (copied < at)
                seen.names->canonical.out.append(copied, static_cast<std::size_t>(at - copied));
            seen.chunkLeft -= static_cast<std::uint64_t>(at - from);
            if (refusal != Markup::None)
                return refusal;
            if (seen.chunkLeft == 0)
                seen.chunk = Markup::Gap;
            break;
        }
        }
    }
    return Markup::None;
}

} // namespace dbkro::detail
