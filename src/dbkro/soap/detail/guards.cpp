// What a message may cost and what it may not lose: the limit on a response's length, the budget of the
// copies that references make, texts beyond Latin-1, stray text and requests that contain themselves.

#include <dbkro/soap/detail/hooks.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dbkro::detail {
namespace {

// What soap_get returns for an end tag; the runtime's header does not name it.
constexpr soap_wchar endTag = -3;

/// The texts that the references of one response copied, and the context that received it.
struct Copies {
    const soap* context = nullptr;
    ULONG64 bytes = 0;
    bool refused = false;
};
thread_local Copies copies;

/// Charges `bytes` to the response that `context` is reading; false once they pass its budget.
bool charge(const soap* context, ULONG64 bytes)
{
    if (copies.context != context)
        copies = Copies{context};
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

} // namespace

ULONG64 maxResponseLength()
{
    if (const char* setting = std::getenv("DBKRO_MAX_RESPONSE"); setting && *setting) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long length = std::strtoull(setting, &end, 10);
        if (!*end && errno == 0)
            return length;
    }
    return DBKRO_DEFAULT_MAX_RESPONSE;
}

void limitResponse(soap* context)
{
    context->recv_maxlength = maxResponseLength();
    copies = Copies{};
}

ULONG64 unfoldingBudget(ULONG64 received)
{
    // An honest list of patients costs about twice its length once converted.
    constexpr ULONG64 perByteReceived = 4;
    constexpr ULONG64 atLeast = 1 << 20;
    return perByteReceived * received + atLeast;
}

int endReceiving(soap* context)
{
    // The references are resolved at the end of the message.
    const int error = soap_end_recv(context);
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

char* textIn(soap* context, int flag, long minlen, long maxlen, const char* pattern)
{
    char* text = soap_string_in(context, flag, minlen, maxlen, pattern);
    if (text && (context->mode & SOAP_C_UTFSTRING))
        toLatin1(text);
    return text;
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
    // -2 says that the object is being written already, further up.
    constexpr int cycle = -2;
    if (result == cycle && context->error == SOAP_OK)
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
