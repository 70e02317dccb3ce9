#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/CAcquisition.hpp>

#include <ctime>
#include <string>

namespace dbkro {

/// PatientWrapper states the rules of all wrappers.
class AcquisitionWrapper {
public:
    /// The result refers to the organ records of `patient`, which must outlive it. `printer`, `printerCorp`
    /// and `unsignedFlag` are not sent.
    static ns1__WSAcquisition* getWSAcquisition(kro::CAcquisition* acquisition, ns1__WSPatient* patient);
    /// Besides those, `axe`, the patient's size, weight and position, the radiations and the four event dates
    /// are not read.
    static kro::CAcquisition* getKROAcquisition(ns1__WSAcquisition* record, kro::CStudy* study);
};

/// Reads a local time in the host's XSD form, or else a date in the global locale's form. What the text does
/// not give is taken from the current time.
time_t convertDate(std::string date);

} // namespace dbkro
