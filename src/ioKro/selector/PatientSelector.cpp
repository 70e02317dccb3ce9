/*
 * Turns the state of a small search form into a flat list of strings, queries the database with it
 * and passes the patients found to the observers. The constructor fills maps keyed by translated
 * label before it builds the controls, because the choices take their entries from those maps.
 * Choosing a criterion enables or disables its inputs; the button and the Enter key both run the
 * search. The result stays in a member after the observers have been told, since they keep
 * pointers into it.
 */
#include <dbkro/dbkro.hpp>
#include <ioKro/selector/PatientSelector.hpp>
#include <ioKro/selector/detail/reports.hpp>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace ioKro {
namespace {

enum WindowId {
    FirstChoiceId = 6000,
    SecondChoiceId = 6001,
    StartDateId = 6002,
    DateChoiceId = 6003,
    EndDateId = 6004,
    SearchId = 6005,
    FirstTextId = 6006,
    SecondTextId = 6007,
};

// `choiceEntries` puts the "None" label first, so index 0 selects it in every choice.
constexpr int noneEntry = 0;

// The label is the untranslated text: wxTRANSLATE only marks it for the catalogue, and the
// constructor looks the translation up at run time.
struct TextCriterion {
    const char* label;
    const char* field;
    const char* comparison;
};
// A "like" row matches by prefix, because `appendTextCriterion` adds a % to its value; the "=" row
// sends the text as typed.
constexpr TextCriterion textCriteria[] = {
    {wxTRANSLATE("Name"), "Name", "like"},         {wxTRANSLATE("Firstname"), "Firstname", "like"},
    {wxTRANSLATE("Dicom Id"), "IDDicom", "like"},  {wxTRANSLATE("Hospital"), "Hopital", "like"},
    {wxTRANSLATE("Modality"), "Modality", "like"}, {wxTRANSLATE("Acq. zone"), "Acquisition_Zo", "like"},
    {wxTRANSLATE("Labo Id"), "LaboID", "="},
};

// Two rows may name the same field, as a single day and as a period; `isPeriod` tells them apart.
struct DateCriterion {
    const char* label;
    const char* field;
    bool isPeriod;
};
constexpr DateCriterion dateCriteria[] = {
    {wxTRANSLATE("Acq. date"), "Date", false},
    {wxTRANSLATE("Acq. period date"), "Date", true},
    {wxTRANSLATE("Birthday"), "Birthday", false},
    {wxTRANSLATE("Birthday period"), "Birthday", true},
};

// The map's order decides the order of the entries, not that of the table: untranslated, the text
// criteria run from "Acq. zone" through "Dicom Id" to "Name", after "None".
wxArrayString choiceEntries(const wxString& noneLabel, const std::map<wxString, std::string>& fields)
{
    wxArrayString entries;
    entries.Add(noneLabel);
    for (const auto& [label, field] : fields)
        entries.Add(label);
    return entries;
}

wxChoice* newChoice(wxWindow* parent, WindowId id, const wxArrayString& entries)
{
    auto* choice = new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, entries);
    choice->SetSelection(noneEntry);
    return choice;
}

wxTextCtrl* newText(wxWindow* parent, WindowId id)
{
    // Without wxTE_PROCESS_ENTER the control would send no EVT_TEXT_ENTER, and Enter would not
    // start a search.
    auto* text =
        new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    text->Disable();
    return text;
}

wxDatePickerCtrl* newDatePicker(wxWindow* parent, WindowId id)
{
    auto* picker = new wxDatePickerCtrl(parent, id, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize,
                                        wxDP_SHOWCENTURY);
    picker->Disable();
    picker->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxDateTime(1, wxDateTime::Jan, 2100));
    return picker;
}

