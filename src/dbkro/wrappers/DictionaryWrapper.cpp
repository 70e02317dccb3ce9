#include <dbkro/wrappers/DictionaryOrganWrapper.hpp>
#include <dbkro/wrappers/DictionaryWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <kro/adopt.hpp>

#include <unordered_set>

namespace dbkro {

using detail::build;
using detail::items;
using detail::text;

void DictionaryWrapper::getWSDico(ns1__WSPatient* patient)
{
    auto dictionary = build<ns1__WSDictionary>();
    for (kro::DictionaryOrgan& organ : kro::DictionaryOrgan::m_vectAllOrgans)
        dictionary->append(dictionary->Organs, DictionaryOrganWrapper::getWSDicoOrgan(organ));
    patient->Dictionary = dictionary.release();
}

void DictionaryWrapper::getKRODico(ns1__WSPatient* patient)
{
    if (!patient->Dictionary)
        return;
    for (ns1__WSDictionaryOrgan* record : items(patient->Dictionary->Organs)) {
        const std::unique_ptr<kro::DictionaryOrgan> organ(DictionaryOrganWrapper::getKRODicoOrgan(record));
        kro::DictionaryOrgan::m_vectAllOrgans.push_back(*organ);
    }
}

void DictionaryWrapper::updateDictionary(ns1__WSPatient* patient)
{
    std::unordered_set<std::string> known;
    if (patient->Dictionary)
        for (const ns1__WSDictionaryOrgan* record : items(patient->Dictionary->Organs))
            known.insert(text(record->StructureType));

    for (kro::DictionaryOrgan& organ : kro::DictionaryOrgan::m_vectAllOrgans) {
        if (!known.insert(organ.structureType).second)
            continue;
        auto& records = detail::created(detail::created(patient->Dictionary).Organs).items;
        kro::adopt(records, DictionaryOrganWrapper::getWSDicoOrgan(organ));
    }
}

void copyDictionary(std::vector<kro::DictionaryOrgan>* target)
{
    // By position, since the target may be the dictionary itself.
    const auto& organs = kro::DictionaryOrgan::m_vectAllOrgans;
    for (std::size_t i = 0, count = organs.size(); i < count; ++i)
        target->push_back(organs[i]);
}

} // namespace dbkro
