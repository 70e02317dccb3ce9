#pragma once

#include <kro/CParam.hpp>

namespace kro {

/// A named parameter of a stored operator, with its value as text.
class ProcessObjectParameter : public CParam {
public:
    std::string idName = "ID_UNDIFINED_NAME";
    std::string literalValue = "VALUE_UNDEFINED";
};

} // namespace kro
