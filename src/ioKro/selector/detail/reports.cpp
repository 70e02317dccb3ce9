#include <ioKro/detail/decodeText.hpp>
#include <ioKro/selector/detail/reports.hpp>
#include <zopLog/ZopLoggerManager.hpp>

#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace ioKro::detail {

void logError(const std::string& text, int line)
{
    zopLog::ZopLoggerManager::getZopLoggerManager().getMainZopLogger().error(
        text, "src/ioKro/PatientSelector", line);
}

void reportFailure(const std::exception& error, int line)
{
    wxMessageBox(decodeText(error.what()), _("Error"), wxOK | wxICON_ERROR);
    logError(error.what(), line);
}

void warn(const wxString& message, const wxString& title)
{
    wxMessageBox(message, title, wxOK | wxICON_EXCLAMATION);
}

} // namespace ioKro::detail
