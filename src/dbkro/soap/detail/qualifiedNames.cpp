// The types that an element announces. xsi:type, and SOAP-ENC:itemType, which the runtime keeps as the
// element's array type, hold a qualified name, whose blanks XML Schema collapses: " ns1:WSPipeline\t" is
// ns1:WSPipeline. The runtime keeps the value as it came and compares it as it is, so that, left alone, a
// nested pipeline so announced would be read as a plain operator, and lose its operators, links and images.
// Each reader that consults them opens its element here, where the blanks around them are dropped; a blank
// that remains within is no part of any qualified name, and the message is refused.

#include <dbkro/soap/detail/hooks.hpp>
#include <dbkro/soap/detail/refusals.hpp>

#include <cstdio>
#include <cstring>

namespace dbkro::detail {
namespace {

constexpr const char* blanks = " \t\r\n";

/// The announced type that the last refused response of the thread held, cut short.
struct RefusedType {
    const soap* context = nullptr;
    char name[128] = {};
};
thread_local RefusedType refused;

/// Drops the blanks around `name`, in place. False when a blank is left within it.
bool collapse(char* name)
{
    // The common spelling, without a blank, after one look at each character.
    const char* at = name;
    while (*at && *at != ' ' && *at != '\t' && *at != '\r' && *at != '\n')
        ++at;
    if (!*at)
        return true;
    const std::size_t begin = std::strspn(name, blanks);
    std::size_t end = std::strlen(name);
    while (end > begin && std::strchr(blanks, name[end - 1]))
        --end;
    if (begin != 0 || name[end] != '\0') {
        std::memmove(name, name + begin, end - begin);
        name[end - begin] = '\0';
    }
    return !std::strpbrk(name, blanks);
}

/// Collapses the types that the element just read announces; fails the message for one that is no qualified
/// name, with SOAP_TYPE.
int collapseTypes(soap* context)
{
    for (char* name : {context->type, context->arrayType}) {
        if (!collapse(name)) {
            refused.context = context;
            std::snprintf(refused.name, sizeof refused.name, "%.127s", name);
            return context->error = SOAP_TYPE;
        }
    }
    return SOAP_OK;
}

} // namespace

int openElement(soap* context, const char* tag, int nillable, const char* type)
{
    const int error = soap_element_begin_in(context, tag, nillable, nullptr);
    // Another element's start tag, which the next reader is offered, is refused as soon as it is read.
    const bool startTag = error == SOAP_OK || (error == SOAP_TAG_MISMATCH && *context->tag);
    if (startTag && collapseTypes(context))
        return context->error;
    if (error)
        return error;
    // The runtime's own comparison, which it would have made before the blanks were gone.
    if (type && (!tag || *tag != '-') && *context->type && soap_match_tag(context, context->type, type)) {
        soap_revert(context);
        return context->error = SOAP_TYPE;
    }
    return SOAP_OK;
}

int peekElement(soap* context)
{
    if (soap_peek_element(context))
        return context->error;
    return collapseTypes(context);
}

void forgetRefusedType(const soap* context)
{
    if (refused.context == context)
        refused = RefusedType{};
}

int refuseType(soap* context)
{
    if (refused.context != context)
        return SOAP_OK;
    // Whatever failure came of it: a reader that skips an element may pass its error over, and stumble on the
    // end tag that the refusal left unread.
    std::snprintf(context->msgbuf, sizeof context->msgbuf, refusal::announcedType, refused.name);
    // The context's own buffer needs no memory.
    return refuseResponse(context, context->msgbuf);
}

} // namespace dbkro::detail
