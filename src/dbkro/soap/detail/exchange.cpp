#include <dbkro/soap/detail/hooks.hpp>

#include <algorithm>
#include <cstdlib>

namespace dbkro::detail {
namespace {

// Readers recurse once per element. A patient is about ten elements deep, and each pipeline within a
// pipeline adds two or three.
constexpr unsigned maxDepth = 256;

void configure(soap* context)
{
    context->socket_flags |= MSG_NOSIGNAL;
    context->maxlevel = std::min(context->maxlevel, maxDepth);
    context->fault = nullptr;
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
    soap_begin(context);
}

int beginServing(soap* context)
{
    configure(context);
    return soap_begin_serve(context);
}

SOAP_ENV__Header* emptyHeader()
{
    static SOAP_ENV__Header header;
    return &header;
}

} // namespace dbkro::detail
