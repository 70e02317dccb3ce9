// How a response's bytes reach the runtime. The heads before the envelope go to it as they came, a line at a
// time, so that it has read all that it got when it asks for more. From the envelope on, it gets the
// canonical form that the scan writes of each piece received (canonical.hpp), and nothing of a piece that
// the scan refuses.
//
// The runtime counts what it gets: its count of the bytes of a response, for their limit, and in a chunked
// body or a DIME record how many more it awaits. Each hand-over sets them so that they count the bytes that
// came from the peer, and in a chunked body so that the runtime reads no framing of its own: the gate reads
// the peer's.

#include <dbkro/soap/detail/gate.hpp>
#include <dbkro/soap/detail/refusals.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace dbkro::detail {

thread_local Markup markup;
thread_local Names names;
thread_local Held held;

namespace {

/// What a chunked body's data is said to hold beyond what the runtime gets, so that it asks for as much as
/// its buffer takes as long as the gate has any, and never reads framing. The runtime refuses a chunk longer
/// than the limit of a response.
constexpr std::size_t moreToCome = sizeof(soap::buf);

/// Where the runtime begins to read the envelope, having read all that it got before.
Markup::Refusal beginEnvelope(const soap* context, Markup& seen)
{
    seen.phase = Markup::Envelope;
    // A DIME message whose envelope comes in several records has the head of each record among its bytes.
    if ((context->mode & SOAP_ENC_DIME) && (context->dime.flags & SOAP_DIME_CF))
        return Markup::Records;
    seen.attachments = (context->mode & (SOAP_ENC_MIME | SOAP_ENC_DIME)) != 0;
    seen.chunked = (context->mode & SOAP_IO) == SOAP_IO_CHUNK;
    seen.chunkLeft = context->chunksize;
    seen.chunk = seen.chunkLeft != 0 ? Markup::Data : Markup::Gap;
    return Markup::None;
}

/// The markup of `at` to `end`, which may not throw. The canonical bytes are what these bytes are from
/// `copied` on, after those that it wrote.
Markup::Refusal scan(Markup& seen, const char*& at, const char* const end, const char*& copied)
{
    try {
        if (seen.chunked) {
            const Markup::Refusal refusal = readChunked(seen, at, end);
            copied = at;
            return refusal;
        }
        return readMarkup(seen, at, end, copied);
    } catch (const std::bad_alloc&) {
        return Markup::Memory;
    }
}

/// Before the envelope: a line at a time of what the runtime reads by lines, and a byte at a time of what it
/// may not. Sets the phase to Envelope, and holds the bytes from there on, where the envelope begins.
std::size_t receiveHead(soap* context, Markup& seen, char* bytes, std::size_t size)
{
    std::size_t count = 0;
    if (seen.holding) {
        // Up to the end of a line only, so that what is held is copied once.
        const char* const begin = held.bytes + held.begin;
        std::size_t available = std::min(size, held.end - held.begin);
        if (seen.phase == Markup::Head && !(context->mode & SOAP_ENC_DIME)) {
            if (const void* line = std::memchr(begin, '\n', available))
                available = static_cast<std::size_t>(static_cast<const char*>(line) - begin) + 1;
        }
        count = available;
        std::memcpy(bytes, begin, count);
        held.begin += count;
        seen.holding = held.begin != held.end;
    } else {
        count = seen.receive(context, bytes, size);
    }
    const char* at = bytes;
    const char* const end = bytes + count;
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
    std::size_t handed = count;
    if (seen.phase == Markup::Envelope) {
        handed = static_cast<std::size_t>(at - bytes);
    } else if (seen.phase != Markup::Start) {
        if (seen.phase == Markup::Binary || (context->mode & SOAP_ENC_DIME))
            handed = std::min(count, static_cast<std::size_t>(at - bytes) + 1);
        else if (const void* line = std::memchr(at, '\n', static_cast<std::size_t>(end - at)))
            handed = static_cast<std::size_t>(static_cast<const char*>(line) - bytes) + 1;
    }
    // The bytes from `handed` on come again with the next read.
    if (handed != count) {
        if (seen.holding) {
            held.begin -= count - handed;
        } else {
            held.begin = 0;
            held.end = count - handed;
            std::memcpy(held.bytes, bytes + handed, held.end);
            seen.holding = true;
        }
    }
    seen.headBytes += handed;
    return handed;
}

/// Charges the runtime's counts with what came from the peer, as `handed` bytes go to it.
void charge(soap* context, Markup& seen, std::size_t handed)
{
    const ULONG64 count = context->count + seen.rawPending;
    context->count = count > handed ? count - handed : 0;
    if ((context->mode & SOAP_ENC_DIME) && context->dime.chunksize) {
        const std::size_t left = context->dime.chunksize + handed;
        context->dime.chunksize = left > seen.rawPending ? left - seen.rawPending : 1;
    }
    seen.rawPending = 0;
}

/// At the end of a chunked body, the chunk of size 0 that ends the runtime's reading of it, after a blank
/// that ends the data that it awaits. Returns 0 at the end of any other body.
std::size_t endChunks(soap* context, Markup& seen, char* bytes, bool framing)
{
    if (!seen.chunked || seen.closed)
        return 0;
    if (!framing) {
        *bytes = ' ';
        context->chunksize = 1;
        charge(context, seen, 1);
        return 1;
    }
    seen.closed = true;
    constexpr char last[] = "0\r\n\r\n";
    std::memcpy(bytes, last, sizeof last - 1);
    charge(context, seen, sizeof last - 1);
    return sizeof last - 1;
}

/// From the envelope on: the canonical bytes of what the peer sends, up to `size`. Returns 0 at the end of
/// the body, or once the response is refused.
std::size_t receiveEnvelope(soap* context, Markup& seen, char* bytes, std::size_t size)
{
    Canonical& canonical = seen.names->canonical;
    // A chunked body whose runtime awaits framing gets a line of it, and then data.
    const bool framing = seen.chunked && context->chunksize == 0;
    constexpr std::size_t framingLine = 10;
    if (framing)
        size -= framingLine;
    while (canonical.handed == canonical.out.size()) {
        canonical.out.clear();
        canonical.handed = 0;
        if (seen.pending != Markup::None) {
            seen.refused = seen.pending;
            seen.pending = Markup::None;
            return 0;
        }
        if (seen.ended)
            return endChunks(context, seen, bytes, framing);
        const char* at = nullptr;
        std::size_t count = 0;
        // Straight into the runtime's buffer where its canonical form may be the bytes as they came.
        const bool inPlace = !seen.holding && !seen.chunked;
        if (seen.holding) {
            at = held.bytes + held.begin;
            count = held.end - held.begin;
            held.begin = held.end;
            seen.holding = false;
        } else {
            char* const into = inPlace ? bytes : held.received;
            count = seen.receive(context, into, inPlace ? size : sizeof held.received);
            at = into;
        }
        seen.rawPending += count;
        seen.bodyBytes += count;
        if (count == 0) {
            seen.ended = true;
            if (seen.scanned != 0 && seen.state != Markup::Done) {
                seen.why = refusal::why::cutShort;
                seen.refused = Markup::Malformed;
            }
            return 0;
        }
        const char* const begin = at;
        const char* const end = at + count;
        // The runtime no longer says that it reads a DIME message once it has read its first record's head.
        seen.attachments = seen.attachments || (context->mode & (SOAP_ENC_MIME | SOAP_ENC_DIME)) != 0 ||
                           context->dime.size != 0;
        const char* copied = begin;
        seen.tagStart = 0;
        const Markup::Refusal refusal = scan(seen, at, end, copied);
        // Nearly every piece of an honest response is its canonical form.
        const bool asItCame = refusal == Markup::None && canonical.out.empty() && copied == begin;
        if (asItCame && inPlace) {
            charge(context, seen, count);
            return count;
        }
        try {
            canonical.out.append(copied, static_cast<std::size_t>(at - copied));
        } catch (const std::bad_alloc&) {
            canonical.out.clear();
            seen.refused = Markup::Memory;
            return 0;
        }
        // The runtime gets what came before, but nothing of the markup that the scan refused within: of a
        // start tag, it would compare the attributes.
        if (refusal != Markup::None) {
            canonical.out.resize(std::min(canonical.out.size(), seen.tagStart));
            if (canonical.out.empty()) {
                seen.refused = refusal;
                return 0;
            }
            seen.pending = refusal;
        }
    }
    const std::size_t length = std::min(size, canonical.out.size() - canonical.handed);
    std::size_t handed = 0;
    if (framing) {
        handed =
            static_cast<std::size_t>(std::snprintf(bytes, framingLine + 1, "%08zx\r\n", length + moreToCome));
    }
    std::memcpy(bytes + handed, canonical.out.data() + canonical.handed, length);
    canonical.handed += length;
    handed += length;
    charge(context, seen, handed);
    if (seen.chunked && !framing)
        context->chunksize = length + moreToCome;
    return handed;
}

} // namespace

