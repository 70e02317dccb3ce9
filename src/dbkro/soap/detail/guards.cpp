// What a message may cost and what it may not lose: the limit on a response's length, the budget of the
// copies that references make, texts beyond Latin-1, stray text and requests that contain themselves.
//
// Before the runtime reads a byte of a response's envelope, a scan reads it as XML 1.0 does, and a response
// that is not well-formed XML is refused there: the runtime reads what is not XML by rules of its own, which
// no count could follow. A response may carry neither a document type declaration nor an instruction that
// holds a '<' or a '>', which the runtime would read otherwise. Model texts are bytes, Latin-1 or UTF-8 as
// they came: the scan refuses the control characters that XML refuses, takes every byte above 127 as a
// character, and in a name as a letter.
//
// Where the runtime's work grows faster than the bytes that feed it, the scan counts that work ahead of it,
// and refuses the response once the work passes its budget, before the runtime does it:
// - the runtime keeps each attribute name that it meets in one list for the whole message, and walks that
//   list twice for each start tag and once for each of its attributes: each tag costs the names met so far
//   times its attributes and 2. The budget is 16 per byte received and 65,536;
// - it looks a prefix up through the namespace declarations in scope, from the latest, about twice for each
//   start tag and twice for each of its attributes: each tag costs the declarations in scope times twice its
//   attributes and 2. The budget is 16 per byte received and 65,536;
// - an element may carry 64 attributes, whose names the runtime compares with one another;
// - a response may hold 32,768 identifiers and references, which the runtime keeps in a table of 1,999
//   chains;
// - references copy at most 4 bytes per byte received and a megabyte (unfoldingBudget);
// - the runtime resolves copies whose values wait for other copies in passes over all identifiers, each
//   looking through all copies for each value: the passes cost at most the square of the values that wait
//   times all identifiers and copies, which may be 16 per byte received and 4 million;
// - the objects of a response take at most 4 bytes per byte received and a megabyte (mayAllocate).

