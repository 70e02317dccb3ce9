#pragma once

#include <map>
#include <string>
#include <utility>

namespace kro {

/// Base of every model class: an open set of extra parameters, which the model never interprets.
/// Model texts are bytes, and a model object is used by one thread at a time.
class CParam {
public:
    /// From a parameter's key to its type name and value.
    using ParamMap = std::map<std::string, std::pair<std::string, std::string>>;

    virtual ~CParam() = default;

    /// Replaces the whole map.
    void SetAllParams(ParamMap params) { this->params = std::move(params); }

    ParamMap params;
};

} // namespace kro
