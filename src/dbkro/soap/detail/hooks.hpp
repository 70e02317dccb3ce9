#pragma once

#include <dbkro/soap/Messages.hpp>

/// What the generated code calls once generator/generate.cmake has edited it.
namespace dbkro::detail {

/// DBKRO_ENDPOINT when it is set and not empty.
const char* endpointOr(const char* builtIn);

/// `soap_begin` and `soap_begin_serve`, with the settings that every exchange needs.
void beginCall(soap* context);
int beginServing(soap* context);

/// A header holds no data, so this one stands for all.
SOAP_ENV__Header* emptyHeader();

} // namespace dbkro::detail
