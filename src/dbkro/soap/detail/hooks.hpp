#pragma once

#include <dbkro/soap/Messages.hpp>

/// What the generated code calls once generator/generate.cmake has edited it.
namespace dbkro::detail {

/// DBKRO_ENDPOINT when it is set and not empty.
const char* endpointOr(const char* builtIn);

/// `soap_begin` and `soap_begin_serve`, with the settings that every exchange needs.
void beginCall(soap* context);
int beginServing(soap* context);

/// `soap_envelope_begin_in` for a response, which must be a SOAP 1.2 envelope.
int openEnvelope(soap* context);

/// `soap_element_end_in`, which compares the name of the end tag in strict mode only.
int closeElement(soap* context, const char* tag);

/// Ends an exchange whose response element could not be read, with the fault that stands in its place if
/// there is one. Never returns 0.
int receiveFault(soap* context);

/// Gives a failure that is not the service's fault the runtime's text. Returns the error code.
int describeFailure(soap* context);

/// `soap_getbase64` and `soap_putbase64`, by whole buffers instead of by characters.
unsigned char* readBase64(soap* context, int* size);
int writeBase64(soap* context, const unsigned char* bytes, int size);

/// The current element's identifier. To refuse one, the runtime copies it into the context, so it must not be
/// handed the context's own buffer.
inline std::string idOf(const soap* context)
{
    return context->id;
}

/// For the runtime's own readers, which do hand it that buffer: whether the next element is a `tag` whose
/// identifier is taken or awaited under another type. Sets the error if so.
bool idClashes(soap* context, const char* tag, int typeId);

/// A header holds no data, so this one stands for all.
SOAP_ENV__Header* emptyHeader();

} // namespace dbkro::detail
