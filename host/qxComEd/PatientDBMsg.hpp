/*
 * Binds the generic modification message to the patient database, inheriting its constructor as it
 * is.
 */
#pragma once

#include <qxComEd/ModificationMsg.hpp>
#include <qxData/PatientDB.hpp>

namespace qxComEd {

class PatientDBMsg : public ModificationMsg<data::PatientDB> {
public:
    using ModificationMsg::ModificationMsg;
    ~PatientDBMsg() override;
};

} // namespace qxComEd
