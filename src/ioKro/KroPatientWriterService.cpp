#include <ioKro/KroPatientWriterService.hpp>
#include <ioKro/detail/chooseFolder.hpp>
#include <ioKro/detail/registerService.hpp>
#include <ioKro/detail/warnOnFailure.hpp>
#include <kro/convertToKro.hpp>
#include <qxData/location.hpp>
#include <qxServices/IConfigurer.hpp>
#include <ravIO/ImageWriter.hpp>
#include <staging/StagedFile.hpp>
#include <xmlkro/CXmlKro.hpp>

#include <boost/filesystem/operations.hpp>
#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace ioKro {
namespace {

namespace fs = boost::filesystem;

const bool registered =
    detail::registerService<detail::Moment::load, io::IWriter, data::Patient, KroPatientWriterService>();

constexpr long chooserStyle = 2;

template <class Child>
boost::shared_ptr<Child> firstOf(const qxTools::ObjectRange& children)
{
    return children.first == children.second ? nullptr : boost::dynamic_pointer_cast<Child>(*children.first);
}

boost::shared_ptr<data::Image> firstImage(const data::Patient& patient)
{
    const auto study = firstOf<data::Study>(patient.getStudies());
    const auto acquisition = study ? firstOf<data::Acquisition>(study->getAcquisitions()) : nullptr;
    return acquisition ? acquisition->getImage() : nullptr;
}

const fs::path resourceFolder = "Bundles/io_0-0/kroRc";

// The resource folder holds only what was shipped with it: a patient saved there would be copied into
// every later save, beside another patient's image.
void refuseResourceFolder(const fs::path& folder)
{
    const fs::path resources = fs::weakly_canonical(fs::absolute(resourceFolder));
    const fs::path target = fs::weakly_canonical(fs::absolute(folder));
    if (std::mismatch(resources.begin(), resources.end(), target.begin(), target.end()).first ==
        resources.end())
        throw std::runtime_error(folder.string() + " is in the resource folder " + resources.string() +
                                 ", which nothing is saved into");
}

void copyResources(const fs::path& folder)
{
    // All listed and checked before the first copy, so that what is saved does not depend on the order of
    // the listing.
    const std::vector<fs::path> entries{fs::directory_iterator(resourceFolder), fs::directory_iterator()};
    for (const fs::path& entry : entries)
        if (!fs::is_regular_file(entry))
            throw std::runtime_error("the resource " + entry.string() + " is no file");
    for (const fs::path& entry : entries) {
        const fs::path target = folder / entry.filename();
        const staging::StagedFile copy(target);
        // Not Boost's copy_file: that of 1.74 fails between two file systems on recent kernels.
        std::filesystem::copy_file(entry.native(), copy.path().native());
        // An empty folder of that name gives way too, which renaming alone would refuse.
        if (fs::is_directory(fs::symlink_status(target)))
            fs::remove(target);
        copy.commit();
    }
}

void writeImage(const boost::shared_ptr<data::Image>& image, const fs::path& path)
{
    ravIO::ImageWriter writer;
    writer.setObject(image);
    data::location::getLocation<data::location::SingleFile>(writer)->setPath(path);
    writer.write();
}

} // namespace

void KroPatientWriterService::updating()
{
    std::cout << "KroPatientWriterService::updating()" << std::endl;
    if (!m_isConfigured)
        return;
    const wxBusyCursor busy;
    savePatientDB(m_folderPath, boost::dynamic_pointer_cast<data::Patient>(getObject()));
}

void KroPatientWriterService::info(std::ostream& stream)
{
    stream << "KroPatientWriterService::info";
}

void KroPatientWriterService::configureWithIHM()
{
    wxString initialFolder;
    if (const auto folder = detail::chooseFolder(_("Choose a directory"), initialFolder, chooserStyle)) {
        m_folderPath = *folder;
        m_isConfigured = true;
    }
}

std::string KroPatientWriterService::getPersistanceId()
{
    return "ioKro::KroPatientWriterService";
}

void KroPatientWriterService::savePatientDB(fs::path folder, boost::shared_ptr<data::Patient> patient)
{
    const wxBusyCursor busy;
    detail::warnOnFailure("Warning during saving : ", _("Warning"), [&] {
        if (!patient)
            throw std::invalid_argument("There is no patient to save");
        // The tree only borrows the host's pixels, so deleting it leaves them alone.
        const std::unique_ptr<const kro::CPatient> tree(kro::convertToKroPatient(patient));
        const auto image = firstImage(*patient);

        refuseResourceFolder(folder);
        copyResources(folder);
        xmlkro::CXmlKro::WritePatient(folder.string(), tree.get(), "");
        // An image without pixels is the image writer's to refuse.
        if (image)
            writeImage(image, folder / "0/0/patientImage.inr.gz");
    });
}

std::string KroPatientWriterService::getCfgExtensionPoint()
{
    return "";
}

} // namespace ioKro
