#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/CPatient.hpp>

namespace dbkro {

/// Converts a patient between the model and the service's records. These rules hold for all wrappers:
///
/// A getWS function returns a new record tree that the caller owns. Deleting its root frees all of it,
/// link placeholders included. Its texts point into the model, which must outlive it unchanged. Null
/// entries of the model's lists are left out, and so are empty lists.
///
/// A getKRO function returns a new model object that the caller owns, and appends it to no parent. A
/// missing text reads as empty and a nil list item is skipped. A record that makes no sense gives
/// dbkroException, and nothing is left behind.
class PatientWrapper {
public:
    /// The record carries the whole organ dictionary.
    static ns1__WSPatient* getWSPatient(kro::CPatient* patient);
    /// Appends the record's organs to the dictionary.
    static kro::CPatient* getKROPatient(ns1__WSPatient* record);
};

} // namespace dbkro
