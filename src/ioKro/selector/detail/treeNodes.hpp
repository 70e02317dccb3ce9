#pragma once

#include <kro/CPatient.hpp>

#include <wx/treectrl.h>

namespace ioKro {

/// The model object that a node shows. The tree owns this, but not the object.
template <class T>
class MyTreeItemData : public wxTreeItemData {
public:
    explicit MyTreeItemData(T* object) : m_object(object) {}

    T* m_object;
};

// Each of these appends the node of a model object and the nodes of its children, and skips a null entry.

struct CreatePatientTreeNode {
    void operator()(kro::CPatient* patient) const;

    wxTreeCtrl* m_tree;
};

struct CreateStudyTreeNode {
    void operator()(kro::CStudy* study) const;

    wxTreeCtrl* m_tree;
    wxTreeItemId m_parent;
};

struct CreateAcquisitionTreeNode {
    void operator()(kro::CAcquisition* acquisition) const;

    wxTreeCtrl* m_tree;
    wxTreeItemId m_parent;
};

} // namespace ioKro
