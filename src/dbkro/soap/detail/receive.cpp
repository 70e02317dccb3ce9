// How a response's bytes reach the runtime: the scan reads each piece before the runtime gets it, and holds
// back what follows a refusal.

#include <dbkro/soap/detail/gate.hpp>
#include <dbkro/soap/detail/refusals.hpp>

#include <algorithm>
#include <cstring>
#include <new>

namespace dbkro::detail {

thread_local Markup markup;
thread_local Names names;
thread_local Held held;

namespace {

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

} // namespace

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
        seen.why = refusal::why::cutShort;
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

} // namespace dbkro::detail