int readToTheEnd(soap* context)
{
    Markup& seen = markup;
    if (seen.context != context || seen.phase != Markup::Envelope || seen.state != Markup::Done ||
        seen.attachments || seen.ended || seen.refused != Markup::None || seen.pending != Markup::None)
        return SOAP_OK;
    // What the framing says is left: all of a chunked body, the rest of the length that the head gave, or
    // what comes until the peer closes.
    const ULONG64 length = context->length;
    for (;;) {
        std::size_t wanted = sizeof held.received;
        if (!seen.chunked && length != 0) {
            if (seen.bodyBytes >= length)
                break;
            wanted = static_cast<std::size_t>(std::min<ULONG64>(wanted, length - seen.bodyBytes));
        }
        const std::size_t count = seen.receive(context, held.received, wanted);
        if (count == 0)
            break;
        seen.bodyBytes += count;
        context->count += count;
        if (context->recv_maxlength && context->count > context->recv_maxlength)
            return context->error = SOAP_EOM;
        const char* at = held.received;
        const char* copied = at;
        if (const Markup::Refusal refusal = scan(seen, at, at + count, copied); refusal != Markup::None) {
            seen.refused = refusal;
            return SOAP_OK;
        }
        if (seen.ended)
            break;
    }
    return SOAP_OK;
}