#include <dbkro/soap/detail/hooks.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dbkro::detail {
namespace {

// What soap_get returns for an end tag; the runtime's header does not name it.
constexpr soap_wchar endTag = -3;

/// The texts that the references of one response copied, the objects that reading it made, and the context
/// that received it.
struct Copies {
    const soap* context = nullptr;
    ULONG64 bytes = 0;
    bool refused = false;
    ULONG64 allocated = 0;
    bool tooMany = false;
};
thread_local Copies copies;

/// The runtime compares each attribute of an element with all those before it, so many of them on one
/// element cost time in the square of their number.
constexpr unsigned maxAttributes = 64;

/// The runtime keeps identifiers and the references that await them in a table of 1,999 chains, each of
/// which it looks up in: what each costs grows with their number. This many cost at most about as much per
/// byte as an honest list.
constexpr unsigned maxReferences = 32'768;

/// What the runtime's work may be per byte received, and at least, in the units of the opening comment.
constexpr ULONG64 workPerByte = 16;
constexpr ULONG64 leastWork = 1 << 16;

ULONG64 workBudget(ULONG64 received)
{
    return workPerByte * received + leastWork;
}

struct Names;

/// What the scan of a response's bytes has seen so far: where it is in XML's grammar, and the counts of the
/// runtime's work. The names it needs are in Names.
///
/// It reads only what the runtime reads as XML. What comes before the envelope, HTTP heads and the head of a
/// MIME part or a DIME record, the runtime reads before it opens the envelope, and the scan begins where it
/// does. A chunked body's framing, which the runtime reads between the bytes of the envelope, the scan reads
/// as the runtime does too. What follows the end of the envelope's element are attachments.
struct Markup {
    enum State {
        Begin,          ///< Before the envelope's first byte.
        ByteOrderMark,  ///< In its UTF-8 byte order mark.
        Text,           ///< In an element's text, or between the envelope's markup and the elements.
        Open,           ///< After "<".
        Bang,           ///< After "<!".
        CommentOpen,    ///< After "<!-".
        Comment,        ///< In a comment.
        CommentDash,    ///< After a '-' in it.
        CommentEnd,     ///< After "--", which only '>' may follow.
        SectionOpen,    ///< In "[CDATA[".
        Section,        ///< In a section of text, before its "]]>".
        Target,         ///< In the name of a processing instruction.
        Instruction,    ///< In what follows it.
        InstructionEnd, ///< After a '?' there.
        StartName,      ///< In the name of a start tag.
        Tag,            ///< Between its attributes.
        AttributeName,
        Equals,        ///< Before an attribute's '='.
        ValueOpen,     ///< Before its opening quote.
        Value,         ///< In its quoted value.
        EmptyEnd,      ///< After the '/' of an empty element's tag.
        EndName,       ///< In the name of an end tag.
        EndBlanks,     ///< Before its '>'.
        Reference,     ///< After a '&'.
        EntityName,    ///< In the name of an entity.
        CharacterOpen, ///< After "&#".
        Decimal,
        Hexadecimal,
        Done, ///< The envelope's element has ended: what follows are attachments.
    };
    /// Where the runtime is in the bytes that come before the envelope.
    enum Phase {
        Start,  ///< Before the first character that is not blank.
        Head,   ///< In heads that the runtime reads by lines.
        Binary, ///< Where it may not read by lines: a DIME record's head, and a message that begins with '-'.
        Envelope, ///< The runtime reads markup.
    };
    /// Where the runtime is in a chunked body's framing.
    enum Chunk {
        Gap,       ///< Before the digits of a chunk's size, past anything else.
        Digits,    ///< In them.
        Extension, ///< After them, until the end of the line.
        Data,
    };
    enum Refusal {
        None,
        Malformed,
        DocumentType,
        Instructions,
        Attributes,
        References,
        AttributeNames,
        Namespaces,
        Records,
        Memory,
    };
    const soap* context = nullptr;
    decltype(soap::frecv) receive = nullptr;
    /// The thread's, held here: the compiler looks a variable of the thread up again at each of its uses.
    Names* names = nullptr;
    State state = Begin;
    State resume = Text; ///< Where a reference ends: Text or Value.
    Phase phase = Start;
    bool chunked = false;
    Chunk chunk = Gap;
    unsigned digits = 0;
    std::uint64_t chunkLeft = 0; ///< Of the chunk's data, or its size while its digits are read.
    bool holding = false;        ///< Whether Held has bytes of this response that the runtime has not had.
    char quote = 0;
    unsigned matched = 0;        ///< Of the byte order mark, or of "CDATA[".
    unsigned brackets = 0;       ///< The ']' just before, at most 2.
    std::uint32_t codePoint = 0; ///< Of a character reference, 0x110000 once beyond Unicode.
    bool first = true;           ///< Whether the envelope's markup begins here: only there may "<?xml" stand.
    bool declaration = false;    ///< Whether the instruction being read is the XML declaration.
    bool spaced = false;         ///< Whether blanks came since the last attribute's value.
    unsigned attributes = 0;     ///< Of the start tag being read.
    unsigned declarations = 0;   ///< Of namespaces, in it.
    unsigned references = 0;
    ULONG64 scanned = 0; ///< Bytes of the envelope.
    ULONG64 inScope = 0; ///< Namespace declarations.
    ULONG64 nameWork = 0;
    ULONG64 namespaceWork = 0;
    const char* why = nullptr; ///< What made a Malformed response malformed.
    /// The limit that the scan passed in bytes that it has not handed over yet.
    Refusal pending = None;
    Refusal refused = None;
};
thread_local Markup markup;

/// The names that the scan holds for a response, which Markup is too often copied to hold.
struct Names {
    std::string name; ///< The one being read.
    /// The names of the open elements one after another, and the length of each and the namespaces it
    /// declares.
    std::string open;
    std::vector<std::pair<std::size_t, unsigned>> levels;
    std::vector<std::string> attributes;           ///< Of the start tag being read.
    std::unordered_set<std::string> attributesMet; ///< As the runtime keeps them.
    std::string declaration;                       ///< What the XML declaration holds after "xml".
};
thread_local Names names;

/// The bytes that came from the peer and that the runtime has not had yet: from where the scan passed a
/// limit, while Markup::pending says so, or beyond the line or the byte that the runtime gets before the
/// envelope.
struct Held {
    char bytes[sizeof(soap::buf)];
    std::size_t begin = 0;
    std::size_t end = 0;
};
thread_local Held held;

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

bool isBlank(char c)
{
    return classOf(c) == Blank;
}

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

/// Whether `body`, what follows "<?xml" up to its "?>", is an XML declaration's.
bool isDeclaration(std::string_view body)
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
    const auto isEncoding = [](std::string_view value) {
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

/// Scans the markup from `at` to `end` as XML 1.0 reads it. Stops where the response is not well-formed or
/// passes a limit, and says which.
Markup::Refusal readMarkup(Markup& seen, const char*& at, const char* const end)
{
    Names& kept = *seen.names;
    const char* const from = at;
    const ULONG64 before = seen.scanned;
    const auto received = [&] { return before + static_cast<ULONG64>(at - from); };
    const auto malformed = [&](const char* why) {
        seen.why = why;
        return Markup::Malformed;
    };
    // Reads a name on from `at`; true once it has ended.
    const auto readName = [&] {
        const char* const begin = at;
        while (at != end && inName(*at))
            ++at;
        kept.name.append(begin, static_cast<std::size_t>(at - begin));
        return at != end;
    };
    // The name that begins at `at` when it also ends before `end`, read past; empty, and nothing read,
    // otherwise, or when part of it came before.
    const auto wholeName = [&] {
        if (!kept.name.empty())
            return std::string_view();
        const char* last = at;
        while (last != end && inName(*last))
            ++last;
        if (last == end)
            return std::string_view();
        const std::string_view name(at, static_cast<std::size_t>(last - at));
        at = last;
        return name;
    };
    const auto endElement = [&] {
        seen.inScope -= kept.levels.back().second;
        kept.open.resize(kept.open.size() - kept.levels.back().first);
        kept.levels.pop_back();
        seen.state = kept.levels.empty() ? Markup::Done : Markup::Text;
        if (seen.state == Markup::Done)
            at = end;
    };
    // The runtime's work for the start tag just read, which the budgets must hold.
    const auto endStartTag = [&]() -> Markup::Refusal {
        kept.levels.back().second = seen.declarations;
        seen.inScope += seen.declarations;
        seen.nameWork += kept.attributesMet.size() * (2 + seen.attributes);
        seen.namespaceWork += seen.inScope * (2 + 2 * ULONG64{seen.attributes});
        if (seen.nameWork > workBudget(received()))
            return Markup::AttributeNames;
        if (seen.namespaceWork > workBudget(received()))
            return Markup::Namespaces;
        return Markup::None;
    };
    const auto endAttributeName = [&]() -> Markup::Refusal {
        const std::string& name = kept.name;
        if (namesReference(name) && ++seen.references > maxReferences)
            return Markup::References;
        if (std::find(kept.attributes.begin(), kept.attributes.end(), name) != kept.attributes.end())
            return malformed("un attribut y vient deux fois dans un \351l\351ment");
        if (name.compare(0, 5, "xmlns") == 0 && (name.size() == 5 || name[5] == ':'))
            ++seen.declarations;
        kept.attributesMet.insert(name);
        kept.attributes.push_back(name);
        return Markup::None;
    };
    const auto endReference = [&] { seen.state = seen.resume; };
    while (at != end) {
        switch (seen.state) {
        case Markup::Begin:
            if (static_cast<unsigned char>(*at) == 0xEF) {
                seen.state = Markup::ByteOrderMark;
                seen.matched = 1;
                ++at;
            } else {
                seen.state = Markup::Text;
            }
            break;
        case Markup::ByteOrderMark:
            if (static_cast<unsigned char>(*at) != (seen.matched == 1 ? 0xBB : 0xBF))
                return malformed("un caract\350re que XML ne permet pas");
            ++at;
            if (++seen.matched == 3)
                seen.state = Markup::Text;
            break;
        case Markup::Text:
            if (kept.levels.empty()) {
                // Outside the envelope's element, only blanks.
                while (at != end && isBlank(*at))
                    ++at;
                if (at == end)
                    break;
                if (*at != '<')
                    return malformed("du texte hors de l'\351l\351ment de l'enveloppe");
                seen.state = Markup::Open;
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
                    return malformed("\"]]>\" dans un texte");
                brackets = 0;
            }
            if (at == end)
                break;
            seen.brackets = 0;
            if (*at == '<') {
                seen.state = Markup::Open;
            } else if (*at == '&') {
                seen.state = Markup::Reference;
                seen.resume = Markup::Text;
            } else {
                return malformed("un caract\350re que XML ne permet pas");
            }
            ++at;
            break;
        case Markup::Open: {
            const bool first = seen.first;
            seen.first = false;
            kept.name.clear();
            if (*at == '/') {
                if (kept.levels.empty())
                    return malformed("une balise de fin qui ne ferme pas l'\351l\351ment ouvert");
                seen.state = Markup::EndName;
                ++at;
            } else if (*at == '!') {
                seen.state = Markup::Bang;
                ++at;
            } else if (*at == '?') {
                seen.state = Markup::Target;
                seen.declaration = first;
                ++at;
            } else if (classOf(*at) == NameStart) {
                seen.state = Markup::StartName;
            } else {
                return malformed("un nom qui n'est pas un nom XML");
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
                return malformed("une d\351claration que XML ne permet pas l\340");
            }
            ++at;
            break;
        case Markup::CommentOpen:
            if (*at != '-')
                return malformed("une d\351claration que XML ne permet pas l\340");
            seen.state = Markup::Comment;
            ++at;
            break;
        case Markup::Comment:
        case Markup::CommentDash:
            for (; at != end; ++at) {
                if (classOf(*at) == Forbidden)
                    return malformed("un caract\350re que XML ne permet pas");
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
                return malformed("\"--\" dans un commentaire");
            seen.state = Markup::Text;
            ++at;
            break;
        case Markup::SectionOpen:
            if (*at != "CDATA["[seen.matched])
                return malformed("une d\351claration que XML ne permet pas l\340");
            ++at;
            if (++seen.matched == 6) {
                seen.state = Markup::Section;
                seen.brackets = 0;
            }
            break;
        case Markup::Section:
            for (; at != end; ++at) {
                const ByteClass type = classOf(*at);
                if (type == Forbidden)
                    return malformed("un caract\350re que XML ne permet pas");
                if (type == Bracket) {
                    seen.brackets = std::min(seen.brackets + 1, 2u);
                } else if (type == Greater && seen.brackets == 2) {
                    seen.state = Markup::Text;
                    seen.brackets = 0;
                    ++at;
                    break;
                } else {
                    seen.brackets = 0;
                }
            }
            break;
        case Markup::Target: {
            if (kept.name.empty() && classOf(*at) != NameStart)
                return malformed("un nom qui n'est pas un nom XML");
            if (!readName())
                break;
            const std::string& name = kept.name;
            const bool reserved = name.size() == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' &&
                                  (name[2] | 0x20) == 'l';
            seen.declaration = seen.declaration && name == "xml";
            if (reserved && !seen.declaration)
                return Markup::Instructions;
            if (!isBlank(*at) && *at != '?')
                return malformed("un nom qui n'est pas un nom XML");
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
                    if (seen.declaration && !isDeclaration(kept.declaration))
                        return malformed("une d\351claration XML mal form\351e");
                    seen.state = Markup::Text;
                    break;
                }
                // The runtime reads an instruction up to its first '?', and then up to the '>' that closes
                // its "<", past any "<" ... ">" between.
                if (type == Less || type == Greater)
                    return Markup::Instructions;
                if (type == Forbidden)
                    return malformed("un caract\350re que XML ne permet pas");
                if (seen.state == Markup::InstructionEnd && seen.declaration)
                    kept.declaration += '?';
                seen.state = *at == '?' ? Markup::InstructionEnd : Markup::Instruction;
                if (seen.declaration && seen.state == Markup::Instruction) {
                    if (kept.declaration.size() > 256)
                        return malformed("une d\351claration XML mal form\351e");
                    kept.declaration += *at;
                }
            }
            break;
        case Markup::StartName: {
            // A name that ends in these bytes goes straight to the open names; one cut short by their end
            // is gathered in `name` first.
            const std::string_view whole = wholeName();
            if (whole.empty() && !readName())
                break;
            kept.open += whole.empty() ? std::string_view(kept.name) : whole;
            kept.levels.emplace_back(whole.empty() ? kept.name.size() : whole.size(), 0);
            kept.attributes.clear();
            seen.attributes = 0;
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
                    return malformed("des attributs sans blanc entre eux");
                if (++seen.attributes > maxAttributes)
                    return Markup::Attributes;
                kept.name.clear();
                seen.state = Markup::AttributeName;
                break;
            default:
                if (*at != '/')
                    return malformed("un nom qui n'est pas un nom XML");
                seen.state = Markup::EmptyEnd;
                ++at;
            }
            break;
        case Markup::AttributeName:
            if (!readName())
                break;
            if (const Markup::Refusal refusal = endAttributeName(); refusal != Markup::None)
                return refusal;
            seen.state = Markup::Equals;
            break;
        case Markup::Equals:
            if (*at == '=')
                seen.state = Markup::ValueOpen;
            else if (!isBlank(*at))
                return malformed("un attribut sans valeur");
            ++at;
            break;
        case Markup::ValueOpen:
            if (classOf(*at) == Quote) {
                seen.quote = *at;
                seen.state = Markup::Value;
            } else if (!isBlank(*at)) {
                return malformed("une valeur d'attribut sans guillemets");
            }
            ++at;
            break;
        case Markup::Value:
            for (; at != end; ++at) {
                const ByteClass type = classOf(*at);
                if (type == Quote && *at == seen.quote) {
                    seen.state = Markup::Tag;
                    seen.spaced = false;
                    ++at;
                    break;
                }
                if (type == Less)
                    return malformed("un '<' dans la valeur d'un attribut");
                if (type == Forbidden)
                    return malformed("un caract\350re que XML ne permet pas");
                if (type == Ampersand) {
                    seen.state = Markup::Reference;
                    seen.resume = Markup::Value;
                    ++at;
                    break;
                }
            }
            break;
        case Markup::EmptyEnd:
            if (*at != '>')
                return malformed("un '/' qui ne ferme pas la balise");
            if (const Markup::Refusal refusal = endStartTag(); refusal != Markup::None)
                return refusal;
            endElement();
            ++at;
            break;
        case Markup::EndName: {
            if (kept.name.empty() && classOf(*at) != NameStart)
                return malformed("un nom qui n'est pas un nom XML");
            std::string_view name = wholeName();
            if (name.empty()) {
                if (!readName())
                    break;
                name = kept.name;
            }
            const std::size_t length = kept.levels.back().first;
            if (name.size() != length || !std::equal(name.begin(), name.end(), kept.open.end() - length))
                return malformed("une balise de fin qui ne ferme pas l'\351l\351ment ouvert");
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
                return malformed("une balise de fin qui ne ferme pas l'\351l\351ment ouvert");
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
                return malformed("un '&' qui n'ouvre aucune r\351f\351rence");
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
            if (*at != ';' ||
                (name != "lt" && name != "gt" && name != "amp" && name != "quot" && name != "apos"))
                return malformed("une r\351f\351rence \340 une entit\351 qui n'existe pas");
            endReference();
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
                // The runtime reads at most 7 characters after the '&', the ';' among them, and what follows
                // as text.
                if (2 + hexadecimal + seen.digits > 6)
                    return malformed("une r\351f\351rence de caract\350re trop longue");
                seen.codePoint =
                    std::min<std::uint32_t>(seen.codePoint * (hexadecimal ? 16 : 10) + value, 0x110000);
                ++seen.digits;
                ++at;
                break;
            }
            if (*at != ';' || seen.digits == 0)
                return malformed("une r\351f\351rence de caract\350re mal form\351e");
            if (!isCharacter(seen.codePoint))
                return malformed("une r\351f\351rence \340 un caract\350re que XML ne permet pas");
            endReference();
            ++at;
            break;
        }
        case Markup::Done:
            at = end;
            break;
        }
    }
    seen.scanned = received();
    return Markup::None;
}

/// Scans from `at` to `end` of a chunked body, which the runtime read in one piece: the markup of its chunks'
/// data, past their framing. The runtime reads a chunk's size from the first hexadecimal digit, past anything
/// else, takes at most 16 digits, and ends the line at its next line feed, past an extension. After a size
/// of 0 it drops the rest of the piece, and would read what follows as chunks again.
Markup::Refusal readChunked(Markup& seen, const char*& at, const char* const end)
{
    constexpr unsigned maxDigits = 16;
    const auto endLine = [&] {
        seen.chunk = seen.chunkLeft == 0 ? Markup::Gap : Markup::Data;
        if (seen.chunkLeft == 0)
            at = end;
    };
    while (at != end) {
        switch (seen.chunk) {
        case Markup::Gap:
            for (; at != end; ++at) {
                if (hexValue(*at) >= 0) {
                    seen.chunk = Markup::Digits;
                    seen.digits = 0;
                    seen.chunkLeft = 0;
                    break;
                }
            }
            break;
        case Markup::Digits: {
            const char c = *at++;
            if (c == '\n') {
                endLine();
            } else if (hexValue(c) >= 0 && seen.digits < maxDigits) {
                seen.chunkLeft = seen.chunkLeft << 4 | static_cast<unsigned>(hexValue(c));
                ++seen.digits;
            } else {
                seen.chunk = Markup::Extension;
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
            const Markup::Refusal refusal = readMarkup(seen, at, dataEnd);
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

/// Where the runtime begins to read the envelope, having read all that it got before.
Markup::Refusal beginEnvelope(const soap* context, Markup& seen)
{
    seen.phase = Markup::Envelope;
    // A DIME message whose envelope comes in several records has the head of each record among its bytes.
    if ((context->mode & SOAP_ENC_DIME) && (context->dime.flags & SOAP_DIME_CF))
        return Markup::Records;
    seen.chunked = (context->mode & SOAP_IO) == SOAP_IO_CHUNK;
    seen.chunkLeft = context->chunksize;
    seen.chunk = seen.chunkLeft != 0 ? Markup::Data : Markup::Gap;
    return Markup::None;
}

/// The markup of `at` to `end`, which may not throw.
Markup::Refusal scan(Markup& seen, const char*& at, const char* const end)
{
    try {
        return seen.chunked ? readChunked(seen, at, end) : readMarkup(seen, at, end);
    } catch (const std::bad_alloc&) {
        return Markup::Memory;
    }
}

/// The bytes that arrive, through the scan that reads the envelope as XML and counts the runtime's work.
/// Where the scan refuses the response, the runtime gets the bytes before only: the response is refused when
/// it asks for more.
std::size_t receiveCounted(soap* context, char* bytes, std::size_t size)
{
    if (markup.refused != Markup::None)
        return 0;
    if (markup.pending != Markup::None) {
        markup.refused = markup.pending;
        markup.pending = Markup::None;
        markup.holding = false;
        return 0;
    }
    // Worked on in locals: the compiler must assume that a store through `bytes` may change the global.
    Markup seen = markup;
    const auto refuse = [&](Markup::Refusal refusal) {
        seen.refused = refusal;
        seen.holding = false;
        markup = seen;
        return 0;
    };
    if (seen.phase != Markup::Envelope && seen.phase != Markup::Start && context->part != SOAP_BEGIN_RECV) {
        if (const Markup::Refusal refusal = beginEnvelope(context, seen); refusal != Markup::None)
            return refuse(refusal);
    }
    const bool fromHeld = seen.holding;
    std::size_t count = 0;
    if (fromHeld) {
        count = std::min(size, held.end - held.begin);
        std::memcpy(bytes, held.bytes + held.begin, count);
        held.begin += count;
        seen.holding = held.begin != held.end;
    } else {
        count = seen.receive(context, bytes, size);
    }
    // The bytes from `handed` on come again with the next read.
    const auto handOver = [&](std::size_t handed) {
        if (handed == count)
            return count;
        if (fromHeld) {
            held.begin -= count - handed;
        } else {
            held.begin = 0;
            held.end = count - handed;
            std::memcpy(held.bytes, bytes + handed, held.end);
        }
        seen.holding = true;
        return handed;
    };
    const char* at = bytes;
    const char* const end = bytes + count;
    if (at == end && seen.phase == Markup::Envelope && seen.scanned != 0 && seen.state != Markup::Done) {
        seen.why = "elle s'arr\352te avant la fin de son enveloppe";
        return refuse(Markup::Malformed);
    }
    if (seen.state == Markup::Done || at == end) {
        markup = seen;
        return count;
    }
    if (seen.phase == Markup::Start) {
        while (at != end && isBlank(*at))
            ++at;
        // As the runtime does: a letter begins an HTTP head, a '-' may begin a MIME message, and anything
        // else begins the envelope, a byte order mark among them.
        if (at != end) {
            const bool letter = (*at >= 'A' && *at <= 'Z') || (*at >= 'a' && *at <= 'z');
            seen.phase = letter ? Markup::Head : *at == '-' ? Markup::Binary : Markup::Envelope;
        }
    }
    if (seen.phase == Markup::Start || seen.phase == Markup::Head || seen.phase == Markup::Binary) {
        // The runtime gets a line at a time, and a byte at a time of what it may not read by lines, so that
        // when it asks for more, it has read all that it got. It reads the heads of HTTP and MIME by lines.
        std::size_t handed = count;
        if (seen.phase == Markup::Binary || (context->mode & SOAP_ENC_DIME))
            handed = static_cast<std::size_t>(at - bytes) + 1;
        else if (const void* line = std::memchr(at, '\n', static_cast<std::size_t>(end - at)))
            handed = static_cast<std::size_t>(static_cast<const char*>(line) - bytes) + 1;
        handed = std::min(handed, count);
        handed = handOver(handed);
        markup = seen;
        return handed;
    }
    const Markup::Refusal refusal = scan(seen, at, end);
    if (refusal == Markup::None) {
        markup = seen;
        return count;
    }
    // Hands over the bytes before `at` only, unless there are none.
    if (at == bytes)
        return refuse(refusal);
    seen.pending = refusal;
    const std::size_t handed = handOver(static_cast<std::size_t>(at - bytes));
    markup = seen;
    return handed;
}

/// Charges `bytes` to the response that `context` is reading; false once they pass its budget.
bool charge(const soap* context, ULONG64 bytes)
{
    if (copies.context != context)
        return true;
    copies.bytes += bytes;
    copies.refused = copies.refused || copies.bytes > unfoldingBudget(context->count);
    return !copies.refused;
}

ULONG64 textSize(int type, const void* value)
{
    switch (type) {
    case SOAP_TYPE_std__string:
        return static_cast<const std::string*>(value)->size();
    case SOAP_TYPE_xsd__string:
        return static_cast<const xsd__string*>(value)->__item.size();
    case SOAP_TYPE_ns1__ArrayOfString: {
        ULONG64 size = 0;
        for (const std::string& item : static_cast<const ns1__ArrayOfString*>(value)->items)
            size += item.size() + sizeof item;
        return size;
    }
    case SOAP_TYPE_ns1__ArrayOfDouble:
        return static_cast<const ns1__ArrayOfDouble*>(value)->items.size() * sizeof(double);
    case SOAP_TYPE_ns1__ArrayOfUnsignedInt:
        return static_cast<const ns1__ArrayOfUnsignedInt*>(value)->items.size() * sizeof(unsigned);
    default:
        return 0;
    }
}

/// Rewrites UTF-8 in place as Latin-1, with "?" for what Latin-1 lacks.
void toLatin1(char* text)
{
    auto* in = reinterpret_cast<unsigned char*>(text);
    auto* out = in;
    while (*in) {
        const unsigned char lead = *in;
        std::size_t length = 1;
        if (lead >= 0xC0)
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        for (std::size_t i = 1; i < length; ++i)
            if ((in[i] & 0xC0) != 0x80)
                length = i; // Not UTF-8 after all: the bytes pass as they are.
        if (length == 2 && lead < 0xC4)
            *out++ = static_cast<unsigned char>((lead & 0x1F) << 6 | (in[1] & 0x3F));
        else if (length == 1)
            *out++ = lead;
        else
            *out++ = '?';
        in += length;
    }
    *out = '\0';
}

/// Whether a value that references copy from may itself still be waiting for a copy: then the order of the
/// copies matters, and only the runtime's own resolution keeps it.
bool copiesDependOnOneAnother(const std::vector<soap_ilist*>& entries)
{
    std::vector<const char*> targets;
    for (const soap_ilist* entry : entries) {
        for (void* const* slot = static_cast<void* const*>(entry->copy); slot;
             slot = static_cast<void* const*>(*slot))
            targets.push_back(reinterpret_cast<const char*>(slot));
        for (const soap_flist* forward = entry->flist; forward; forward = forward->next)
            targets.push_back(static_cast<const char*>(forward->ptr));
    }
    std::sort(targets.begin(), targets.end());
    return std::any_of(entries.begin(), entries.end(), [&](const soap_ilist* entry) {
        const char* begin = static_cast<const char*>(entry->ptr);
        const auto first = std::lower_bound(targets.begin(), targets.end(), begin);
        return begin && first != targets.end() && *first < begin + entry->size;
    });
}

/// What the runtime's resolution of copies that depend on one another costs at most: it makes them in passes
/// over all identifiers, at most one more than the values that wait, and in each pass looks, for each value
/// that still waits, through all identifiers and the copies that wait for them.
ULONG64 resolutionWork(const std::vector<soap_ilist*>& entries)
{
    ULONG64 waiting = 0;
    ULONG64 links = 0;
    for (const soap_ilist* entry : entries) {
        waiting += entry->copy || entry->flist;
        for (void* const* slot = static_cast<void* const*>(entry->copy); slot;
             slot = static_cast<void* const*>(*slot))
            ++links;
        for (const soap_flist* forward = entry->flist; forward; forward = forward->next)
            ++links;
    }
    return (waiting + 1) * (entries.size() + waiting * (entries.size() + links));
}

ULONG64 resolutionBudget(ULONG64 received)
{
    constexpr ULONG64 leastResolution = 1 << 22;
    return workPerByte * received + leastResolution;
}

/// A value's copies, which the runtime makes after it has set every pointer.
struct Waiting {
    soap_ilist* entry;
    void* copy;
    soap_flist* values; ///< Of level 0, in their order.
};

/// soap_end_recv. Its resolution of references looks, for each identifier that a copy waits for, through
/// the whole table for a copy into that identifier's value, which costs the square of their number. When no
/// copy lands in any value, the copies are made here instead, in the runtime's order, after the runtime has
/// set every pointer.
int endWithReferences(soap* context)
{
    constexpr std::size_t few = 64;
    std::vector<soap_ilist*> entries;
    for (soap_ilist* bucket : context->iht) {
        for (soap_ilist* entry = bucket; entry; entry = entry->next)
            entries.push_back(entry);
    }
    const auto neverCame = [](const soap_ilist* entry) { return !entry->ptr && *entry->id == '#'; };
    // The runtime refuses an identifier that never came before it copies anything.
    if (entries.size() <= few || std::any_of(entries.begin(), entries.end(), neverCame))
        return soap_end_recv(context);
    if (copiesDependOnOneAnother(entries)) {
        if (resolutionWork(entries) > resolutionBudget(context->count))
            return soap_receiver_fault(
                context,
                "r\351ponse refus\351e : ses r\351f\351rences copient des valeurs qui en "
                "attendent d'autres, plus que sa taille ne permet",
                nullptr);
        return soap_end_recv(context);
    }

    std::vector<Waiting> waiting;
    for (soap_ilist* entry : entries) {
        if (!entry->ptr)
            continue; // Its identifier never came: the runtime refuses it.
        Waiting values{entry, entry->copy, nullptr};
        soap_flist** kept = &entry->flist;
        soap_flist** taken = &values.values;
        while (soap_flist* item = *kept) {
            if (item->level == 0) {
                *kept = item->next;
                *taken = item;
                taken = &item->next;
                *taken = nullptr;
            } else {
                kept = &item->next;
            }
        }
        entry->copy = nullptr;
        if (values.copy || values.values)
            waiting.push_back(values);
    }
    // Sets the pointers, and refuses an identifier that never came.
    const int error = soap_resolve(context);
    for (const Waiting& values : waiting) {
        soap_ilist* entry = values.entry;
        if (error) {
            // Left for the runtime to free.
            entry->copy = values.copy;
            soap_flist** last = &entry->flist;
            while (*last)
                last = &(*last)->next;
            *last = values.values;
            continue;
        }
        for (void* slot = values.copy; slot;) {
            void* const next = *static_cast<void**>(slot);
            std::memcpy(slot, entry->ptr, entry->size);
            slot = next;
        }
        for (soap_flist* item = values.values; item;) {
            if (item->finsert)
                item->finsert(context, entry->type, item->type, item->ptr, item->index, entry->ptr,
                              &entry->smart);
            else
                std::memcpy(item->ptr, entry->ptr, entry->size);
            soap_flist* const next = item->next;
            std::free(item);
            item = next;
        }
    }
    return error ? error : soap_end_recv(context);
}

/// The limit in force for the response that `context` reads.
struct Limit {
    const soap* context = nullptr;
    Awaited awaited = Awaited::Message;
};
thread_local Limit limit;

/// What each context received through before its first call, which a copy of it lacks. Made as the library
/// loads, so that a call needs no memory to find them but for a context that it has not seen.
std::unordered_map<const soap*, decltype(soap::frecv)> receivers;
std::mutex receiversMutex;
const auto plainReceive = [] {
    const soap plain;
    return plain.frecv;
}();

} // namespace

const char* lengthSetting(Awaited awaited)
{
    return awaited == Awaited::Chunk ? "DBKRO_MAX_CHUNK" : "DBKRO_MAX_RESPONSE";
}

bool readDecimal(const char* text, ULONG64& number)
{
    // Digits only: strtoull would also take a sign, blanks and a number in hexadecimal, and turn "-5" into
    // a number that is no limit at all.
    if (!*text)
        return false;
    ULONG64 read = 0;
    for (const char* digit = text; *digit; ++digit) {
        const unsigned value = static_cast<unsigned char>(*digit) - '0';
        if (value > 9 || read > (~ULONG64{0} - value) / 10)
            return false;
        read = read * 10 + value;
    }
    number = read;
    return true;
}

bool maxResponseLength(Awaited awaited, ULONG64& length)
{
    const char* setting = std::getenv(lengthSetting(awaited));
    if (!setting || !*setting) {
        length = awaited == Awaited::Chunk ? DBKRO_DEFAULT_MAX_CHUNK : DBKRO_DEFAULT_MAX_RESPONSE;
        return true;
    }
    return readDecimal(setting, length);
}

int limitResponse(soap* context, Awaited awaited)
{
    copies = Copies{};
    limit = Limit{};
    ULONG64 length = 0;
    if (!maxResponseLength(awaited, length)) {
        // The value is shown as it is, cut short if it is long; the context's own buffer needs no memory.
        std::snprintf(context->msgbuf, sizeof context->msgbuf,
                      "%s vaut \"%.200s\", qui n'est pas un nombre d'octets : seuls des chiffres d\351cimaux "
                      "y sont permis",
                      lengthSetting(awaited), std::getenv(lengthSetting(awaited)));
        return soap_set_sender_error(context, context->msgbuf, nullptr, SOAP_FAULT);
    }
    decltype(soap::frecv) receive = plainReceive;
    {
        const std::lock_guard lock(receiversMutex);
        try {
            if (context->frecv != receiveCounted)
                receivers[context] = context->frecv;
        } catch (const std::bad_alloc&) {
            return outOfMemory(context);
        }
        if (const auto known = receivers.find(context); known != receivers.end())
            receive = known->second;
    }
    context->recv_maxlength = length;
    copies = Copies{context};
    limit = Limit{context, awaited};
    markup = Markup{context, receive, &names};
    names = Names{};
    context->frecv = receiveCounted;
    return SOAP_OK;
}

int outOfMemory(soap* context)
{
    return soap_set_receiver_error(
        context, "m\351moire insuffisante : l'appel au service a \351t\351 abandonn\351", nullptr, SOAP_EOM);
}

int refuseLength(soap* context)
{
    if (context->error != SOAP_EOM && context->error != SOAP_EOF)
        return SOAP_OK;
    // The runtime stops a response at its limit with SOAP_EOM, which a reader may then meet as the end of
    // the input.
    if (limit.context != context || !context->recv_maxlength || context->count <= context->recv_maxlength)
        return context->error == SOAP_EOM ? outOfMemory(context) : SOAP_OK;
    // The runtime's own text says neither how long nor what to set.
    const int written =
        std::snprintf(context->msgbuf, sizeof context->msgbuf,
                      "r\351ponse refus\351e : elle d\351passe %llu octets, la longueur que permet %s",
                      static_cast<unsigned long long>(context->recv_maxlength), lengthSetting(limit.awaited));
    if (const ULONG64 announced = announcedLength(context); announced && written > 0)
        std::snprintf(context->msgbuf + written, sizeof context->msgbuf - written,
                      " ; avec son en-t\352te HTTP, elle en annonce %llu",
                      static_cast<unsigned long long>(announced));
    return soap_set_receiver_error(context, context->msgbuf, nullptr, SOAP_EOM);
}

bool mayAllocate(soap* context, std::size_t size)
{
    if (copies.context != context)
        return true;
    // With what the runtime and the allocator add to each object. An honest list of patients makes 2.5 bytes
    // of objects per byte received.
    constexpr std::size_t overhead = 64;
    constexpr ULONG64 perByteReceived = 4;
    constexpr ULONG64 atLeast = 1 << 20;
    copies.allocated += size + overhead;
    copies.tooMany = copies.tooMany || copies.allocated > perByteReceived * context->count + atLeast;
    return !copies.tooMany;
}

int refuseMarkup(soap* context)
{
    if (copies.context == context && copies.tooMany) {
        // The fault is no object of the response.
        copies = Copies{};
        return soap_receiver_fault(
            context, "r\351ponse refus\351e : elle fait plus d'objets que sa taille ne permet", nullptr);
    }
    if (markup.context != context || markup.refused == Markup::None)
        return SOAP_OK;
    const Markup::Refusal refusal = markup.refused;
    markup.refused = Markup::None;
    names = Names{};
    if (refusal == Markup::Memory)
        return outOfMemory(context);
    if (refusal == Markup::Malformed) {
        std::snprintf(context->msgbuf, sizeof context->msgbuf,
                      "r\351ponse refus\351e : elle n'est pas du XML bien form\351 : %s", markup.why);
        return soap_receiver_fault(context, context->msgbuf, nullptr);
    }
    const char* const texts[] = {
        "",
        "",
        "r\351ponse refus\351e : elle porte une d\351claration de type de document",
        "r\351ponse refus\351e : elle porte une instruction de traitement que XML ou le client ne lit pas",
        "r\351ponse refus\351e : un de ses \351l\351ments porte trop d'attributs",
        "r\351ponse refus\351e : elle porte trop d'identifiants et de r\351f\351rences",
        "r\351ponse refus\351e : elle porte plus de noms d'attributs diff\351rents que sa taille ne permet",
        "r\351ponse refus\351e : elle d\351clare plus d'espaces de noms que sa taille ne permet",
        "r\351ponse refus\351e : son enveloppe vient en plusieurs enregistrements DIME",
    };
    return soap_receiver_fault(context, texts[refusal], nullptr);
}

ULONG64 unfoldingBudget(ULONG64 received)
{
    // An honest response copies nothing; this leaves room for a few shared texts.
    constexpr ULONG64 perByteReceived = 4;
    constexpr ULONG64 atLeast = 1 << 20;
    return perByteReceived * received + atLeast;
}

int endReceiving(soap* context)
{
    // The references are resolved at the end of the message.
    const int error = endWithReferences(context);
    const bool refused = copies.context == context && copies.refused;
    copies = Copies{};
    if (markup.context == context)
        names = Names{}; // The envelope has been read.
    if (error)
        return error;
    if (refused)
        return soap_receiver_fault(
            context, "r\351ponse refus\351e : ses r\351f\351rences copient plus que sa taille ne permet",
            nullptr);
    return SOAP_OK;
}

bool strayText(soap* context)
{
    if (context->error != SOAP_NO_TAG)
        return false;
    const soap_wchar next = soap_get(context);
    soap_unget(context, next);
    if (next == endTag || next == EOF)
        return false;
    context->error = SOAP_SYNTAX_ERROR;
    return true;
}

char** readItem(soap* context, const char* tag, char** item)
{
    char** read = soap_inliteral(context, tag, item);
    if (read && *read) {
        // The runtime goes on after the child, through the text that follows it.
        std::string_view literal(*read);
        literal = literal.substr(0, literal.find_last_not_of(" \t\r\n") + 1);
        if (!literal.empty() && literal.back() != '>') {
            context->error = SOAP_SYNTAX_ERROR;
            return nullptr;
        }
    }
    return read;
}

bool textInto(soap* context, std::string& text)
{
    char* read = soap_string_in(context, 1, 0, -1, nullptr);
    if (!read)
        return false;
    if (context->mode & SOAP_C_UTFSTRING)
        toLatin1(read);
    text.assign(read);
    // The runtime keeps what it allocates until the message ends, newest first, each block followed by the
    // link to the one before and by its size. Only the newest can be given back without a walk through all.
    const char* newest = static_cast<const char*>(context->alist);
    if (newest && read == newest - *reinterpret_cast<const std::size_t*>(newest + sizeof(void*)))
        soap_dealloc(context, read);
    return true;
}

char** textIn(soap* context, const char* tag, char** text, const char* type, int typeId, int flag,
              long minlen, long maxlen, const char* pattern)
{
    char** read = soap_instring(context, tag, text, type, typeId, flag, minlen, maxlen, pattern);
    if (read && *read && (context->mode & SOAP_C_UTFSTRING))
        toLatin1(*read);
    return read;
}

int elementId(soap* context, const char* tag, int id, const void* p, const void* a, int n, const char* type,
              int typeId, char** mark)
{
    const int result = soap_element_id(context, tag, id, p, a, n, type, typeId, mark);
    // A tree writes an object that it meets again in full, so that an object is declined only while it is
    // being written further up: it contains itself.
    if (result < 0 && p && !a && context->error == SOAP_OK)
        soap_sender_fault(context, "requ\352te refus\352e : elle se contient elle-m\352me", nullptr);
    return result;
}

} // namespace dbkro::detail

void soap_finsert(soap* context, int type, int targetType, void* target, size_t index, const void* value,
                  void** x)
{
    const ULONG64 size = dbkro::detail::textSize(type, value);
    if (size == 0 || dbkro::detail::charge(context, size + sizeof(std::string)))
        dbkro::detail::insertUnbounded(context, type, targetType, target, index, value, x);
}
