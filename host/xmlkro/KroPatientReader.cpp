/*
 * Turns the description in a patient folder into host objects, in two passes. The first parses the
 * XML and builds the whole tree of patient, studies, acquisitions and images, while
 * DescriptionReader notes the images marked as stored. The second has loadPixels fill those same
 * shared objects, so the tree sees the pixels without being touched again. The caller's patient is
 * assigned last, and a std::exception raised once the folder is known leaves as qxTools::Failed.
 */
#include <kro/convertToData.hpp>
#include <ravIO/ImageReader.hpp>
#include <xmlkro/KroPatientReader.hpp>
#include <xmlkro/detail/elements.hpp>
#include <xmlkro/detail/fields.hpp>
#include <xmlkro/detail/layout.hpp>

#include <boost/filesystem/operations.hpp>

#include <algorithm>

namespace xmlkro {
namespace {

namespace fs = boost::filesystem;
using detail::ElementReader;

/// Builds host objects from elements. Each record passes through its model class, without children.
class DescriptionReader {
public:
    boost::shared_ptr<data::Patient> patient(pugi::xml_node element)
    {
        kro::CPatient record("", "", "", "", false, "");
        detail::patientFields(record, ElementReader{element});
        auto result = kro::convertToDataPatient(&record);
        for (const pugi::xml_node child : element.children(kro::STUDY.c_str()))
            result->addStudy(study(child));
        return result;
    }

    /// The images met so far whose pixels are in the folder.
    const std::vector<boost::shared_ptr<data::Image>>& storedImages() const { return m_storedImages; }

private:
    boost::shared_ptr<data::Study> study(pugi::xml_node element)
    {
        kro::CStudy record("", "", "", nullptr, "");
        detail::studyFields(record, ElementReader{element});
        auto result = kro::convertToDataStudy(&record);
        for (const pugi::xml_node child : element.children(kro::ACQUISITION.c_str()))
            result->addAcquisition(acquisition(child));
        return result;
    }

    boost::shared_ptr<data::Acquisition> acquisition(pugi::xml_node element)
    {
        kro::CAcquisition record(0, "", nullptr, "", "");
        detail::acquisitionFields(record, ElementReader{element});
        auto result = kro::convertToDataAcquisition(&record);
        // child() gives a null node for an absent element and image() turns that into a null
        // pointer, so both images are optional, unlike the fields above.
        result->setImage(image(element.child(kro::IMAGE.c_str())));
        result->setStructAnat(image(element.child(kro::STRUCTANAT.c_str())));
        // The main image alone decides the depth: a pixel type of 2 bytes gives 16 bits.
        if (result->getImage())
            result->setBitsPerPixel(8 * result->getImage()->getPixelType().sizeOf());
        return result;
    }

    boost::shared_ptr<data::Image> image(pugi::xml_node element)
    {
        if (!element)
            return nullptr;
        kro::Image record;
        detail::imageFields(record, ElementReader{element});
        auto result = convert(record, element);
        // The converter gives the origin truncated.
        result->setCRefOrigin({std::begin(record.origin), std::end(record.origin)});
        const auto& size = result->getCRefSize();
        // One negative axis is enough to refuse the image before its pixels are sought. A zero
        // passes, since it marks an axis that the image lacks.
        if (*std::min_element(size.begin(), size.end()) < 0)
            throw std::runtime_error("the sizes of " + element.path() + " overflow");
        // as_bool() is false when the attribute is absent, so an unmarked image keeps its
        // description but is not queued for loading.
        if (element.attribute(detail::storedAttribute).as_bool())
            m_storedImages.push_back(result);
        return result;
    }

    static boost::shared_ptr<data::Image> convert(const kro::Image& record, pugi::xml_node element)
    {
        // The conversion's std::invalid_argument is blamed on the pixel type, so that the message
        // names that element's path. failInvalid does not return, hence no value after the
        // handler.
        try {
            return kro::convertToDataImage(&record);
        } catch (const std::invalid_argument&) {
            detail::failInvalid(element.child(kro::IMGPIXELTYPE.c_str()));
        }
    }

    std::vector<boost::shared_ptr<data::Image>> m_storedImages;
};

pugi::xml_document loadDescription(const fs::path& folder)
{
    if (!fs::is_regular_file(folder / detail::descriptionFile))
        throw std::runtime_error("there is no such file");
    pugi::xml_document document;
    // By default pugixml drops text made only of white space. The second flag keeps it where it is
    // the only child, so a field of one space reads back as one space, while the indentation
    // between elements is still dropped.
    const pugi::xml_parse_result parsed =
        document.load_file(detail::pathInside(folder, detail::descriptionFile).c_str(),
                           pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error)
        throw std::runtime_error("the file is not readable");
    if (!parsed)
        throw std::runtime_error("malformed XML at offset " + std::to_string(parsed.offset) + " (" +
                                 parsed.description() + ")");
    return document;
}

void loadPixels(const boost::shared_ptr<data::Image>& image, const fs::path& folder)
{
    // These three are taken before the read, because the reader works on this same image and the
    // check at the end needs the described values. A described size of 256, 256, 0 is compared as
    // 256, 256, 1.
    const std::string file = image->getCRefFilename().string();
    const qxTools::DynamicType type = image->getPixelType();
    std::vector<int> size = image->getCRefSize();
    // The model gives the size 0 to an axis that the image lacks.
    std::replace(size.begin(), size.end(), 0, 1);

    ravIO::ImageReader reader;
    reader.setObject(image);
    // The file name comes from the description, so pathInside must accept it before the reader
    // opens anything.
    data::location::getLocation<data::location::SingleFile>(reader)->setPath(
        detail::pathInside(folder, file));
    reader.read();

    // The file does not tell these two apart.
    if (type.string() == "signed char" && image->getPixelType().string() == "char")
        image->setPixelType(type);
    if (image->getCRefSize() != size || image->getPixelType() != type)
        throw std::runtime_error("the sizes or the pixel type of " + file + " do not match the description");
}

} // namespace

void KroPatientReader::read()
{
    const fs::path folder = data::location::getLocation<data::location::Folder>(*this)->getFolder();
    try {
        notifyProgress(0, "Reading the description");
        // The nodes are handles into this document, which must therefore outlive the building of
        // the tree.
        const pugi::xml_document document = loadDescription(folder);
        DescriptionReader description;
        const auto patient = description.patient(detail::requiredChild(document, kro::PATIENT));
        for (const auto& image : description.storedImages()) {
            notifyProgress(0.25F, "Reading the image");
            loadPixels(image, folder);
        }
        // Comes before the assignment, so that an exception from the notification still finds the
        // old patient in place.
        notifyProgress(1, "Done");
        *lockObject() = *patient;
    } catch (const std::exception& error) {
        throw qxTools::Failed("Cannot read " + (folder / detail::descriptionFile).string() + ": " +
                              error.what());
    }
}

} // namespace xmlkro
