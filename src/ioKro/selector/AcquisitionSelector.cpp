#include <ioKro/selector/AcquisitionSelector.hpp>
#include <ioKro/selector/detail/properties.hpp>
#include <ioKro/selector/detail/treeNodes.hpp>

#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ioKro {
namespace {

enum WindowId { TreeId = 6011, PatientInfoId = 6012, StudyInfoId = 6013, AcquisitionInfoId = 6014 };

/// The object of `node` if that is a T, and then `node` moves to its parent; otherwise null.
template <class T>
T* takeObject(const wxTreeCtrl& tree, wxTreeItemId& node)
{
    const auto* data = node.IsOk() ? dynamic_cast<MyTreeItemData<T>*>(tree.GetItemData(node)) : nullptr;
    if (!data)
        return nullptr;
    node = tree.GetItemParent(node);
    return data->m_object;
}

/// Makes `list` show `object`, or nothing for null, unless that is `current` already.
template <class T>
void showProperties(wxListCtrl& list, T*& current, T* object)
{
    if (object == current)
        return;
    current = object;
    list.DeleteAllItems();
    if (!object)
        return;
    for (const detail::Property& property : detail::propertiesOf(*object))
        list.SetItem(list.InsertItem(list.GetItemCount(), property.label), 1, property.value);
    // Without a header row, the user has no way to widen a column.
    list.SetColumnWidth(0, wxLIST_AUTOSIZE);
    list.SetColumnWidth(1, wxLIST_AUTOSIZE);
}

constexpr int minimumPaneSize = 250;
constexpr int propertyPaneWidth = 350;

/// The height at which `list` shows `rows` rows whole.
int heightForRows(wxListCtrl& list, std::size_t rows)
{
    list.InsertItem(0, wxEmptyString);
    wxRect row;
    list.GetItemRect(0, row);
    list.DeleteAllItems();
    return static_cast<int>(rows) * row.height + list.GetWindowBorderSize().y;
}

/// How many rows each property list has: the same for every patient, study and acquisition.
struct RowCounts {
    std::size_t patient;
    std::size_t study;
    std::size_t acquisition;
};

RowCounts rowCounts()
{
    kro::CPatient patient("", "", "", "", true, "");
    kro::CStudy study("", "", "", &patient, "");
    const kro::CAcquisition acquisition(0, "", &study, "", "");
    return {detail::propertiesOf(patient).size(), detail::propertiesOf(study).size(),
            detail::propertiesOf(acquisition).size()};
}

/// Splits `splitter` between `left` and `right`, which takes `rightWidth` pixels at the first size that
/// leaves both panes their minimum, and keeps that share as the splitter is resized or until the user
/// moves the sash. Left to itself, the splitter would keep the left pane's width and shrink the right one.
void splitKeepingShare(wxSplitterWindow& splitter, wxWindow* left, wxWindow* right, int rightWidth)
{
    splitter.SetMinimumPaneSize(minimumPaneSize);
    splitter.SplitVertically(left, right, 0);
    const auto rightShare = std::make_shared<double>(0);
    splitter.Bind(wxEVT_SIZE, [&splitter, rightWidth, rightShare](wxSizeEvent& event) {
        const int width = splitter.GetClientSize().x;
        const int sash = splitter.GetSashSize();
        if (*rightShare == 0 && width >= 2 * minimumPaneSize + sash)
            *rightShare = double(rightWidth) / width;
        if (*rightShare > 0) {
            const int position = width - static_cast<int>(std::lround(*rightShare * width));
            // Too narrow for both minimums, the panes give way in proportion.
            splitter.SetMinimumPaneSize(
                std::max(0, std::min({minimumPaneSize, position, width - position - sash})));
            splitter.SetSashPosition(position, false);
        }
        event.Skip();
    });
    splitter.Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [&splitter, rightShare](wxSplitterEvent& event) {
        if (const int width = splitter.GetClientSize().x; width > 0)
            *rightShare = 1 - double(event.GetSashPosition()) / width;
        event.Skip();
    });
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(AcquisitionSelector, wxPanel)
    EVT_TREE_SEL_CHANGED(TreeId, AcquisitionSelector::onSelectionChanged)
wxEND_EVENT_TABLE()

AcquisitionSelector::AcquisitionSelector(wxWindow* parent)
    // clang-format on
    : wxPanel(parent)
{
    createContent();
}

AcquisitionSelector::~AcquisitionSelector()
{
    clear();
}

void AcquisitionSelector::createContent()
{
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    auto* splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    wxWindow* left = createTreePane(splitter, font);
    wxWindow* right = createPropertyPane(splitter, font);
    // At the default position, halfway, the sash would cut off the end of the voxel size.
    splitKeepingShare(*splitter, left, right, propertyPaneWidth);
    // The least room in which the tree keeps its pane and every row of the properties shows whole.
    splitter->SetMinSize(wxSize(minimumPaneSize + splitter->GetSashSize() + propertyPaneWidth,
                                std::max(left->GetMinSize().y, right->GetMinSize().y)));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(splitter, 1, wxEXPAND);
    SetSizer(sizer);
    SetMinSize(sizer->CalcMin());
}

wxWindow* AcquisitionSelector::createTreePane(wxWindow* parent, const wxFont& font)
{
    auto* pane = new wxPanel(parent);
    m_tree = new wxTreeCtrl(pane, TreeId, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT |
                                wxSUNKEN_BORDER);
    m_patientListLabel = new wxStaticText(pane, wxID_ANY, _("Patient list (0)"));
    m_patientListLabel->SetFont(font);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_patientListLabel, 0, wxEXPAND);
    sizer->Add(3, 3);
    sizer->Add(m_tree, 1, wxEXPAND);
    sizer->Add(3, 3);
    pane->SetSizer(sizer);
    return pane;
}

