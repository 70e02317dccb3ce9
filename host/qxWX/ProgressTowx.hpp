#pragma once

#include <memory>
#include <string>

class wxProgressDialog;

namespace qxWX {

/// A modal progress dialog, open for as long as the object lives, that serves as a handler of a
/// qxTools::ProgressAdviser. Its texts are UTF-8; the first message sets its width.
class ProgressTowx {
public:
    ProgressTowx(const std::string& title, const std::string& message);
    ~ProgressTowx();

    void operator()(float fraction, const std::string& message);

private:
    std::unique_ptr<wxProgressDialog> m_dialog;
};

} // namespace qxWX
