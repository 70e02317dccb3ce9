#pragma once

#include <stdexcept>

namespace qxTools {

/// The host's own error: an object could not be built, or a service could not do its work.
class Failed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qxTools
