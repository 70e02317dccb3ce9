#pragma once

#include <kro/DictionaryOrgan.hpp>

#include <optional>
#include <string>

namespace kro {

/// A link to an entry of DictionaryOrgan::m_vectAllOrgans that is used like a pointer and cannot dangle.
///
/// It remembers a structure type and, each time it is followed, finds the first entry of that type; it
/// is null while there is none. A plain pointer taken from it lasts until the dictionary next changes.
class OrganLink {
public:
    OrganLink() = default;
    explicit OrganLink(std::string structureType) : m_structureType(std::move(structureType)) {}
    /// The link to the structure type of `organ`, or the null link.
    OrganLink(const DictionaryOrgan* organ);

    DictionaryOrgan* get() const;
    operator DictionaryOrgan*() const { return get(); }
    DictionaryOrgan* operator->() const { return get(); }

private:
    std::optional<std::string> m_structureType;
};

} // namespace kro