// With the format as written, 5 March 2024 gives "20240305"; at this fixed width, text order is
// also date order.
std::string queryDate(const wxDatePickerCtrl& picker)
{
    return picker.GetValue().Format(_("%Y%m%d")).utf8_string();
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(PatientSelector, wxPanel)
    EVT_CHOICE(FirstChoiceId, PatientSelector::onFirstChoice)
    EVT_CHOICE(SecondChoiceId, PatientSelector::onSecondChoice)
    EVT_CHOICE(DateChoiceId, PatientSelector::onThirdChoice)
    EVT_DATE_CHANGED(StartDateId, PatientSelector::onStartDate)
    EVT_DATE_CHANGED(EndDateId, PatientSelector::onEndDate)
    EVT_BUTTON(SearchId, PatientSelector::onSearch)
    EVT_TEXT_ENTER(FirstTextId, PatientSelector::onSearch)
    EVT_TEXT_ENTER(SecondTextId, PatientSelector::onSearch)
wxEND_EVENT_TABLE()

PatientSelector::PatientSelector(wxWindow* parent)
    // clang-format on
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(365, 220)), m_noneLabel(_("None"))
{
    // The labels must stay distinct once translated: two equal ones would share a map entry, and
    // the later row would replace the earlier.
    for (const TextCriterion& criterion : textCriteria) {
        const wxString label = wxGetTranslation(criterion.label);
        m_textCriteriaFields[label] = criterion.field;
        m_textCriteriaOperators[label] = criterion.comparison;
    }
    m_textCriteriaLabels = choiceEntries(m_noneLabel, m_textCriteriaFields);
    for (const DateCriterion& criterion : dateCriteria) {
        const wxString label = wxGetTranslation(criterion.label);
        m_dateCriteriaFields[label] = criterion.field;
        m_dateCriteriaIsPeriod[label] = criterion.isPeriod;
    }
    m_dateCriteriaLabels = choiceEntries(m_noneLabel, m_dateCriteriaFields);
    createContent();
}

void PatientSelector::createContent()
{
    auto* button = new wxButton(this, SearchId, _("Search in database"), wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT);
    // Both text choices get the same entries, which lets `followTextChoice` detect a repeated
    // criterion by comparing labels.
    m_firstChoice = newChoice(this, FirstChoiceId, m_textCriteriaLabels);
    m_firstText = newText(this, FirstTextId);
    m_secondChoice = newChoice(this, SecondChoiceId, m_textCriteriaLabels);
    m_secondText = newText(this, SecondTextId);
    m_dateChoice = newChoice(this, DateChoiceId, m_dateCriteriaLabels);
    m_startDatePicker = newDatePicker(this, StartDateId);
    m_endDatePicker = newDatePicker(this, EndDateId);

    auto* dates = new wxFlexGridSizer(2, 8, 8);
    dates->Add(new wxStaticText(this, wxID_ANY, _(" Start time : ")));
    dates->Add(m_startDatePicker);
    dates->Add(new wxStaticText(this, wxID_ANY, _(" End time : ")));
    dates->Add(m_endDatePicker);

    // Cells fill row by row, two to a row, so the spacers hold places: removing one would shift
    // every control after it into the other column.
    auto* criteria = new wxFlexGridSizer(2, 8, 8);
    criteria->AddGrowableCol(1);
    criteria->Add(8, 8);
    criteria->Add(8, 8);
    criteria->Add(button);
    criteria->Add(8, 8);
    criteria->Add(8, 8);
    criteria->Add(8, 8);
    criteria->Add(m_firstChoice);
    criteria->Add(m_firstText, 1, wxEXPAND);
    criteria->Add(m_secondChoice);
    criteria->Add(m_secondText, 1, wxEXPAND);
    criteria->Add(m_dateChoice);
    criteria->Add(dates);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(10, 10);
    row->Add(criteria, 1);
    row->Add(10, 10);
    SetSizer(row);
}

void PatientSelector::onFirstChoice(wxCommandEvent&)
{
    followTextChoice(*m_firstChoice, *m_firstText, *m_secondChoice, _("First query not avaible"),
                     _(" is already selected in the second query."));
}

void PatientSelector::onSecondChoice(wxCommandEvent&)
{
    followTextChoice(*m_secondChoice, *m_secondText, *m_firstChoice, _("Second query not avaible"),
                     _(" is already selected in the first query."));
}

void PatientSelector::onThirdChoice(wxCommandEvent&)
{
    followDateChoice();
}

void PatientSelector::followTextChoice(wxChoice& choice, wxTextCtrl& text, const wxChoice& other,
                                       const wxString& title, const wxString& ending)
{
    const wxString label = choice.GetStringSelection();
    if (label != m_noneLabel) {
        // Two choices at "None" never get here, so equal labels mean a real criterion chosen
        // twice.
        if (label != other.GetStringSelection()) {
            // Text already typed is kept when the user moves from one criterion to another.
            text.Enable();
            return;
        }
        detail::warn(wxGetTranslation(_("You cannot select twice the same query. ") + label + ending), title);
        // SetSelection sends no event, so the refused choice falls through to the lines that empty
        // and lock its text, just as if the user had picked "None".
        choice.SetSelection(noneEntry);
    }
    text.Clear();
    text.Disable();
}

