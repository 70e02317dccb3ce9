/*
 * Turns a patient tree into one XML file. storedImage() picks the image whose pixels belong in the
 * folder, and that pointer goes down through appendStudy() to appendImage(), which marks the
 * matching element. The document is complete in memory before save() writes it to a staged file
 * and commits it. Null studies, acquisitions and images are skipped.
 */
#include <qxTools/Failed.hpp>
#include <staging/StagedFile.hpp>
#include <xmlkro/CXmlKro.hpp>
#include <xmlkro/detail/elements.hpp>
#include <xmlkro/detail/fields.hpp>
#include <xmlkro/detail/layout.hpp>

#include <cerrno>
#include <fstream>

namespace xmlkro {
namespace {

using detail::ElementWriter;

/// The image whose pixels go into the folder, or null.
const kro::Image* storedImage(const kro::CPatient& patient)
{
    // Looks no further than the first study and its first acquisition: if either is null or lacks
    // pixels, no other is tried.
    const kro::CStudy* study = patient.studies.empty() ? nullptr : patient.studies.front();
    const auto* acquisition = !study || study->acquisitions.empty() ? nullptr : study->acquisitions.front();
    return acquisition && acquisition->image && acquisition->image->buffer ? acquisition->image : nullptr;
}

void appendImage(pugi::xml_node parent, const std::string& name, const kro::Image* image,
                 const kro::Image* stored)
{
    if (!image)
        return;
    pugi::xml_node element = parent.append_child(name.c_str());
    detail::imageFields(*image, ElementWriter{element});
    // Compared by address, so an image object that is reached twice is marked in both places.
    if (image == stored) {
        element.append_attribute(detail::storedAttribute) = true;
        // A path already written is removed first, or the name inside the folder would become a
        // second child.
        element.remove_child(kro::IMGPATH.c_str());
        ElementWriter{element}(kro::IMGPATH, std::string(detail::storedImageFile));
    }
}

void appendStudy(pugi::xml_node parent, const kro::CStudy& study, const kro::Image* stored)
{
    pugi::xml_node element = parent.append_child(kro::STUDY.c_str());
    detail::studyFields(study, ElementWriter{element});
    for (const kro::CAcquisition* acquisition : study.acquisitions) {
        if (!acquisition)
            continue;
        const pugi::xml_node child = element.append_child(kro::ACQUISITION.c_str());
        detail::acquisitionFields(*acquisition, ElementWriter{child});
        appendImage(child, kro::IMAGE, acquisition->image, stored);
        appendImage(child, kro::STRUCTANAT, acquisition->structAnat, stored);
    }
}

void save(const pugi::xml_document& document, const boost::filesystem::path& path)
{
    // Declared before the stream, so that on an exception the stream is closed before the staged
    // file is removed.
    const staging::StagedFile staged(path);
    std::ofstream stream(staged.path().string(), std::ios::binary);
    document.save(stream, "  ", pugi::format_default, pugi::encoding_latin1);
    stream.close();
    // Tested after close(), whose flush can fail too; this one test covers opening, writing and
    // closing, and keeps an incomplete file from being committed.
    if (!stream)
        throw std::system_error(errno, std::generic_category());
    staged.commit();
}

} // namespace

// The patient itself must not be null, unlike the entries of its lists.
void CXmlKro::WritePatient(const std::string& folder, const kro::CPatient* patient, const std::string&)
{
    const auto path = boost::filesystem::path(folder) / detail::descriptionFile;
    try {
        const kro::Image* stored = storedImage(*patient);
        // A link could take the image out of the folder, where the reader would refuse it.
        if (stored)
            detail::pathInside(folder, detail::storedImageFile);

        pugi::xml_document document;
        const pugi::xml_node root = document.append_child(kro::PATIENT.c_str());
        detail::patientFields(*patient, ElementWriter{root});
        for (const kro::CStudy* study : patient->studies)
            if (study)
                appendStudy(root, *study, stored);
        save(document, path);
    } catch (const std::exception& error) {
        throw qxTools::Failed("Cannot write " + path.string() + ": " + error.what());
    }
}

} // namespace xmlkro
