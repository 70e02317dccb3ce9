#pragma once

#include <stdexcept>

namespace runtime {

/// A bundle could not be loaded or started.
class RuntimeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace runtime
