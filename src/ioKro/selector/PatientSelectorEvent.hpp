#pragma once

#include <kro/CPatient.hpp>

#include <vector>

namespace ioKro {

/// The result of one search.
class PatientSelectorEvent {
public:
    explicit PatientSelectorEvent(std::vector<kro::CPatient*>* patients) : m_vectPatients(patients) {}

    /// Not owned, never null. The list and its patients last until the next event has been delivered or the
    /// sender is destroyed.
    std::vector<kro::CPatient*>* m_vectPatients;
};

} // namespace ioKro
