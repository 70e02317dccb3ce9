#pragma once

#include <wx/string.h>

#include <functional>
#include <string>

namespace ioKro::detail {

/// Runs `work` and shows whatever it throws in a warning box: `prefix` and the error's text under the
/// translated title "Warning", or, for what is no standard exception, `prefix` alone under `otherTitle`.
void warnOnFailure(const std::string& prefix, const wxString& otherTitle, const std::function<void()>& work);

} // namespace ioKro::detail
