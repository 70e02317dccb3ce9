/*
 * Gives the patient database message its destructor, compiled once here.
 */
#include <qxComEd/PatientDBMsg.hpp>

namespace qxComEd {

PatientDBMsg::~PatientDBMsg() = default;

} // namespace qxComEd
