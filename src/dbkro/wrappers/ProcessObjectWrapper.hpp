#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/Pipeline.hpp>

namespace dbkro {

/// PatientWrapper states the rules of all wrappers.
/// An output port without image travels as a blank image record, so that the others keep their ports.
class ProcessObjectWrapper {
public:
    static ns1__WSProcessObject* getWSProcessObject(kro::ProcessObject* object);
    static kro::ProcessObject* getKROProcessObject(ns1__WSProcessObject* record, kro::Pipeline* pipeline);
};

} // namespace dbkro
