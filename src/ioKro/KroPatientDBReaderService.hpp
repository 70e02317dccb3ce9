#pragma once

#include <io/IReader.hpp>
#include <qxData/PatientDB.hpp>

#include <boost/filesystem/path.hpp>

namespace ioKro {

/// Reads a patient folder into the data::PatientDB that it is attached to. For the GUI thread only.
class KroPatientDBReaderService : public io::IReader {
public:
    /// Forgets the folder.
    void starting() override;

    /// Makes the folder's patient the only one of the database and notifies the host; does nothing until
    /// there is a folder. A failure is reported in message boxes and leaves the database as it was.
    void updating() override;
    using io::IReader::updating;

    void info(std::ostream& stream) override;

    /// Asks for the folder, starting from the last one chosen for any service of this class.
    void configureWithIHM() override;

    /// A new database with the folder's patient, or an empty one after a message box.
    virtual boost::shared_ptr<data::PatientDB> createPatientDB(boost::filesystem::path folder);

    /// Tells the database's first edition service that it has a new content.
    void notificationOfDBUpdate();

private:
    bool m_isConfigured = false;
    boost::filesystem::path m_folderPath;
};

} // namespace ioKro
