/*
 * Ends an exception from the given work in a modal message box, so the caller carries on.
 */
#include <ioKro/detail/decodeText.hpp>
#include <ioKro/detail/warnOnFailure.hpp>

#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace ioKro::detail {

void warnOnFailure(const std::string& prefix, const wxString& otherTitle, const std::function<void()>& work)
{
    try {
        // An empty `work` throws std::bad_function_call here, which is reported as well.
        work();
    } catch (const std::exception& error) {
        wxMessageBox(decodeText(prefix + error.what()), _("Warning"), wxOK | wxICON_EXCLAMATION);
    } catch (...) {
        wxMessageBox(decodeText(prefix), otherTitle, wxOK | wxICON_EXCLAMATION);
    }
}

} // namespace ioKro::detail
