#include <kro/OrganLink.hpp>

namespace kro {

OrganLink::OrganLink(const DictionaryOrgan* organ)
{
    if (organ)
        m_structureType = organ->structureType;
}

DictionaryOrgan* OrganLink::get() const
{
    if (m_structureType)
        for (DictionaryOrgan& organ : DictionaryOrgan::m_vectAllOrgans)
            if (organ.structureType == *m_structureType)
                return &organ;
    return nullptr;
}

} // namespace kro