wxWindow* AcquisitionSelector::createPropertyPane(wxWindow* parent, const wxFont& font)
{
    auto* pane = new wxPanel(parent);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    pane->SetSizer(sizer);
    const auto addList = [&](const wxString& title, WindowId id, int proportion, std::size_t rows) {
        auto* heading = new wxStaticText(pane, wxID_ANY, title);
        heading->SetFont(font);
        auto* list = new wxListCtrl(pane, id, wxDefaultPosition, wxDefaultSize,
                                    wxLC_REPORT | wxLC_NO_HEADER | wxSUNKEN_BORDER);
        list->InsertColumn(0, _("Property Name"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
        list->InsertColumn(1, _("Value"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
        // The toolkit's own minimum would outweigh the proportions and hide the last rows; this one, with
        // the proportions, keeps every row of each list in view.
        list->SetMinSize(wxSize(0, heightForRows(*list, rows)));
        sizer->Add(heading);
        sizer->Add(3, 3);
        sizer->Add(list, proportion, wxEXPAND);
        return list;
    };
    const RowCounts rows = rowCounts();
    m_patientInfoList = addList(_("Patient information"), PatientInfoId, 1, rows.patient);
    sizer->Add(7, 7);
    m_studyInfoList = addList(_("Study information"), StudyInfoId, 1, rows.study);
    sizer->Add(7, 7);
    m_acquisitionInfoList = addList(_("Acquisition information"), AcquisitionInfoId, 3, rows.acquisition);
    pane->SetMinSize(sizer->CalcMin());
    return pane;
}

void AcquisitionSelector::process(PatientSelectorEvent& event)
{
    clear();
    m_tree->AddRoot(wxEmptyString);
    const std::vector<kro::CPatient*>& patients = *event.m_vectPatients;
    std::for_each(patients.begin(), patients.end(), CreatePatientTreeNode{m_tree});
    m_patientListLabel->SetLabel(
        _("Patient List (") + wxString::Format("%lu", static_cast<unsigned long>(patients.size())) + _(")"));
}

void AcquisitionSelector::cancelOperation()
{
    m_currentPatient = nullptr;
    m_currentStudy = nullptr;
    m_currentAcquisition = nullptr;
}

void AcquisitionSelector::clear()
{
    cancelOperation();
    m_patientInfoList->DeleteAllItems();
    m_studyInfoList->DeleteAllItems();
    m_acquisitionInfoList->DeleteAllItems();
    m_tree->DeleteAllItems();
}

void AcquisitionSelector::onSelectionChanged(wxTreeEvent& event)
{
    wxTreeItemId node = event.GetItem();
    updateAcquisition(takeObject<kro::CAcquisition>(*m_tree, node));
    updateStudy(takeObject<kro::CStudy>(*m_tree, node));
    updatePatient(takeObject<kro::CPatient>(*m_tree, node));
}

void AcquisitionSelector::updatePatient(kro::CPatient* patient)
{
    showProperties(*m_patientInfoList, m_currentPatient, patient);
}

void AcquisitionSelector::updateStudy(kro::CStudy* study)
{
    showProperties(*m_studyInfoList, m_currentStudy, study);
}

void AcquisitionSelector::updateAcquisition(kro::CAcquisition* acquisition)
{
    showProperties(*m_acquisitionInfoList, m_currentAcquisition, acquisition);
}

} // namespace ioKro
