// The limits of a response: its length, the objects that reading it makes, and the faults that say which
// limit it passed.

#include <dbkro/soap/detail/gate.hpp>
#include <dbkro/soap/detail/refusals.hpp>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

namespace dbkro::detail {

thread_local Limit limit;

namespace {

/// The context whose response the client refused last.
thread_local const soap* refusedContext = nullptr;

} // namespace

int refuseResponse(soap* context, const char* text)
{
    refusedContext = context;
    return soap_receiver_fault(context, text, nullptr);
}

bool refusedHere(const soap* context)
{
    return refusedContext == context && context->error == SOAP_FAULT;
}

namespace {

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
    if (refusedContext == context)
        refusedContext = nullptr;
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
    indexIdentifiers(context);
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
        return refuseResponse(context, refusal::objects);
    }
    if (markup.context != context || markup.refused == Markup::None)
        return SOAP_OK;
    const Markup::Refusal refusal = markup.refused;
    markup.refused = Markup::None;
    names = Names{};
    // A failure of the service, told by a status, that comes with a page in place of an envelope: the status
    // says what happened.
    if (!markup.rootSeen && context->status >= 300 && refusal != Markup::Memory &&
        refusal != Markup::HeadTooLong) {
        context->error = context->status;
        return SOAP_OK;
    }
    char* const text = context->msgbuf;
    const std::size_t size = sizeof context->msgbuf;
    switch (refusal) {
    case Markup::None:
        return SOAP_OK;
    case Markup::Memory:
        return outOfMemory(context);
    case Markup::Malformed:
        std::snprintf(text, size, refusal::malformed, markup.why);
        break;
    case Markup::DocumentType:
        return refuseResponse(context, refusal::documentType);
    case Markup::Instructions:
        return refuseResponse(context, refusal::instruction);
    case Markup::AttributeNames:
        return refuseResponse(context, refusal::attributeNames);
    case Markup::Namespaces:
        return refuseResponse(context, refusal::namespaces);
    case Markup::Records:
        return refuseResponse(context, refusal::dimeRecords);
    case Markup::LongName:
        std::snprintf(text, size, refusal::longName, maxName);
        break;
    case Markup::Utf16Text:
        std::snprintf(text, size, refusal::utf16, markup.encoding);
        break;
    case Markup::HeadTooLong:
        std::snprintf(text, size, refusal::headTooLong, maxHead);
        break;
    case Markup::AfterEnvelope:
        return refuseResponse(context, refusal::afterEnvelope);
    case Markup::Framing:
        return refuseResponse(context, refusal::framing);
    }
    return refuseResponse(context, text);
}

} // namespace dbkro::detail
