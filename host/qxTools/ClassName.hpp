#pragma once

#include <string>

namespace qxTools {

/// The name that a type declares for itself, as opposed to the compiler's (see Demangler).
struct ClassName {
    /// Records the name, in place of a former one. Returns true, so that it can initialise a static.
    template <class T>
    static bool registration(const std::string& name)
    {
        of<T>() = name;
        return true;
    }

    /// Empty until it is recorded.
    template <class T>
    static std::string& of()
    {
        static std::string name;
        return name;
    }
};

} // namespace qxTools
