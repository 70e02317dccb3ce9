#pragma once

// What the stages of the gate share about the response that a thread reads: the scan's state, the bytes it
// holds, and the budgets in force.

#include <dbkro/soap/detail/canonical.hpp>
#include <dbkro/soap/detail/hooks.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dbkro::detail {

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
extern thread_local Copies copies;

/// The most bytes of a name, an element's or an attribute's: the runtime keeps a tag in a buffer of 1,024
/// bytes, and drops what does not fit.
constexpr std::size_t maxName = 1000;

/// The most bytes of the heads that come before the envelope, HTTP's and a MIME part's together, as common
/// HTTP servers allow.
constexpr std::size_t maxHead = 65'536;

/// What the runtime's work may be per byte received, and at least, in the units of the opening comment.
constexpr ULONG64 workPerByte = 16;
constexpr ULONG64 leastWork = 1 << 16;

inline ULONG64 workBudget(ULONG64 received)
{
    return workPerByte * received + leastWork;
}

struct Names;

/// What the scan of a response's bytes has seen so far: where it is in XML's grammar, and the counts of the
/// runtime's work. The names it needs are in Names.
///
/// What comes before the envelope, HTTP heads and the head of a MIME part or a DIME record, the runtime reads
/// as it came, a line or a byte at a time, and the scan begins where the envelope does. From there on the
/// runtime reads only what the canonical writing makes of what the scan recognised (canonical.hpp). A chunked
/// body's framing is read apart, and the runtime gets framing of the gate's own. What follows the end of the
/// envelope's element are attachments, when the head announced some, and else blanks only.
struct Markup {
    enum State {
        Begin,          ///< Before the envelope's first byte.
        Utf16,          ///< After a first byte that only UTF-16 begins with.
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
        Gap,       ///< Before the digits of a chunk's size, past the line end and blanks.
        Digits,    ///< In them.
        Extension, ///< After them, until the end of the line.
        Data,
    };
    enum Refusal {
        None,
        Malformed,
        DocumentType,
        Instructions,
        AttributeNames,
        Namespaces,
        Records,
        Memory,
        LongName,
        Utf16Text, ///< Names its encoding in `why`.
        HeadTooLong,
        AfterEnvelope,
        Framing, ///< Of a chunked body.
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
    unsigned chunkDigits = 0;    ///< Of a chunk's size.
    std::uint64_t chunkLeft = 0; ///< Of the chunk's data, or its size while its digits are read.
    bool ended = false;          ///< Whether the body's last byte came.
    bool inBody = false;         ///< Whether the runtime read on past the beginning of the message.
    bool closed = false;         ///< Whether the runtime had the chunk that ends a chunked body.
    unsigned digits = 0;         ///< Of a character reference.
    bool holding = false;        ///< Whether Held has bytes of this response that the runtime has not had.
    char quote = 0;
    unsigned matched = 0;        ///< Of the byte order mark, or of "CDATA[".
    unsigned brackets = 0;       ///< The ']' just before, at most 2.
    std::uint32_t codePoint = 0; ///< Of a character reference, 0x110000 once beyond Unicode.
    bool first = true;           ///< Whether the envelope's markup begins here: only there may "<?xml" stand.
    bool declaration = false;    ///< Whether the instruction being read is the XML declaration.
    bool spaced = false;         ///< Whether blanks came since the last attribute's value.
    bool rootSeen = false;       ///< Whether the name of the envelope's element has been read.
    bool dropping = false;       ///< Whether the markup being read does not reach the runtime as it came.
    bool lessHeld = false;       ///< Whether the '<' being read came at the end of the bytes before.
    bool identifier = false;     ///< Whether the value being read is an identifier's or a reference's.
    bool attachments = false;    ///< Whether the head announced attachments after the envelope.
    unsigned attributes = 0;     ///< Of the start tag being read.
    unsigned declarations = 0;   ///< Of namespaces, in it.
    ULONG64 attributeBytes = 0;  ///< Of the names of its attributes, each with one more.
    std::uint64_t tags = 0;      ///< Start tags read.
    ULONG64 headBytes = 0;       ///< Of what came before the envelope.
    ULONG64 rawPending = 0;      ///< Bytes received that the runtime has not been charged for.
    ULONG64 bodyBytes = 0;       ///< Received from the envelope on.
    ULONG64 scanned = 0;         ///< Bytes of the envelope.
    ULONG64 inScope = 0;         ///< Namespace declarations.
    ULONG64 nameWork = 0;
    ULONG64 namespaceWork = 0;
    const char* why = nullptr; ///< What made a Malformed response malformed.
    char encoding[24] = {};    ///< That a response in UTF-16 names, cut short.
    void setEncoding(std::string_view name)
    {
        const std::size_t length = std::min(name.size(), sizeof encoding - 1);
        name.copy(encoding, length);
        encoding[length] = '\0';
    }
    /// The limit that the scan passed in a piece whose bytes before the runtime has not had yet.
    Refusal pending = None;
    Refusal refused = None;
    /// Where the markup last begun in the bytes at hand, a tag or a reference, begins in the canonical ones.
    std::size_t tagStart = 0;
};
extern thread_local Markup markup;

/// The names that the scan holds for a response, which Markup is too often copied to hold.
struct Names {
    std::string name; ///< The one being read.
    /// The names of the open elements one after another, and the length of each and the namespaces it
    /// declares.
    std::string open;
    std::vector<std::pair<std::size_t, unsigned>> levels;
    std::string attribute; ///< The name of the attribute being read.
    /// As the runtime keeps them, each with the number of the last start tag that carried it.
    std::unordered_map<std::string, std::uint64_t, KeyedHash> attributesMet;
    std::string declaration; ///< What the XML declaration holds after "xml".
    std::string value;       ///< The value of an identifier or a reference, as XML reads it.
    std::string reference;   ///< The canonical form of a reference.
    Canonical canonical;     ///< What the runtime reads.
};
extern thread_local Names names;

/// The bytes that came from the peer and that the runtime has not had yet: beyond the line or the byte that
/// it gets before the envelope, and from where the envelope begins.
struct Held {
    char bytes[sizeof(soap::buf)];
    char received[sizeof(soap::buf)]; ///< What the peer sent last, in the envelope.
    std::size_t begin = 0;
    std::size_t end = 0;
};
extern thread_local Held held;

/// The limit in force for the response that `context` reads.
struct Limit {
    const soap* context = nullptr;
    Awaited awaited = Awaited::Message;
};

/// Scans the markup from `at` to `end` as XML 1.0 reads it, and writes its canonical form. Stops where the
/// response is not well-formed or passes a limit, and says which.
Markup::Refusal readMarkup(Markup& seen, const char*& at, const char* end, const char*& copied);

/// Scans from `at` to `end` of a chunked body: the markup of its chunks' data, past their framing, which it
/// reads apart from the markup.
Markup::Refusal readChunked(Markup& seen, const char*& at, const char* end);

/// The bytes that arrive, through the scan that reads the envelope as XML and counts the runtime's work.
std::size_t receiveCounted(soap* context, char* bytes, std::size_t size);

/// Once the runtime has read the envelope: reads the rest of the body as its framing delimits it, which
/// only blanks may make up when the head announced no attachments. A refusal is left in `markup`; returns
/// SOAP_EOM where the rest passes the limit of the response's length.
int readToTheEnd(soap* context);

/// Whether `c` is XML's white space.
bool isBlank(char c);

/// The value of a hexadecimal digit, or -1.
int hexValue(char c);

/// Rewrites UTF-8 in place as Latin-1, with "?" for what Latin-1 lacks.
void toLatin1(char* text);

/// Looks the identifiers of the response that `context` reads up in an index of their own from here on, or
/// no longer.
void indexIdentifiers(const soap* context);
void forgetIdentifiers(const soap* context);

/// Charges `bytes` to the response that `context` is reading; false once they pass its budget.
bool charge(const soap* context, ULONG64 bytes);

} // namespace dbkro::detail
