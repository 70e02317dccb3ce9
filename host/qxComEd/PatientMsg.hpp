/*
 * Binds the generic modification message to a single patient, inheriting its constructor.
 */
#pragma once

#include <qxComEd/ModificationMsg.hpp>
#include <qxData/Patient.hpp>

namespace qxComEd {

class PatientMsg : public ModificationMsg<data::Patient> {
public:
    using ModificationMsg::ModificationMsg;
    ~PatientMsg() override;
};

} // namespace qxComEd
