/*
 * Gives the patient message its destructor, compiled once here.
 */
#include <qxComEd/PatientMsg.hpp>

namespace qxComEd {

PatientMsg::~PatientMsg() = default;

} // namespace qxComEd
