#pragma once

#include <cstddef>
#include <string>

namespace qxTools {

/// The pixel type of an image, known at run time.
class DynamicType {
public:
    /// The "unspecified pixel type", of size 0.
    DynamicType() = default;

    /// Throws std::invalid_argument when no type has that name.
    explicit DynamicType(const std::string& name);

    /// "char", "signed" or "unsigned" followed by "char", "short" or "int", "float", or "double".
    const std::string& string() const { return m_name; }
    std::size_t sizeOf() const { return m_size; }

    bool operator==(const DynamicType& other) const { return m_name == other.m_name; }
    bool operator!=(const DynamicType& other) const { return !(*this == other); }

private:
    std::string m_name = "unspecified pixel type";
    std::size_t m_size = 0;
};

/// The dynamic type of one of the C types that DynamicType::string() lists.
template <class T>
DynamicType makeDynamicType();

/// The type that `key` names. Throws std::invalid_argument when there is none.
template <class KeyType>
DynamicType makeDynamicType(const KeyType& key)
{
    return DynamicType(key);
}

} // namespace qxTools
