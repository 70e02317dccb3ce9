#pragma once

#include <dbkro/ClientFixture.hpp>
#include <ioKro/selector/showPatientSelector.hpp>
#include <krohost/SelectorDriver.hpp>
#include <support/MessageBoxes.hpp>

#include <wx/treectrl.h>
#include <wx/utils.h>

using Driver = krohost::SelectorDriver;

/// The real dialog on an empty local service. A test fails when it leaves the busy cursor on, a session
/// open, or a message box that it did not take.
class SelectorFixture : public ClientFixture {
protected:
    ~SelectorFixture() override { EXPECT_FALSE(wxIsBusy()); }

    /// What the dialog returns after the script; it loads into `target`.
    Patient run(const Driver::Script& script)
    {
        return Driver::run([&] { return ioKro::showPatientSelector(nullptr, target.path()); }, script);
    }

    /// The boxes since the last call, as "icon [caption] text".
    Texts takeBoxes()
    {
        Texts shown;
        for (const support::MessageBox& box : m_boxes.take()) {
            const char* icon = box.style == (wxOK | wxICON_ERROR)         ? "error"
                               : box.style == (wxOK | wxICON_EXCLAMATION) ? "warning"
                                                                          : "other";
            shown.push_back(icon + (" [" + box.caption + "] " + box.text));
        }
        return shown;
    }

    static bool shows(const Driver& user, const wxString& label)
    {
        return wxWindow::FindWindowByLabel(label, &user.dialog()) != nullptr;
    }

    /// The labels from top to bottom, with one ">" for each level below the patients.
    static Texts tree(const Driver& user)
    {
        const auto& tree = user.control<wxTreeCtrl>(Driver::Tree);
        Texts labels;
        const std::function<void(wxTreeItemId, std::string)> walk = [&](auto parent, auto indent) {
            wxTreeItemIdValue cookie;
            for (auto node = tree.GetFirstChild(parent, cookie); node.IsOk();
                 node = tree.GetNextChild(parent, cookie)) {
                labels.push_back(indent + tree.GetItemText(node).utf8_string());
                walk(node, indent + '>');
            }
        };
        walk(tree.GetRootItem(), "");
        return labels;
    }

private:
    support::MessageBoxes m_boxes;
};
