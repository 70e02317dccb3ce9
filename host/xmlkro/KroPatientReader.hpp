#pragma once

#include <qxData/ObjectIO.hpp>
#include <qxData/Patient.hpp>
#include <qxTools/ProgressAdviser.hpp>

namespace xmlkro {

/// Reads the patient of a data::location::Folder that CXmlKro::WritePatient described.
class KroPatientReader : public data::ObjectIO<data::Patient>, public qxTools::ProgressAdviser {
public:
    /// Replaces the patient's content. The stored image gets its pixels; the others have no buffer.
    /// No file outside the folder is opened. Throws qxTools::Failed, which names the file and the cause,
    /// and then leaves the patient as it was.
    void read();
};

} // namespace xmlkro
