#include <kro/DictionaryOrgan.hpp>

namespace kro {

DictionaryOrgan::DictionaryOrgan() = default;
DictionaryOrgan::DictionaryOrgan(const DictionaryOrgan&) = default;
DictionaryOrgan& DictionaryOrgan::operator=(const DictionaryOrgan&) = default;
DictionaryOrgan::~DictionaryOrgan() = default;

} // namespace kro
