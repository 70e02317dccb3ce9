#pragma once

#include <io/IReader.hpp>
#include <qxData/Patient.hpp>

#include <boost/filesystem/path.hpp>

namespace ioKro {

/// Reads a patient folder into the data::Patient that it is attached to. For the GUI thread only.
class KroPatientReaderService : public io::IReader {
public:
    /// Takes the folder from the configuration element "filename", when there is one.
    void configuring() override;

    /// Replaces the patient's content and notifies the host; does nothing until there is a folder.
    /// A result without a study is reported in a message box and leaves the patient as it was.
    void updating() override;
    using io::IReader::updating;

    void info(std::ostream& stream) override;

    /// Asks for the folder, starting from the last one chosen for any service of this class.
    void configureWithIHM() override;

    /// A new patient, as far as it could be read; a failure is reported in a message box.
    virtual boost::shared_ptr<data::Patient> createPatient(boost::filesystem::path folder);

    /// Tells the patient's first edition service that all of it is modified.
    void notificationOfUpdate();

private:
    bool m_isConfigured = false;
    boost::filesystem::path m_folderPath;
};

} // namespace ioKro
