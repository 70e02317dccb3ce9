#include <dbkro/soap/detail/gate.hpp>
#include <dbkro/soap/detail/hooks.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace dbkro::detail {
namespace {

// Readers recurse once per element. A patient is about ten elements deep, and each pipeline within a
// pipeline adds two or three.
constexpr unsigned maxDepth = 256;

void configure(soap* context)
{
    context->socket_flags |= MSG_NOSIGNAL;
    // Without it a SOAP 1.2 reader takes an element with an href attribute for an empty one.
    context->imode |= SOAP_XML_GRAPH;
    context->maxlevel = std::min(context->maxlevel, maxDepth);
    // Received texts are rewritten as Latin-1 by textIn.
    context->imode |= SOAP_C_UTFSTRING;
    context->fault = nullptr;
    forgetRefusedType(context);
}

std::string_view localName(std::string_view name)
{
    return name.substr(name.find(':') + 1);
}

int codeOfFault(soap* context)
{
    constexpr std::pair<const char*, int> codes[] = {
        {"SOAP-ENV:Receiver", SOAP_SVR_FAULT},
        {"SOAP-ENV:Server", SOAP_SVR_FAULT},
        {"SOAP-ENV:Sender", SOAP_CLI_FAULT},
        {"SOAP-ENV:Client", SOAP_CLI_FAULT},
        {"SOAP-ENV:MustUnderstand", SOAP_MUSTUNDERSTAND},
        {"SOAP-ENV:VersionMismatch", SOAP_VERSIONMISMATCH},
    };
    // The reader has already rewritten the prefix to that of the namespace table.
    if (const char* received = *soap_faultcode(context))
        for (const auto& [name, code] : codes)
            if (std::strcmp(received, name) == 0)
                return code;
    return SOAP_FAULT;
}

/// Some SOAP stacks write a fault's SOAP 1.1 children, faultcode and faultstring, inside a SOAP 1.2 envelope:
/// without a reason's text, the faultstring is the fault's text.
void takeOlderFaultText(soap* context)
{
    const char* older = context->fault ? context->fault->faultstring : nullptr;
    if (!older || !*older)
        return;
    const char** text = soap_faultstring(context);
    if (text && (!*text || !**text))
        *text = older;
}

// What soap_get returns for the start of an end tag; the runtime's header does not name it.
constexpr soap_wchar endTagStart = -3;

/// soap_element_end_in, outside strict mode, for the end tag that nearly every element has: "</name>" whole
/// in the receive buffer, with no child left to skip, as soap_string_in and soap_value leave it. False, with
/// nothing read, for anything else, which the runtime then reads character by character.
bool endTagInBuffer(soap* context, const char* tag)
{
    if ((tag && *tag == '-') || (context->mode & SOAP_XML_STRICT) || context->cdata ||
        (context->peeked && *context->tag))
        return false;
    // At the end of the input, the runtime steps back over a character that it never read, before its buffer.
    if (context->bufidx > context->buflen)
        return false;
    const char* at = context->buf + context->bufidx;
    const char* const end = context->buf + context->buflen;
    if (context->ahead != endTagStart) {
        if (context->ahead)
            return false;
        while (at != end && static_cast<unsigned char>(*at) <= ' ')
            ++at;
        if (end - at < 2 || at[0] != '<' || at[1] != '/')
            return false;
        at += 2;
    }
    // Any other character is a name's for the runtime too.
    const auto special = [](unsigned char c) {
        return c <= ' ' || c == '<' || c == '>' || c == '"' || c == '\'' || c == '&';
    };
    const char* name = at;
    while (at != end && !special(static_cast<unsigned char>(*at)))
        ++at;
    const auto length = static_cast<std::size_t>(at - name);
    if (at == end || *at != '>' || length >= sizeof context->tag)
        return false;
    std::memcpy(context->tag, name, length);
    context->tag[length] = '\0';
    context->bufidx = static_cast<std::size_t>(at + 1 - context->buf);
    context->ahead = 0;
    context->peeked = 0;
    if (context->error == SOAP_NO_TAG)
        context->error = SOAP_OK;
    --context->level;
    return true;
}

} // namespace

const char* endpointOr(const char* builtIn)
{
    const char* endpoint = std::getenv("DBKRO_ENDPOINT");
    return endpoint && *endpoint ? endpoint : builtIn;
}

int beginCall(soap* context, Awaited awaited)
{
    configure(context);
    readHeadsStrictly(context);
    soap_begin(context);
    return limitResponse(context, awaited);
}

int beginServing(soap* context)
{
    configure(context);
    return soap_begin_serve(context);
}

// The runtime would also take a response without any envelope.
int openEnvelope(soap* context)
{
    context->part = SOAP_IN_ENVELOPE;
    context->version = 2;
    if (soap_element_begin_in(context, "SOAP-ENV:Envelope", 0, nullptr) == SOAP_OK)
        return SOAP_OK;
    if (context->status >= 300)
        return context->error = context->status;
    if (context->error == SOAP_TAG_MISMATCH && soap_match_tag(context, context->tag, ":Envelope") == SOAP_OK)
        return context->error = SOAP_VERSIONMISMATCH;
    return context->error;
}

void checkResult(soap* context, const char* tag)
{
    // The call stubs clear it before each exchange, and the client reads every response as they do.
    context->encodingStyle = nullptr;
    soap_check_result(context, tag);
}

// A reader that refuses a child leaves its element open with the very code that means "not mine". Unless the
// enclosing reader notices whose end tag it meets, the record is dropped and the call succeeds.
int closeElement(soap* context, const char* tag)
{
    if (!endTagInBuffer(context, tag) && soap_element_end_in(context, tag))
        return context->error;
    if (tag && *tag != '-' && localName(tag) != localName(context->tag))
        return context->error = SOAP_SYNTAX_ERROR;
    return SOAP_OK;
}

// The runtime's soap_recv_fault reports an empty body as a success, and follows the fault's pointers while
// they may still be waiting for a reference.
int receiveFault(soap* context)
{
    constexpr unsigned bodyLevel = 2;
    if (context->error == SOAP_TAG_MISMATCH && context->level == bodyLevel) {
        context->error = SOAP_OK;
        if (soap_getfault(context) || soap_body_end_in(context) || soap_envelope_end_in(context) ||
            soap_end_recv(context)) {
            context->fault = nullptr;
            if (context->error == SOAP_OK)
                context->error = SOAP_TAG_MISMATCH;
        } else {
            takeOlderFaultText(context);
            context->error = codeOfFault(context);
        }
    }
    return soap_closesock(context);
}

int describeFailure(soap* context)
{
    // The runtime frees the entries of a failed response with the rest.
    forgetIdentifiers(context);
    if (refuseMarkup(context) || refuseLength(context) || refuseType(context) || refuseHead(context))
        return context->error;
    const int error = context->error;
    if (error != SOAP_SVR_FAULT && error != SOAP_CLI_FAULT && error != SOAP_FAULT)
        soap_set_fault(context);
    return context->error;
}

SOAP_ENV__Header* emptyHeader()
{
    static SOAP_ENV__Header header;
    return &header;
}

} // namespace dbkro::detail

// Reads what follows the main element of a body: the objects that it refers to. The generated function does
// so for SOAP 1.1 only.
int soap_getindependent(soap* context)
{
    int type = 0;
    while (soap_getelement(context, nullptr, &type) ||
           (context->error == SOAP_OK && soap_ignore_element(context) == SOAP_OK)) {
    }
    if (context->error == SOAP_NO_TAG || context->error == SOAP_EOF)
        context->error = SOAP_OK;
    return context->error;
}
