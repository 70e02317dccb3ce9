#pragma once

#include <io/IWriter.hpp>
#include <qxData/Patient.hpp>
#include <qxTools/Demangler.hpp>

#include <boost/filesystem/path.hpp>

namespace ioKro {

/// Writes the data::Patient that it is attached to into a patient folder. For the GUI thread only.
class KroPatientWriterService : public io::IWriter {
public:
    std::string getLeafClassname() const override { return names().getLeafClassname(); }
    std::string getClassname() const override { return names().getClassname(); }
    std::string getFullClassname() const override { return names().getFullClassname(); }
    std::string getRootedClassname() const override { return names().getRootedClassname(); }

    /// These three also answer with the name of the class.
    std::string getNamespace() const override { return names().getClassname(); }
    std::string getFullNamespace() const override { return names().getFullClassname(); }
    std::string getRootedNamespace() const override { return names().getRootedClassname(); }

    /// Saves into the chosen folder, once there is one.
    void updating() override;
    using io::IWriter::updating;

    void info(std::ostream& stream) override;

    /// Asks for the folder. Cancelling keeps the former one.
    void configureWithIHM() override;

    std::string getPersistanceId() override;

    /// Writes into an existing folder, in this order: a copy of each file of "Bundles/io_0-0/kroRc" (below
    /// the working directory), the description, and the image of the first study's first acquisition, if
    /// there is one, as "0/0/patientImage.inr.gz". Other images and reconstructions are not saved.
    ///
    /// The first failure ends the save and is reported in a message box, never to the caller. The files
    /// written before it stay, and so does the former version of the one that failed. Refused before
    /// anything is written: a folder in or below the resource folder, and a resource folder that holds
    /// anything but files.
    void savePatientDB(boost::filesystem::path folder, boost::shared_ptr<data::Patient> patient);

    std::string getCfgExtensionPoint();

private:
    qxTools::Demangler names() const { return qxTools::Demangler(typeid(*this)); }

    bool m_isConfigured = false;
    boost::filesystem::path m_folderPath;
};

} // namespace ioKro
