#pragma once

#include <kro/CPatient.hpp>

namespace xmlkro {

class CXmlKro {
public:
    /// Writes "patient.xml" into an existing folder, replacing the former one only once it is complete.
    /// The third argument is not used. Throws qxTools::Failed, which names the file and the cause.
    ///
    /// The description holds what kro::convertToKroPatient carries: the patient, its studies, their
    /// acquisitions and the fields of their images. When the first image of the first study has pixels,
    /// it is described as stored in "0/0/patientImage.inr.gz", which the caller then writes.
    static void WritePatient(const std::string& folder, const kro::CPatient* patient, const std::string&);
};

} // namespace xmlkro
