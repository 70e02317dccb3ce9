#pragma once

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include <utility>
#include <vector>

namespace support {

/// What the user would have seen. The texts are UTF-8.
struct MessageBox {
    std::string caption;
    std::string text;
    long style;               ///< Buttons and icon.
    std::size_t otherWindows; ///< The top-level windows that were there behind it.
};

inline std::ostream& operator<<(std::ostream& stream, const MessageBox& box)
{
    return stream << '[' << box.caption << "] " << box.text;
}

/// While it lives, answers every message box with OK and records it; other dialogs run as usual.
/// A box that nobody took fails the test.
class MessageBoxes : public wxModalDialogHook {
public:
    MessageBoxes() { Register(); }
    ~MessageBoxes() override
    {
        for (const MessageBox& box : m_boxes)
            ADD_FAILURE() << "Unexpected message box: " << box;
    }

    /// The boxes since the last call.
    std::vector<MessageBox> take() { return std::exchange(m_boxes, {}); }

private:
    int Enter(wxDialog* dialog) override
    {
        const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box)
            return wxID_NONE;
        m_boxes.push_back({box->GetCaption().utf8_string(), box->GetMessage().utf8_string(),
                           box->GetMessageDialogStyle() & ~wxCENTRE,
                           wxTopLevelWindows.size() - wxTopLevelWindows.Member(dialog)});
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

    std::vector<MessageBox> m_boxes;
};

} // namespace support
