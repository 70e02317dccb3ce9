#pragma once

#include <wx/string.h>

#include <string>

namespace ioKro::detail {

/// Bytes as a text to show: in the locale's encoding, or as Latin-1 when they are not valid in it.
wxString decodeText(const std::string& bytes);

} // namespace ioKro::detail
