/*
 * Starts wxWidgets without entering its main loop, and shuts it down with the object.
 */
#include <krohost/Gui.hpp>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <stdexcept>

namespace krohost {

Gui::Gui()
{
    std::setlocale(LC_ALL, "");
    // SetActiveTarget returns the former log target, which is then the caller's to delete.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::SetInstance(new wxApp);
    char name[] = "krohost";
    char* arguments[] = {name, nullptr};
    int count = 1;
    if (!wxEntryStart(count, arguments))
        throw std::runtime_error("The plug-in's services need a display; without one, use xvfb-run.");
}

Gui::~Gui()
{
    wxEntryCleanup();
}

} // namespace krohost
