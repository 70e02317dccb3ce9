// What a message may cost and what it may not lose: the limit on a response's length, the budget of the
// copies that references make, texts beyond Latin-1, stray text and requests that contain themselves.

#include <dbkro/soap/detail/hooks.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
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

/// What the scan of a response's bytes has seen so far. It reads markup as the runtime's reader of elements
/// does:
/// - blanks between a "<" and what follows it do not count;
/// - a comment "<!--" ends at its first "--", and then at the '>' that closes its "<", past any "<" ... ">"
///   between;
/// - a processing instruction "<?" ends at its first '?' and then as a comment does, so "<?p?>" at once;
/// - any other declaration "<!", a document type declaration and its internal subset among them, and "<%",
///   end at the '>' that closes their "<", whatever quotes stand between;
/// - "<![" opens a section of text at the next '[', which ends at "]]>";
/// - in a start tag, each name after the element's is an attribute, whether a value follows or not; a value
///   is quoted, or runs to the next blank.
/// For well-formed XML that is XML's reading, but for a "<" or ">" in a declaration's quoted text or in a
/// comment within it, and a '?' followed by an unpaired '>' in an instruction. There, and in a malformed
/// response, the scan reads as the runtime does, so that it counts every start tag that the runtime reads.
///
/// It reads only what the runtime reads as XML. What comes before the envelope, HTTP heads and the head of a
/// MIME part or a DIME record, the runtime reads before it opens the envelope, and the scan begins where it
/// does. A chunked body's framing, which the runtime reads between the bytes of the envelope, the scan reads
/// as the runtime does too.
struct Markup {
    enum State {
        Text,
        Open,        ///< After "<".
        Bang,        ///< After "<!".
        BangDash,    ///< After "<!-".
        Comment,     ///< Before a comment's "--".
        CommentDash, ///< After a comment's first '-' of a pair.
        Instruction, ///< Before a processing instruction's '?'.
        Nested,      ///< Until the '>' that closes the "<" of a comment, an instruction or a declaration.
        SectionOpen, ///< Before the '[' that opens a section of text.
        Section,     ///< Before a section's "]]>".
        EndTag,
        Tag,      ///< Between the names of a start tag.
        Name,     ///< In a name of a start tag.
        Value,    ///< After an attribute's "=".
        Quoted,   ///< In a quoted value.
        Unquoted, ///< In a value without quotes.
        Done,     ///< The runtime has read the whole envelope: what follows are attachments.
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
    enum Refusal { None, Attributes, References, Records };
    const soap* context = nullptr;
    decltype(soap::frecv) receive = nullptr;
    State state = Text;
    Phase phase = Start;
    bool chunked = false;
    Chunk chunk = Gap;
    unsigned digits = 0;
    std::uint64_t chunkLeft = 0; ///< Of the chunk's data, or its size while its digits are read.
    bool holding = false;        ///< Whether Held has bytes of this response that the runtime has not had.
    char quote = 0;
    unsigned depth = 0;    ///< Of the "<" that Nested has not seen closed.
    unsigned brackets = 0; ///< The ']' just before, at most 2.
    unsigned attributes = 0;
    unsigned references = 0;
    bool elementName = false; ///< Whether the name being read is the element's.
    bool named = false;       ///< Whether a name came since the last value, so that a "=" gives it its value.
    /// Of the name that is being read, after its last ':': its length and its last characters.
    std::size_t localLength = 0;
    std::uint32_t localEnd = 0; ///< The last character in the lowest byte.
    bool started = false;       ///< Whether a start tag came.
    /// The limit that the scan passed in bytes that it has not handed over yet.
    Refusal pending = None;
    Refusal refused = None;
};
thread_local Markup markup;

/// The bytes that came from the peer and that the runtime has not had yet: from where the scan passed a
/// limit, while Markup::pending says so, or beyond the line or the byte that the runtime gets before the
/// envelope.
struct Held {
    char bytes[sizeof(soap::buf)];
    std::size_t begin = 0;
    std::size_t end = 0;
};
thread_local Held held;

/// Whether the attribute whose name the scan has just read is an identifier or a reference, whatever its
/// prefix.
bool namesReference(const Markup& seen)
{
    const auto last = [&](std::size_t count) {
        return seen.localLength == count ? seen.localEnd & (~std::uint32_t{0} >> (32 - 8 * count))
                                         : ~std::uint32_t{0};
    };
    return last(2) == ('i' << 8 | 'd') || last(3) == ('r' << 16 | 'e' << 8 | 'f') ||
           last(4) == (std::uint32_t{'h'} << 24 | 'r' << 16 | 'e' << 8 | 'f');
}

/// How the runtime's reader of start tags sees a character: a blank is any control character or space.
enum CharacterClass : unsigned char { NameCharacter, Blank, Colon, Equals, Slash, Close };
constexpr auto characterClasses = [] {
    std::array<CharacterClass, 256> classes{};
    for (unsigned c = 0; c <= ' '; ++c)
        classes[c] = Blank;
    classes[':'] = Colon;
    classes['='] = Equals;
    classes['/'] = Slash;
    classes['>'] = Close;
    return classes;
}();

CharacterClass classOf(char c)
{
    return characterClasses[static_cast<unsigned char>(c)];
}

/// Whether the runtime has read the envelope whole, so that it reads no more markup from what follows.
bool envelopeRead(const soap* context)
{
    return context->part == SOAP_END_ENVELOPE || (context->part == SOAP_END && markup.started);
}

/// Scans the markup from `at` to `end`. Stops where it passes a limit, and says which.
Markup::Refusal readMarkup(Markup& seen, const char*& at, const char* const end)
{
    // Runs of text, quoted values and the rest of a comment or an end tag are skipped at memchr's speed:
    // a file's chunk is a megabyte of text.
    const auto skipTo = [&](char c) {
        at = static_cast<const char*>(std::memchr(at, c, static_cast<std::size_t>(end - at)));
        if (!at)
            at = end;
        return at != end;
    };
    const auto endName = [&] {
        return !seen.elementName && namesReference(seen) && ++seen.references > maxReferences;
    };
    // What is left of a comment, an instruction or a declaration ends at the '>' of its own "<".
    const auto nest = [&] {
        seen.state = Markup::Nested;
        seen.depth = 1;
    };
    while (at != end) {
        switch (seen.state) {
        case Markup::Text:
            if (skipTo('<')) {
                seen.state = Markup::Open;
                ++at;
            }
            break;
        case Markup::Open:
            switch (*at) {
            case '/':
                seen.state = Markup::EndTag;
                ++at;
                break;
            case '!':
                seen.state = Markup::Bang;
                ++at;
                break;
            case '?':
                seen.state = Markup::Instruction;
                ++at;
                break;
            case '%':
                nest();
                ++at;
                break;
            default:
                if (classOf(*at) == Blank) {
                    ++at;
                    break;
                }
                seen.state = Markup::Tag;
                seen.started = true;
                seen.attributes = 0;
                seen.elementName = true;
                seen.named = true; // A "=" right after "<" gives no attribute its value either.
            }
            break;
        case Markup::Bang:
            if (*at == '-' || *at == '[') {
                seen.state = *at == '-' ? Markup::BangDash : Markup::SectionOpen;
                ++at;
            } else {
                nest();
            }
            break;
        case Markup::BangDash:
            if (*at == '-') {
                seen.state = Markup::Comment;
                ++at;
            } else {
                nest();
            }
            break;
        case Markup::Comment:
            if (skipTo('-')) {
                seen.state = Markup::CommentDash;
                ++at;
            }
            break;
        case Markup::CommentDash:
            if (*at == '-') {
                nest();
            } else {
                seen.state = Markup::Comment;
            }
            ++at;
            break;
        case Markup::Instruction:
            if (skipTo('?')) {
                nest();
                ++at;
            }
            break;
        case Markup::Nested:
            for (; at != end; ++at) {
                if (*at == '<') {
                    ++seen.depth;
                } else if (*at == '>' && --seen.depth == 0) {
                    seen.state = Markup::Text;
                    ++at;
                    break;
                }
            }
            break;
        case Markup::SectionOpen:
            if (skipTo('[')) {
                seen.state = Markup::Section;
                seen.brackets = 0;
                ++at;
            }
            break;
        case Markup::Section:
            if (seen.brackets == 0 && !skipTo(']'))
                break;
            for (; at != end; ++at) {
                if (*at == ']') {
                    seen.brackets = std::min(seen.brackets + 1, 2u);
                } else {
                    if (*at == '>' && seen.brackets == 2)
                        seen.state = Markup::Text;
                    seen.brackets = 0;
                    ++at;
                    break;
                }
            }
            break;
        case Markup::EndTag:
            if (skipTo('>')) {
                seen.state = Markup::Text;
                ++at;
            }
            break;
        case Markup::Tag:
            switch (classOf(*at)) {
            case Blank:
            case Slash:
                ++at;
                break;
            case Close:
                seen.state = Markup::Text;
                ++at;
                break;
            case Equals:
                // A "=" that follows no name gives a value to an attribute without a name.
                if (!seen.named && ++seen.attributes > maxAttributes)
                    return Markup::Attributes;
                seen.state = Markup::Value;
                ++at;
                break;
            case NameCharacter:
            case Colon:
                if (!seen.elementName && ++seen.attributes > maxAttributes)
                    return Markup::Attributes;
                seen.state = Markup::Name;
                seen.localLength = 0;
                break;
            }
            break;
        case Markup::Name: {
            const char* const name = at;
            while (at != end && classOf(*at) == NameCharacter)
                ++at;
            for (const char* c = std::max(name, at - sizeof seen.localEnd); c != at; ++c)
                seen.localEnd = seen.localEnd << 8 | static_cast<unsigned char>(*c);
            seen.localLength += static_cast<std::size_t>(at - name);
            if (at == end)
                break;
            if (*at == ':') {
                seen.localLength = 0;
                ++at;
                break;
            }
            if (endName())
                return Markup::References;
            seen.elementName = false;
            seen.named = true;
            seen.state = Markup::Tag;
            break;
        }
        case Markup::Value:
            if (*at == '"' || *at == '\'') {
                seen.quote = *at;
                seen.state = Markup::Quoted;
                ++at;
            } else if (classOf(*at) == Blank) {
                ++at;
            } else {
                seen.state = Markup::Unquoted;
            }
            break;
        case Markup::Quoted:
            if (skipTo(seen.quote)) {
                seen.state = Markup::Tag;
                seen.named = false;
                ++at;
            }
            break;
        case Markup::Unquoted:
            while (at != end && classOf(*at) != Blank)
                ++at;
            if (at != end) {
                seen.state = Markup::Tag;
                seen.named = false;
            }
            break;
        case Markup::Done:
            at = end;
            break;
        }
    }
    return Markup::None;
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

/// The bytes that arrive, through a scan that counts the attributes of each start tag, and the identifiers
/// and references of the whole response. Where the scan passes a limit, the runtime gets the bytes before
/// only: the response is refused when it asks for more while it still reads the envelope.
std::size_t receiveCounted(soap* context, char* bytes, std::size_t size)
{
    if (markup.refused != Markup::None)
        return 0;
    if (markup.pending != Markup::None) {
        if (!envelopeRead(context)) {
            markup.refused = markup.pending;
            markup.pending = Markup::None;
            markup.holding = false;
            return 0;
        }
        markup.state = Markup::Done;
        markup.pending = Markup::None;
    }
    if (markup.state != Markup::Done && envelopeRead(context))
        markup.state = Markup::Done;
    // Worked on in locals: the compiler must assume that a store through `bytes` may change the global.
    Markup seen = markup;
    if (seen.phase != Markup::Envelope && seen.phase != Markup::Start && context->part != SOAP_BEGIN_RECV) {
        if (const Markup::Refusal refusal = beginEnvelope(context, seen); refusal != Markup::None) {
            seen.refused = refusal;
            seen.holding = false;
            markup = seen;
            return 0;
        }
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
    if (seen.state == Markup::Done || at == end) {
        markup = seen;
        return count;
    }
    if (seen.phase == Markup::Start) {
        while (at != end && classOf(*at) == Blank)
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
    const Markup::Refusal refusal = seen.chunked ? readChunked(seen, at, end) : readMarkup(seen, at, end);
    if (refusal == Markup::None) {
        markup = seen;
        return count;
    }
    // Hands over the bytes before `at` only, unless there are none: then the runtime has read all that came
    // before them.
    if (at == bytes) {
        if (!envelopeRead(context)) {
            seen.refused = refusal;
            seen.holding = false;
            markup = seen;
            return 0;
        }
        seen.state = Markup::Done;
        markup = seen;
        return count;
    }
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
    if (entries.size() <= few || std::any_of(entries.begin(), entries.end(), neverCame) ||
        copiesDependOnOneAnother(entries))
        return soap_end_recv(context);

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

bool maxResponseLength(Awaited awaited, ULONG64& length)
{
    const char* setting = std::getenv(lengthSetting(awaited));
    if (!setting || !*setting) {
        length = awaited == Awaited::Chunk ? DBKRO_DEFAULT_MAX_CHUNK : DBKRO_DEFAULT_MAX_RESPONSE;
        return true;
    }
    // Digits only: strtoull would also take a sign, blanks and a number in hexadecimal, and turn "-5" into
    // a limit that is no limit at all.
    ULONG64 read = 0;
    for (const char* digit = setting; *digit; ++digit) {
        const unsigned value = static_cast<unsigned char>(*digit) - '0';
        if (value > 9 || read > (~ULONG64{0} - value) / 10)
            return false;
        read = read * 10 + value;
    }
    length = read;
    return true;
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
    markup = Markup{context, receive};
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
    std::snprintf(context->msgbuf, sizeof context->msgbuf,
                  "r\351ponse refus\351e : elle d\351passe %llu octets, la longueur que permet %s",
                  static_cast<unsigned long long>(context->recv_maxlength), lengthSetting(limit.awaited));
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
    return soap_receiver_fault(
        context,
        refusal == Markup::Attributes
            ? "r\351ponse refus\351e : un de ses \351l\351ments porte trop d'attributs"
        : refusal == Markup::References
            ? "r\351ponse refus\351e : elle porte trop d'identifiants et de r\351f\351rences"
            : "r\351ponse refus\351e : son enveloppe vient en plusieurs enregistrements DIME",
        nullptr);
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
