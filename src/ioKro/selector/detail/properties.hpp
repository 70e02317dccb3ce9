#pragma once

#include <kro/CPatient.hpp>

#include <wx/string.h>

#include <vector>

namespace ioKro::detail {

/// One row of a property list, ready to be shown.
struct Property {
    wxString label;
    wxString value;
};

/// The rows from top to bottom.
std::vector<Property> propertiesOf(const kro::CPatient& patient);
std::vector<Property> propertiesOf(const kro::CStudy& study);
/// The acquisition must have its main image.
std::vector<Property> propertiesOf(const kro::CAcquisition& acquisition);

} // namespace ioKro::detail
