/*
 * Operates a modal dialog from code by queueing a script that runs inside the dialog's own event
 * loop. Each action looks its control up by identifier, refuses it if disabled, changes it and,
 * where the change alone would not notify the dialog, sends the event a user would have caused.
 * Handlers run before the action returns, so a script can go straight on to the next step.
 */
#include <krohost/SelectorDriver.hpp>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/imagpng.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/wfstream.h>

namespace krohost {
namespace {

void send(wxWindow& control, wxEventType type)
{
    wxCommandEvent event(type, control.GetId());
    event.SetEventObject(&control);
    control.ProcessWindowEvent(event);
}

wxDialog* modalDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            return dialog;
    return nullptr;
}

} // namespace

std::unique_ptr<kro::CPatient> SelectorDriver::run(const std::function<kro::CPatient*()>& show,
                                                   const Script& script)
{
    std::exception_ptr failure;
    // A handler of its own, so that the pending call cannot outlive this function.
    wxEvtHandler starter;
    // Queued before show() blocks, the call runs once the dialog's modal loop handles pending
    // events.
    starter.CallAfter([&] {
        wxDialog* dialog = modalDialog();
        try {
            if (!dialog)
                throw std::runtime_error("The dialog did not open.");
            SelectorDriver driver(*dialog);
            script(driver);
        } catch (...) {
            // Kept for later, because an exception must not unwind through the toolkit's event
            // loop.
            failure = std::current_exception();
        }
        // The script may have closed the dialog itself, for instance with Ok; ending it twice is
        // an error.
        if (dialog && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    });
    // Owned before the failure is rethrown, so a patient returned despite it is freed.
    std::unique_ptr<kro::CPatient> patient(show());
    if (failure)
        std::rethrow_exception(failure);
    return patient;
}

template <class Control>
Control& SelectorDriver::enabled(Id id) const
{
    auto& found = control<Control>(id);
    if (!found.IsEnabled())
        throw std::runtime_error("The control " + std::to_string(id) + " is disabled.");
    return found;
}

void SelectorDriver::choose(Id choice, const wxString& entry)
{
    if (!enabled<wxChoice>(choice).SetStringSelection(entry))
        throw std::runtime_error("There is no criterion \"" + entry.utf8_string() + "\".");
    // SetStringSelection() changes the entry without sending an event.
    send(control(choice), wxEVT_CHOICE);
}

void SelectorDriver::type(Id field, const wxString& text)
{
    enabled<wxTextCtrl>(field).SetValue(text);
}

void SelectorDriver::pressEnter(Id field)
{
    send(enabled<wxTextCtrl>(field), wxEVT_TEXT_ENTER);
}

void SelectorDriver::pick(Id picker, const wxDateTime& date)
{
    auto& found = enabled<wxDatePickerCtrl>(picker);
    found.SetValue(date);
    wxDateEvent event(&found, date, wxEVT_DATE_CHANGED);
    found.ProcessWindowEvent(event);
}

void SelectorDriver::click(Id button)
{
    send(enabled<wxButton>(button), wxEVT_BUTTON);
}

// Walks down from the root: {1, 0} selects the first child of the root's second child. An empty
// path selects the root itself.
void SelectorDriver::select(const std::vector<std::size_t>& path)
{
    auto& tree = enabled<wxTreeCtrl>(Tree);
    wxTreeItemId node = tree.GetRootItem();
    for (const std::size_t position : path) {
        // The false counts direct children only, not all descendants.
        if (!node.IsOk() || position >= tree.GetChildrenCount(node, false))
            throw std::runtime_error("The tree has no such node to select.");
        wxTreeItemIdValue cookie;
        // GetNextChild() needs the same parent and cookie for every sibling, while node moves on.
        const wxTreeItemId parent = node;
        node = tree.GetFirstChild(parent, cookie);
        for (std::size_t skipped = 0; skipped < position; ++skipped)
            node = tree.GetNextChild(parent, cookie);
    }
    tree.SelectItem(node);
}

void SelectorDriver::settle()
{
    // The toolkit works in frames, which a clock of its own starts: there is no event to wait for.
    for (int frame = 0; frame < 15; ++frame) {
        // Fifteen rounds with 20 ms of sleep each give the toolkit at least 300 ms.
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

void SelectorDriver::saveScreenshot(const std::string& file)
{
    settle();
    wxBitmap bitmap(m_dialog.GetClientSize());
    wxScreenDC screen;
    // Copies from the screen, so a window lying over the dialog is in the picture too.
    wxMemoryDC(bitmap).Blit({0, 0}, bitmap.GetSize(), &screen, m_dialog.ClientToScreen(wxPoint(0, 0)));
    wxImage image = bitmap.ConvertToImage();
    wxFFileOutputStream stream(std::fopen(file.c_str(), "wb"));
    // Closing is part of the check, since buffered data may fail to reach the disk only then.
    if (!stream.IsOk() || !wxPNGHandler().SaveFile(&image, stream) || !stream.Close())
        throw std::runtime_error("Cannot write the screenshot " + file + '.');
}

} // namespace krohost
