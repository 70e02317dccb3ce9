// The main function of the GUI tests. They run in a wxWidgets application, in a UTF-8 locale, on a
// virtual display, cut off from the user's desktop; so do the programs that they start. A wxWidgets
// assertion fails the running test.
#include <support/TempFolder.hpp>
#include <support/VirtualDisplay.hpp>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstdlib>

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0:suppressions='" LEAK_SUPPRESSIONS "'";
}

namespace {

void isolateFromDesktop(const std::string& display, const std::string& home)
{
    const std::pair<const char*, std::string> settings[] = {
        {"DISPLAY", display},
        {"GDK_BACKEND", "x11"},
        {"GDK_GL", "disable"},
        {"GDK_SCALE", "1"},
        {"GTK_THEME", "Adwaita"},
        {"GTK_IM_MODULE", "gtk-im-context-simple"},
        {"GTK_MODULES", ""},
        {"NO_AT_BRIDGE", "1"},
        {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
        {"GSETTINGS_BACKEND", "memory"},
        {"GIO_USE_VFS", "local"},
        {"XDG_CACHE_HOME", home},
        {"XDG_CONFIG_HOME", home},
        {"XDG_DATA_HOME", home},
        {"LC_ALL", "C.UTF-8"},
        {"LANGUAGE", "C"},
        {"LSAN_OPTIONS", __lsan_default_options()},
    };
    for (const auto& [name, value] : settings)
        setenv(name, value.c_str(), 1);
    std::setlocale(LC_ALL, "");
    // It took its encoding from the caller's environment when the toolkit was loaded.
    wxConvLocal = wxCSConv(wxFONTENCODING_UTF8);
}

void failTest(const wxString& file, int line, const wxString& function, const wxString& condition,
              const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wxWidgets assertion \"" << condition << "\" in " << function << ": " << message.utf8_string();
}

} // namespace

int main(int argc, char** argv)
try {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const support::TempFolder home;
    const support::VirtualDisplay display;
    isolateFromDesktop(display.name(), home.path().string());

    wxSetAssertHandler(failTest);
    // The default target would open a dialog that nobody closes.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::SetInstance(new wxApp);
    const wxInitializer toolkit(argc, argv);
    if (!toolkit)
        throw std::runtime_error("Cannot start wxWidgets on the display " + display.name());
    return RUN_ALL_TESTS();
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
