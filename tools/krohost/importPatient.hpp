#pragma once

#include <kro/CPatient.hpp>
#include <krohost/Host.hpp>

namespace krohost {

/// Saves into `target` a patient that the selection dialog has loaded below `downloads`, reads that folder
/// back, and prints each step. Throws when one fails, or when the name or the image comes back changed.
void importPatient(const Host& host, const kro::CPatient& loaded, const boost::filesystem::path& downloads,
                   const boost::filesystem::path& target);

} // namespace krohost
