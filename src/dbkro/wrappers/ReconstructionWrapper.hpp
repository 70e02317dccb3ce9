#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/CReconstruction.hpp>

namespace dbkro {

/// PatientWrapper states the rules of all wrappers.
class ReconstructionWrapper {
public:
    /// The result refers to the last organ record of its structure type in `patient`, which must outlive it.
    static ns1__WSReconstruction* getWSReconstruction(kro::CReconstruction* reconstruction,
                                                      ns1__WSPatient* patient);
    static kro::CReconstruction* getKROReconstruction(ns1__WSReconstruction* record,
                                                      kro::CAcquisition* acquisition);
};

} // namespace dbkro
