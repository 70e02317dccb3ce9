// What the generated readers and writers call in place of the runtime's own functions, where these lose data
// without a word.

#include <dbkro/soap/detail/gate.hpp>

#include <string_view>

namespace dbkro::detail {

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
    char* const before = *item;
    char** read = soap_inliteral(context, tag, item);
    // At the end tag of a record or a list the runtime reads the empty text before it into a copy, which it
    // would keep until the message ends: one more block for each record.
    if (!read && context->error == SOAP_NO_TAG && *item != before && giveBackNewest(context, *item))
        *item = before;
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
