/*
 * Prints a patient as an indented text tree, one line for the patient, each study and each
 * acquisition, with the image summed up at the end of the acquisition's line.
 */
#include <krohost/describe.hpp>
#include <qxData/Acquisition.hpp>
#include <qxData/Study.hpp>

#include <boost/range/iterator_range.hpp>

#include <ostream>

namespace krohost {
namespace {

void describeImage(std::ostream& stream, const data::Image* image)
{
    // An image object without a buffer counts as no image, so its size and type are not printed.
    if (!image || !image->getBuffer()) {
        stream << "no pixels";
        return;
    }
    const char* separator = "";
    // The separator is empty for the first length only: 4, 5, 6 prints "4 x 5 x 6".
    for (const int length : image->getCRefSize())
        stream << std::exchange(separator, " x ") << length;
    stream << ' ' << image->getPixelType().string() << " pixels from " << image->getCRefFilename().string();
}

} // namespace

void describe(std::ostream& stream, const data::Patient& patient)
{
    stream << "Patient " << patient.getCRefName() << ", " << patient.getCRefFirstname() << '\n';
    for (const auto& studyObject : boost::make_iterator_range(patient.getStudies())) {
        // A child of another type ends the description with std::bad_cast.
        const auto& study = dynamic_cast<const data::Study&>(*studyObject);
        stream << "  Study: modality \"" << study.getCRefModality() << "\", hospital \""
               << study.getCRefHospital() << "\"\n";
        for (const auto& object : boost::make_iterator_range(study.getAcquisitions())) {
            const auto& acquisition = dynamic_cast<const data::Acquisition&>(*object);
            stream << "    Acquisition " << acquisition.getAcquisitionIndex() << ": ";
            describeImage(stream, acquisition.getImage().get());
            stream << '\n';
        }
    }
}

} // namespace krohost