std::size_t receiveCounted(soap* context, char* bytes, std::size_t size)
{
    // A message that the runtime begins to read on its own, past the limits that a call sets: it counts
    // from 0 again, where the one before has ended, or it begins again where it had read past the beginning.
    if (markup.context == context && markup.phase == Markup::Envelope) {
        const bool over = markup.state == Markup::Done || markup.ended;
        if (context->part != SOAP_BEGIN_RECV) {
            markup.inBody = true;
        } else if (markup.inBody || (over && context->count == 0)) {
            markup = Markup{context, markup.receive, &names};
            names = Names{};
            forgetIdentifiers(context);
        }
    }
    if (markup.refused != Markup::None)
        return 0;
    // Worked on in locals: the compiler must assume that a store through `bytes` may change the global.
    Markup seen = markup;
    if (seen.phase != Markup::Envelope && seen.phase != Markup::Start && context->part != SOAP_BEGIN_RECV) {
        if (const Markup::Refusal refusal = beginEnvelope(context, seen); refusal != Markup::None) {
            seen.refused = refusal;
            markup = seen;
            return 0;
        }
    }
    std::size_t handed = 0;
    if (seen.phase != Markup::Envelope) {
        handed = receiveHead(context, seen, bytes, size);
        if (seen.headBytes > maxHead) {
            seen.refused = Markup::HeadTooLong;
            handed = 0;
        }
    }
    if (seen.phase == Markup::Envelope && handed == 0 && seen.refused == Markup::None)
        handed = receiveEnvelope(context, seen, bytes, size);
    markup = seen;
    return handed;
}

} // namespace dbkro::detail
