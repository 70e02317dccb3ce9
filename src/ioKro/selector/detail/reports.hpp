#pragma once

#include <wx/string.h>

#include <exception>
#include <string>

/// How the dialog and its panels tell the user and the host's log. A `line` is a fixed part of the logged
/// message, not the line of the call.
namespace ioKro::detail {

void logError(const std::string& text, int line);

/// Shows a failed search or load in the error box, then logs its text unconverted.
void reportFailure(const std::exception& error, int line);

void warn(const wxString& message, const wxString& title);

} // namespace ioKro::detail
