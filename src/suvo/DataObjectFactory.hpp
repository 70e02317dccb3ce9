#pragma once

#include <suvo/DataObject.hpp>

#include <string>

namespace suvo {

/// Creates data objects by type name. It knows "ImageObject"; any other name is reported on standard output.
class DataObjectFactory {
public:
    virtual ~DataObjectFactory() = default;

    /// The caller owns the result, which is null for an unknown name.
    static DataObject* createInstance(const std::string& type);
    static bool isValidDataObectType(const std::string& type);
};

} // namespace suvo