void PatientSelector::followDateChoice()
{
    const wxString label = m_dateChoice->GetStringSelection();
    const bool isChosen = label != m_noneLabel;
    m_startDatePicker->Enable(isChosen);
    // `isChosen` comes first because operator[] would otherwise add an entry for "None" to the
    // map.
    m_endDatePicker->Enable(isChosen && m_dateCriteriaIsPeriod[label]);
}

// Gives three strings per condition, in form order: "Name" with the text Du and "Birthday" on 5
// March 1980 yield Name, like, Du%, Birthday, =, 19800305. It can't be const, as unusable criteria
// are reset on the way.
std::vector<std::string> PatientSelector::createDatabaseQuery()
{
    std::vector<std::string> query;
    appendTextCriterion(query, *m_firstChoice, *m_firstText);
    appendTextCriterion(query, *m_secondChoice, *m_secondText);
    appendDateCriterion(query);
    return query;
}

void PatientSelector::appendTextCriterion(std::vector<std::string>& query, wxChoice& choice,
                                          const wxTextCtrl& text)
{
    const wxString label = choice.GetStringSelection();
    if (label == m_noneLabel)
        return;
    const std::string value = text.GetValue().utf8_string();
    if (value.empty()) {
        // Sent on, an empty text would turn a "like" criterion into the bare pattern %.
        choice.SetSelection(noneEntry);
        return;
    }
    const std::string& comparison = m_textCriteriaOperators[label];
    query.insert(query.end(), {m_textCriteriaFields[label], comparison,
                               comparison == m_likeOperator ? value + '%' : value});
}

void PatientSelector::appendDateCriterion(std::vector<std::string>& query)
{
    const wxString label = m_dateChoice->GetStringSelection();
    if (label == m_noneLabel)
        return;
    const std::string& field = m_dateCriteriaFields[label];
    if (!m_dateCriteriaIsPeriod[label]) {
        // A single day is read from the start picker, the only one enabled for it.
        query.insert(query.end(), {field, "=", queryDate(*m_startDatePicker)});
    } else if (m_endDatePicker->GetValue() < m_startDatePicker->GetValue()) {
        detail::warn(
            _("Your period research is not avaible (End period < Start period). The research process "
              "does not use this criteria."),
            _("Third query not avaible"));
        // The selection changes without an event, so the pickers have to be disabled by the
        // explicit call.
        m_dateChoice->SetSelection(noneEntry);
        followDateChoice();
    } else {
        // Both ends are included, so equal dates make a valid period of one day.
        query.insert(query.end(), {field, ">=", queryDate(*m_startDatePicker)});
        query.insert(query.end(), {field, "<=", queryDate(*m_endDatePicker)});
    }
}

void PatientSelector::onSearch(wxCommandEvent&)
{
    PatientList patients = search();
    // The event only borrows the list. A failed search arrives as an empty one, so the observers
    // still replace what they showed before.
    PatientSelectorEvent event(patients.get());
    notifyObservers(event);
    // Only now have the observers let go of the former list.
    m_observedPatients = std::move(patients);
}

PatientSelector::PatientList PatientSelector::search()
{
    // Built before the busy cursor appears, because a reversed period opens a warning that the
    // user must answer.
    std::vector<std::string> query = createDatabaseQuery();
    const wxBusyCursor busy;
    try {
        dbkro::dbkro client;
        // Without criteria all patients are requested, and an empty answer brings no advice to try
        // another query.
        if (query.empty())
            return PatientList(client.getPatientsList());
        PatientList patients(client.getPatientsList(&query));
        if (patients->empty())
            detail::warn(_("You must process another query."), _("Patients not found"));
        return patients;
    } catch (const std::exception& error) {
        detail::reportFailure(error, 310);
        // An empty vector rather than null, because AcquisitionSelector::process dereferences the
        // pointer it receives.
        return PatientList(new std::vector<kro::CPatient*>);
    }
}

} // namespace ioKro
