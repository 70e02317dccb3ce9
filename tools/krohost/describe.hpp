#pragma once

#include <qxData/Patient.hpp>

#include <iosfwd>

namespace krohost {

/// Writes one line for the patient and for each study and acquisition. Texts go out as they are stored.
void describe(std::ostream& stream, const data::Patient& patient);

} // namespace krohost
