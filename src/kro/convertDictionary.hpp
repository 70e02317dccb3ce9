#pragma once

#include <kro/DictionaryOrgan.hpp>
#include <qxData/Dictionary.hpp>
#include <qxData/DictionaryOrgan.hpp>

/// Between the host's organ dictionary and DictionaryOrgan::m_vectAllOrgans. The parameter map is not
/// carried. Alpha is inverted on the way in only: stored records rely on that.
namespace kro {

/// The caller owns the result.
DictionaryOrgan* convertToKroDictionaryOrgan(boost::shared_ptr<const data::DictionaryOrgan> organ);

/// Replaces the process-wide dictionary. An element of another type gives std::invalid_argument; after
/// any failure the former dictionary is still there.
void convertToKroDictionary(boost::shared_ptr<const data::Dictionary> dictionary);

boost::shared_ptr<data::DictionaryOrgan> convertToDataDictionaryOrgan(const DictionaryOrgan* organ);

/// Every entry of the process-wide dictionary, in order.
boost::shared_ptr<data::Dictionary> convertToDataDictionary();

} // namespace kro
