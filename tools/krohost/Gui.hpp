#pragma once

namespace krohost {

/// The toolkit, running in the user's locale for as long as the object lives. One per process.
class Gui {
public:
    /// Throws std::runtime_error when there is no display.
    Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;
    ~Gui();
};

} // namespace krohost
