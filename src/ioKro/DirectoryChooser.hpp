#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

namespace ioKro {

/// Asks for a folder, like wxDirSelector. An empty answer cancels.
using DirectoryChooser = std::function<wxString(const wxString& message, const wxString& initialFolder,
                                                long style, wxWindow* parent)>;

/// Makes the services ask `chooser` in place of the user, for a host that runs unattended; an empty
/// function brings the toolkit's dialog back. The C linkage lets a host find it in the loaded bundle.
extern "C" void ioKro_setDirectoryChooser(DirectoryChooser chooser);

} // namespace ioKro
