#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/ProcessObjectParameter.hpp>

namespace dbkro {

/// PatientWrapper states the rules of all wrappers.
class ProcessObjectParamWrapper {
public:
    static ns1__WSProcessObjectParam* getWSProcessObjectParam(kro::ProcessObjectParameter* parameter);
    /// A missing text keeps the model's default.
    static kro::ProcessObjectParameter* getKROProcessObjectParam(ns1__WSProcessObjectParam* record);
};

} // namespace dbkro
