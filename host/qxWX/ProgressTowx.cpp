/*
 * Shows progress calls in a wx dialog, cutting the fraction down to a whole step, so that 0.256
 * gives step 25.
 */
#include <qxWX/ProgressTowx.hpp>

#include <wx/progdlg.h>

#include <algorithm>

namespace qxWX {

constexpr int steps = 100;

// Without wxPD_AUTO_HIDE the last step would wait for the user.
ProgressTowx::ProgressTowx(const std::string& title, const std::string& message)
    : m_dialog(std::make_unique<wxProgressDialog>(wxString::FromUTF8(title), wxString::FromUTF8(message),
                                                  steps, nullptr, wxPD_APP_MODAL | wxPD_AUTO_HIDE))
{
}

// Defined here because the unique_ptr needs the complete wxProgressDialog to delete it.
ProgressTowx::~ProgressTowx() = default;

void ProgressTowx::operator()(float fraction, const std::string& message)
{
    m_dialog->Update(static_cast<int>(std::clamp(fraction, 0.F, 1.F) * steps), wxString::FromUTF8(message));
}

} // namespace qxWX
