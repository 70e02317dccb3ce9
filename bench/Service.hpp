#pragma once

#include "Responder.hpp"

#include <string>
#include <string_view>

namespace bench {

std::string element(const std::string& name, const std::string& content = "");
std::string repeated(int count, const std::string& text);

/// Answers the session calls, and every other request with what `prepare` gives.
Responder service(const std::function<Responder::Answer()>& prepare, int transferSize = 1 << 20);

/// The response of `operation` ("GetAllPatients" or "GetSelectedPatients"): `count` patients of 2 studies
/// of 3 acquisitions. With `organs`, each also brings a dictionary, and a reconstruction whose type no
/// dictionary has: the worst case for a look-up.
std::string patientList(int count, bool organs, const std::string& operation = "GetAllPatients");

/// Answers every call of the list with that response.
Responder listService(int count, bool organs, const std::string& operation = "GetAllPatients");

/// The XML of an HTTP response, after its header.
std::string_view xmlOf(const std::string& response);

/// The least that reading those bytes costs: one pass of libxml2's reader, whose end frees what it kept.
/// Throws std::runtime_error for what is not well formed.
void parsePlainly(std::string_view xml);

} // namespace bench
