#pragma once

#include <stdexcept>

namespace sulvar {

/// A request that the service will not carry out. The text becomes the fault's reason, which clients
/// print, so it never holds a session identifier.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace sulvar
