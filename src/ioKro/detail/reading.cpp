/*
 * Holds what both reader services share: the choice of a folder, the guarded reading with a
 * progress display, and the warning about an empty result.
 */
#include <ioKro/detail/chooseFolder.hpp>
#include <ioKro/detail/reading.hpp>
#include <ioKro/detail/warnOnFailure.hpp>
#include <qxData/location.hpp>
#include <qxTools/Factory.hpp>
#include <qxWX/ProgressTowx.hpp>
#include <xmlkro/KroPatientReader.hpp>

#include <wx/dirdlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace ioKro::detail {

std::optional<boost::filesystem::path> choosePatientFolder(wxString& lastChosen)
{
    return chooseFolder(_("Choose a directory with Kro data"), lastChosen, wxDD_DEFAULT_STYLE);
}

// Never returns null: after a failure the patient comes back with whatever the reader had put in
// it.
boost::shared_ptr<data::Patient>
readPatient(const boost::filesystem::path& folder,
            const std::function<void(boost::shared_ptr<data::Patient>)>& onSuccess)
{
    xmlkro::KroPatientReader reader;
    data::location::getLocation<data::location::Folder>(reader)->setFolder(folder);
    auto patient = qxTools::Factory::New<data::Patient>();
    reader.setObject(patient);

    warnOnFailure("Warning during loading : ", "Warning", [&] {
        // The blanks make the dialog wide enough for the reader's texts.
        qxWX::ProgressTowx progress("Loading Patient ", std::string(86, ' '));
        // std::ref makes the reader call this very object, which ends with the lambda, so `reader`
        // must not read again afterwards.
        reader.addHandler(std::ref(progress));
        reader.read();
        // Skipped when read throws; an exception from onSuccess itself is reported by the same
        // guard.
        if (onSuccess)
            onSuccess(patient);
    });
    return patient;
}

void warnOfEmptyResult(const wxString& message)
{
    wxMessageBox(message, _("Image Reader"), wxOK | wxICON_EXCLAMATION, topWindow());
}

} // namespace ioKro::detail
