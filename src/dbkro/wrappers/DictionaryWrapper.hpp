#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/DictionaryOrgan.hpp>

#include <vector>

namespace dbkro {

/// Between kro::DictionaryOrgan::m_vectAllOrgans and the dictionary of a patient record.
class DictionaryWrapper {
public:
    /// Sets the record's `Dictionary` to a new one with every entry. The caller owns it.
    static void getWSDico(ns1__WSPatient* patient);
    /// Appends every organ of the record, repeats included.
    static void getKRODico(ns1__WSPatient* patient);
    /// Appends to a received record the organs whose structure type it lacks. The caller frees them with
    /// freeAdditions.
    static void updateDictionary(ns1__WSPatient* patient);
};

/// Appends a copy of every entry of the process-wide dictionary.
void copyDictionary(std::vector<kro::DictionaryOrgan>* target);

} // namespace dbkro
