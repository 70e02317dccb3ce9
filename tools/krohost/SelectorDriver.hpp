#pragma once

#include <kro/CPatient.hpp>

#include <wx/datetime.h>
#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace krohost {

/// Works the controls of the patient selection dialog in the user's place. It knows them only by their
/// fixed window identifiers. What a user could not do, such as typing in a disabled field, gives
/// std::runtime_error.
class SelectorDriver {
public:
    enum Id {
        FirstChoice = 6000,
        SecondChoice = 6001,
        StartDate = 6002,
        DateChoice = 6003,
        EndDate = 6004,
        Search = 6005,
        FirstText = 6006,
        SecondText = 6007,
        Tree = 6011,
        PatientList = 6012,
        StudyList = 6013,
        AcquisitionList = 6014,
        Ok = wxID_OK,
        Cancel = wxID_CANCEL,
    };
    using Script = std::function<void(SelectorDriver&)>;

    /// Calls `show`, runs `script` once the modal dialog is open, and returns what `show` returns. A dialog
    /// that the script leaves open is cancelled; what the script throws is thrown from here.
    static std::unique_ptr<kro::CPatient> run(const std::function<kro::CPatient*()>& show,
                                              const Script& script);

    explicit SelectorDriver(wxDialog& dialog) : m_dialog(dialog) {}

    wxDialog& dialog() const { return m_dialog; }

    template <class Control = wxWindow>
    Control& control(Id id) const
    {
        if (auto* found = dynamic_cast<Control*>(m_dialog.FindWindow(id)))
            return *found;
        throw std::runtime_error("The dialog has no such control as " + std::to_string(id) + '.');
    }

    void choose(Id choice, const wxString& entry);
    void type(Id field, const wxString& text);
    void pressEnter(Id field);
    void pick(Id picker, const wxDateTime& date);
    void click(Id button);
    /// `path` holds the position of a patient, then perhaps of one of its studies, then of an acquisition.
    void select(const std::vector<std::size_t>& path);

    /// Lets the toolkit lay out and paint what has changed.
    void settle();
    /// Saves as PNG what an X11 screen shows of the dialog.
    void saveScreenshot(const std::string& file);

private:
    template <class Control>
    Control& enabled(Id id) const;

    wxDialog& m_dialog;
};

} // namespace krohost
