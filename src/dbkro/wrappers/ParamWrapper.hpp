#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/CParam.hpp>

namespace dbkro {

/// PatientWrapper states the rules of all wrappers.
class ParamWrapper {
public:
    /// In key order, with copies of the texts.
    static ns1__ArrayOfWSParamElement* getWSParam(kro::CParam* object);
    /// Sets the entries that `elements`, which may be null, names; the others stay.
    static void setKROParam(ns1__ArrayOfWSParamElement* elements, kro::CParam* object);
};

} // namespace dbkro
