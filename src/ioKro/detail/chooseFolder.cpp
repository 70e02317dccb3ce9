#include <ioKro/DirectoryChooser.hpp>
#include <ioKro/detail/chooseFolder.hpp>

#include <wx/app.h>
#include <wx/dirdlg.h>

namespace ioKro {

static DirectoryChooser replacement;

void ioKro_setDirectoryChooser(DirectoryChooser chooser)
{
    replacement = std::move(chooser);
}

namespace detail {

wxWindow* topWindow()
{
    return wxApp::GetMainTopWindow();
}

std::optional<boost::filesystem::path> chooseFolder(const wxString& message, wxString& current, long style)
{
    const wxString answer = replacement
                                ? replacement(message, current, style, topWindow())
                                : wxDirSelector(message, current, style, wxDefaultPosition, topWindow());
    if (answer.empty())
        return std::nullopt;
    current = answer;
    // A name that the locale cannot encode comes out empty, which would mean the working directory.
    const std::string local = answer.ToStdString(*wxConvCurrent);
    return local.empty() ? answer.utf8_string() : local;
}

} // namespace detail
} // namespace ioKro
