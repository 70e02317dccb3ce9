#include <dbkro/dbkro.hpp>
#include <ioKro/selector/AcquisitionSelector.hpp>
#include <ioKro/selector/DialogPatientSelector.hpp>
#include <ioKro/selector/PatientSelector.hpp>
#include <ioKro/selector/detail/reports.hpp>
#include <kro/DictionaryOrgan.hpp>

#include <wx/aui/dockart.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace ioKro {
namespace {

wxAuiPaneInfo pane(const wxString& caption)
{
    return wxAuiPaneInfo().Caption(caption).CloseButton(false);
}

/// The least room for the panes: the placeholder above the search panel on the left, each at its minimum,
/// and the acquisition panel at its minimum in the centre, with the captions, borders and sashes between.
wxSize dockedMinimum(wxAuiManager& manager, const wxWindow* placeholder, wxSize search, wxSize acquisition)
{
    wxAuiDockArt& art = *manager.GetArtProvider();
    const int caption = art.GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const int border = art.GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    const int sash = art.GetMetric(wxAUI_DOCKART_SASH_SIZE);
    // One line of its text, at least.
    const wxSize text(0, 2 * placeholder->GetCharHeight());
    const int pane = caption + 2 * border;
    return {std::max(search.x, text.x) + 2 * border + sash + acquisition.x + 2 * border,
            std::max(2 * pane + text.y + sash + search.y, pane + acquisition.y)};
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(DialogPatientSelector, wxDialog)
    EVT_BUTTON(wxID_OK, DialogPatientSelector::onOk)
    EVT_BUTTON(wxID_CANCEL, DialogPatientSelector::onCancel)
wxEND_EVENT_TABLE()

DialogPatientSelector::DialogPatientSelector(wxWindow* parent, boost::filesystem::path folder)
    // clang-format on
    : wxDialog(parent, wxID_ANY, L"Acquisition Selection", wxDefaultPosition, wxSize(1000, 700),
               wxDEFAULT_DIALOG_STYLE | wxMAXIMIZE_BOX | wxRESIZE_BORDER),
      m_folder(std::move(folder))
{
    createContent();
}

DialogPatientSelector::~DialogPatientSelector()
{
    detail::logError("~DialogPatientSelector => ToDo", 1159);
    m_dockingManager.UnInit();
    // Left to the toolkit, the search panel would go first, and with it the patients that the tree shows.
    m_acquisitionSelector->Destroy();
}

void DialogPatientSelector::createContent()
{
    auto* panel = new wxPanel(this);
    m_dockingManager.SetManagedWindow(panel);
    auto* placeholder = new wxTextCtrl(panel, wxID_ANY, _("There is not installed visualisation system."),
                                       wxDefaultPosition, wxSize(200, 200), wxTE_MULTILINE | wxNO_BORDER);
    m_patientSelector = new PatientSelector(panel);
    m_acquisitionSelector = new AcquisitionSelector(panel);
    // Read before the manager lays the panes out, which gives each window the size it then has as minimum.
    const wxSize acquisitionMinimum = m_acquisitionSelector->GetMinSize();

    m_dockingManager.AddPane(placeholder, pane(L"Visualisation").Left().Floatable(false));
    // Under some themes and languages the controls need more room than the panel is created with.
    wxSize minSize = m_patientSelector->GetSize();
    minSize.IncTo(m_patientSelector->GetBestSize());
    m_dockingManager.AddPane(m_patientSelector,
                             pane(L"Patient selection").Left().Floatable(false).MinSize(minSize));
    m_dockingManager.AddPane(m_acquisitionSelector, pane(L"Patient information").Centre());
    m_dockingManager.Update();

    panel->SetMinSize(dockedMinimum(m_dockingManager, placeholder, minSize, acquisitionMinimum));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(10, 10);
    sizer->Add(panel, 1, wxEXPAND);
    sizer->Add(10, 10);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND);
    sizer->Add(10, 10);
    SetSizer(sizer);
    // Smaller, the panes would cut their texts and the patient list; the dialog keeps its size until then.
    SetMinClientSize(sizer->CalcMin());

    m_patientSelector->registerObserver(*m_acquisitionSelector);
}

void DialogPatientSelector::onOk(wxCommandEvent& event)
{
    const wxBusyCursor busy;
    if (!m_acquisitionSelector->anAcquisitionIsSelected()) {
        detail::warn(_("You must select an acquisition."), _("Invalid selection"));
        return;
    }

    try {
        dbkro::dbkro client;
        kro::DictionaryOrgan::m_vectAllOrgans.clear();
        m_patient = client.getAcquisition(m_acquisitionSelector->getAcquisition()->laboID, m_folder.string());
        if (m_patient) {
            event.Skip();
        } else {
            detail::logError("DialogPatientSelector::onOk : Impossible to load the patient from database",
                             1190);
            client.getLastError();
        }
    } catch (const std::exception& error) {
        detail::reportFailure(error, 1197);
    }
}

void DialogPatientSelector::onCancel(wxCommandEvent& event)
{
    m_acquisitionSelector->cancelOperation();
    event.Skip();
}

} // namespace ioKro
