#pragma once

#include <boost/filesystem/path.hpp>

/// The files of a patient folder.
namespace xmlkro::detail {

inline constexpr const char* descriptionFile = "patient.xml";
inline constexpr const char* storedImageFile = "0/0/patientImage.inr.gz";

/// The attribute of an image whose pixels are in the folder. The mere presence of a file proves nothing:
/// it may be left from another patient.
inline constexpr const char* storedAttribute = "stored";

/// `folder / relative`. Throws std::runtime_error when that is outside the folder, links followed.
boost::filesystem::path pathInside(const boost::filesystem::path& folder, const std::string& relative);

} // namespace xmlkro::detail
