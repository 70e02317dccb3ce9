// The writers of strings. The runtime's would recode bytes as UTF-8 and rewrite line ends.

#include <dbkro/soap/Messages.hpp>

#include <string_view>

namespace {

/// Empty for a byte that travels as it is. A byte of 0x80 or more stands for the character of that number
/// whatever the context's mode, since received texts are read back so (see textIn).
std::string escapeOf(unsigned char byte)
{
    switch (byte) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '\r':
        return "&#xD;";
    case '\n':
        return "&#xA;";
    case '\t':
        return {};
    default:
        return byte < 0x20 || byte >= 0x80 ? "&#" + std::to_string(byte) + ';' : "";
    }
}

int writeText(soap* context, const char* tag, int id, std::string_view text, const char* type)
{
    if (text.empty() && (context->mode & SOAP_C_NILSTRING))
        return soap_element_null(context, tag, id, type);
    if (soap_element_begin_out(context, tag, id, type))
        return context->error;
    std::size_t sent = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string escape = escapeOf(text[i]);
        if (escape.empty())
            continue;
        if (soap_send_raw(context, text.data() + sent, i - sent) || soap_send(context, escape.c_str()))
            return context->error;
        sent = i + 1;
    }
    if (soap_send_raw(context, text.data() + sent, text.size() - sent))
        return context->error;
    return soap_element_end_out(context, tag);
}

} // namespace

int soap_out_std__string(soap* context, const char* tag, int id, const std::string* text, const char* type)
{
    return writeText(context, tag, soap_embedded_id(context, id, text, SOAP_TYPE_std__string), *text, type);
}

int soap_out_string(soap* context, const char* tag, int id, char* const* text, const char* type)
{
    id = soap_element_id(context, tag, id, *text, nullptr, 0, type, SOAP_TYPE_string, nullptr);
    return id < 0 ? context->error : writeText(context, tag, id, *text, type);
}
