#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/DictionaryOrgan.hpp>

namespace dbkro {

/// PatientWrapper states the rules of all wrappers. An organ's parameters are neither sent nor read.
class DictionaryOrganWrapper {
public:
    /// With copies of the texts, since the dictionary's entries move when it grows.
    static ns1__WSDictionaryOrgan* getWSDicoOrgan(kro::DictionaryOrgan& organ);
    static kro::DictionaryOrgan* getKRODicoOrgan(ns1__WSDictionaryOrgan* record);
};

} // namespace dbkro
