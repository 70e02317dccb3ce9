#pragma once

#include <ioKro/selector/PatientSelectorSubject.hpp>
#include <kro/CPatient.hpp>
#include <kro/OwnedList.hpp>

#include <wx/arrstr.h>
#include <wx/panel.h>

#include <map>
#include <string>
#include <vector>

class wxChoice;
class wxDateEvent;
class wxDatePickerCtrl;
class wxTextCtrl;

namespace ioKro {

/// The search panel: up to two text criteria and one date criterion. Each search sends its patients, none
/// when it has failed, to the observers.
class PatientSelector : public wxPanel, public PatientSelectorSubject {
public:
    explicit PatientSelector(wxWindow* parent);

    /// The criteria as (database field, operator, value) triples, texts in UTF-8; none means all patients.
    /// A criterion without text goes back to "None", and so does, after a warning, a reversed period.
    std::vector<std::string> createDatabaseQuery();

private:
    using PatientList = kro::OwnedList<kro::CPatient>;

    void createContent();

    void onFirstChoice(wxCommandEvent&);
    void onSecondChoice(wxCommandEvent&);
    void onThirdChoice(wxCommandEvent&);
    void onStartDate(wxDateEvent&) {}
    void onEndDate(wxDateEvent&) {}
    void onSearch(wxCommandEvent&);

    /// Refuses, with that title and end of message, the criterion that `other` already shows.
    void followTextChoice(wxChoice& choice, wxTextCtrl& text, const wxChoice& other, const wxString& title,
                          const wxString& ending);
    void followDateChoice();
    void appendTextCriterion(std::vector<std::string>& query, wxChoice& choice, const wxTextCtrl& text);
    void appendDateCriterion(std::vector<std::string>& query);
    PatientList search();

    // The maps are keyed by translated label, which also orders the entries of the choices.
    wxString m_noneLabel;
    wxArrayString m_textCriteriaLabels;
    std::map<wxString, std::string> m_textCriteriaFields;
    std::string m_likeOperator = "like";
    std::map<wxString, std::string> m_textCriteriaOperators;
    std::map<wxString, std::string> m_dateCriteriaFields;
    wxArrayString m_dateCriteriaLabels;
    std::map<wxString, bool> m_dateCriteriaIsPeriod;

    wxTextCtrl* m_firstText = nullptr;
    wxChoice* m_firstChoice = nullptr;
    wxTextCtrl* m_secondText = nullptr;
    wxChoice* m_secondChoice = nullptr;
    wxChoice* m_dateChoice = nullptr;
    wxDatePickerCtrl* m_startDatePicker = nullptr;
    wxDatePickerCtrl* m_endDatePicker = nullptr;

    PatientList m_observedPatients; ///< The last result, kept because the observers point into it.

    wxDECLARE_EVENT_TABLE();
};

} // namespace ioKro
