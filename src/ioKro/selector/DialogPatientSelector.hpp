#pragma once

#include <kro/CPatient.hpp>

#include <boost/filesystem/path.hpp>
#include <wx/aui/framemanager.h>
#include <wx/dialog.h>

namespace ioKro {

class AcquisitionSelector;
class PatientSelector;

/// The dialog behind showPatientSelector. The search panel sends each result to the acquisition panel; OK
/// loads the acquisition chosen there, and closes the dialog only when that has succeeded.
class DialogPatientSelector : public wxDialog {
public:
    DialogPatientSelector(wxWindow* parent, boost::filesystem::path folder);
    ~DialogPatientSelector() override;

    /// The patient that OK has loaded, or null. The caller owns it: the dialog never deletes it.
    kro::CPatient* getPatient() { return m_patient; }

private:
    void createContent();
    void onOk(wxCommandEvent& event);
    void onCancel(wxCommandEvent& event);

    AcquisitionSelector* m_acquisitionSelector = nullptr;
    PatientSelector* m_patientSelector = nullptr;
    kro::CPatient* m_patient = nullptr;
    boost::filesystem::path m_folder;
    wxAuiManager m_dockingManager;

    wxDECLARE_EVENT_TABLE();
};

} // namespace ioKro
