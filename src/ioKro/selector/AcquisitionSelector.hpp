#pragma once

#include <ioKro/selector/PatientSelectorObserver.hpp>

#include <wx/panel.h>

class wxListCtrl;
class wxStaticText;
class wxTreeCtrl;
class wxTreeEvent;

namespace ioKro {

/// The acquisition panel: a tree of patients, studies and acquisitions, beside the properties of the
/// selected node and of its ancestors. It only reads the model.
class AcquisitionSelector : public wxPanel, public PatientSelectorObserver {
public:
    explicit AcquisitionSelector(wxWindow* parent);
    ~AcquisitionSelector() override;

    /// Replaces the tree and selects nothing. The patients must live until the next call or the panel's end.
    void process(PatientSelectorEvent& event) override;

    /// The selected acquisition, which belongs to the list shown, or null.
    kro::CAcquisition* getAcquisition() { return m_currentAcquisition; }
    bool anAcquisitionIsSelected() { return m_currentAcquisition != nullptr; }

    /// Forgets the selection; the windows keep what they show.
    void cancelOperation();

private:
    void createContent();
    wxWindow* createTreePane(wxWindow* parent, const wxFont& font);
    wxWindow* createPropertyPane(wxWindow* parent, const wxFont& font);
    void clear();

    void onSelectionChanged(wxTreeEvent& event);
    void updatePatient(kro::CPatient* patient);
    void updateStudy(kro::CStudy* study);
    void updateAcquisition(kro::CAcquisition* acquisition);

    wxTreeCtrl* m_tree = nullptr;
    wxListCtrl* m_patientInfoList = nullptr;
    wxListCtrl* m_studyInfoList = nullptr;
    wxListCtrl* m_acquisitionInfoList = nullptr;
    wxStaticText* m_patientListLabel = nullptr;
    kro::CPatient* m_currentPatient = nullptr;
    kro::CStudy* m_currentStudy = nullptr;
    kro::CAcquisition* m_currentAcquisition = nullptr;

    wxDECLARE_EVENT_TABLE();
};

} // namespace ioKro
