#include <ioKro/detail/decodeText.hpp>
#include <ioKro/selector/detail/treeNodes.hpp>

#include <wx/intl.h>

#include <algorithm>

namespace ioKro {
namespace {

template <class T>
wxTreeItemId appendNode(wxTreeCtrl& tree, const wxTreeItemId& parent, const wxString& label, T* object)
{
    const wxTreeItemId node = tree.AppendItem(parent, label);
    tree.SetItemData(node, new MyTreeItemData<T>(object));
    return node;
}

} // namespace

void CreatePatientTreeNode::operator()(kro::CPatient* patient) const
{
    if (!patient)
        return;
    const std::string label =
        patient->name == patient->firstname ? patient->name : patient->name + ' ' + patient->firstname;
    const wxTreeItemId node = appendNode(*m_tree, m_tree->GetRootItem(), detail::decodeText(label), patient);
    std::for_each(patient->studies.begin(), patient->studies.end(), CreateStudyTreeNode{m_tree, node});
}

void CreateStudyTreeNode::operator()(kro::CStudy* study) const
{
    if (!study)
        return;
    const wxTreeItemId node =
        appendNode(*m_tree, m_parent, _("Study ") + detail::decodeText(study->uid), study);
    std::for_each(study->acquisitions.begin(), study->acquisitions.end(),
                  CreateAcquisitionTreeNode{m_tree, node});
}

void CreateAcquisitionTreeNode::operator()(kro::CAcquisition* acquisition) const
{
    if (acquisition)
        appendNode(*m_tree, m_parent, _("Acquisition ") + detail::decodeText(acquisition->uid), acquisition);
}

} // namespace ioKro
