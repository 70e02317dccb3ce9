#pragma once

#include <boost/filesystem/path.hpp>
#include <wx/string.h>

#include <optional>

class wxWindow;

namespace ioKro::detail {

/// The application's top window, or null.
wxWindow* topWindow();

/// Opens the directory chooser on `current`, which becomes the answer. Nothing when the user cancels.
std::optional<boost::filesystem::path> chooseFolder(const wxString& message, wxString& current, long style);

} // namespace ioKro::detail
