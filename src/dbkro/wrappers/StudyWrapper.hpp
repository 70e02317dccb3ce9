#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/CStudy.hpp>

namespace dbkro {

/// PatientWrapper states the rules of all wrappers.
class StudyWrapper {
public:
    /// The result refers to the organ records of `patient`, which must outlive it.
    static ns1__WSStudy* getWSStudy(kro::CStudy* study, ns1__WSPatient* patient);
    static kro::CStudy* getKROStudy(ns1__WSStudy* record, kro::CPatient* patient);
};

} // namespace dbkro
