// Received texts, which the runtime reads as UTF-8 in the mode SOAP_C_UTFSTRING and the model keeps as
// Latin-1 bytes.

#include <dbkro/soap/detail/gate.hpp>

#include <string>

namespace dbkro::detail {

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

bool textInto(soap* context, std::string& text)
{
    char* read = soap_string_in(context, 1, 0, -1, nullptr);
    if (!read)
        return false;
    if (context->mode & SOAP_C_UTFSTRING)
        toLatin1(read);
    text.assign(read);
    giveBackNewest(context, read);
    return true;
}

bool giveBackNewest(soap* context, const void* block)
{
    // The runtime keeps what it allocates until the message ends, newest first, each block followed by the
    // link to the one before and by its size. Only the newest can be given back without a walk through all.
    const char* newest = static_cast<const char*>(context->alist);
    if (!block || !newest || block != newest - *reinterpret_cast<const std::size_t*>(newest + sizeof(void*)))
        return false;
    soap_dealloc(context, const_cast<void*>(block));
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

} // namespace dbkro::detail
