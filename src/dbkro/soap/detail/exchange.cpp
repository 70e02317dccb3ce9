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

} // namespace

const char* endpointOr(const char* builtIn)
{
    const char* endpoint = std::getenv("DBKRO_ENDPOINT");
    return endpoint && *endpoint ? endpoint : builtIn;
}

void beginCall(soap* context)
{
    configure(context);
    limitResponse(context);
    soap_begin(context);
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

// A reader that refuses a child leaves its element open with the very code that means "not mine". Unless the
// enclosing reader notices whose end tag it meets, the record is dropped and the call succeeds.
int closeElement(soap* context, const char* tag)
{
    if (soap_element_end_in(context, tag))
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
            context->error = codeOfFault(context);
        }
    }
    return soap_closesock(context);
}

int describeFailure(soap* context)
{
    if (refuseMarkup(context))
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
