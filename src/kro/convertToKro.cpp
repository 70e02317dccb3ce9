/*
 * Builds the model tree from host objects, from the patient down to acquisitions and their images.
 * Each converter holds its new object in a unique_ptr, fills it and releases it only at the end,
 * so a throw at a lower level unwinds the whole partial tree. Children are built with a pointer to
 * a parent that is still being filled; it stays valid after release because the object does not
 * move.
 */
#include <kro/adopt.hpp>
#include <kro/convertToKro.hpp>
#include <kro/detail/hostChildren.hpp>
#include <qxTools/dateAndTime.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace kro {
namespace {

// Folds ids below -1 into -1: -7 gives -1, while 0 and 42 stay.
int databaseId(int hostId)
{
    return std::max(hostId, -1);
}

// A depth of 0 is treated like 16. Depths other than 0, 8 and 16, such as 32, get a descriptive
// text instead of a type name.
const char* pixelTypeOf(unsigned char bitsPerPixel)
{
    if (bitsPerPixel == 0 || bitsPerPixel == 16)
        return "short int";
    return bitsPerPixel == 8 ? "char" : "unspecified pixel type";
}

/// Toward zero; a plain cast is undefined for a value that an int cannot hold.
int truncated(double value)
{
    // NaN is tested first because clamp lets it through. Otherwise -2.7 gives -2, and 3e9 is held
    // at INT_MAX before the cast.
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

} // namespace

CPatient* convertToKroPatient(boost::shared_ptr<const data::Patient> patient)
{
    auto result = std::make_unique<CPatient>(
        patient->getCRefName(), patient->getCRefFirstname(), patient->getCRefIDDicom(),
        qxTools::getDate(patient->getCRefBirthdate()), patient->getIsMale(), "");
    result->dbID = databaseId(patient->getDbID());
    // The child is complete before adopt appends it; if the vector cannot grow, adopt deletes it
    // and the patient is freed too.
    for (const auto& study : detail::hostChildren<data::Study>(patient->getStudies()))
        adopt(result->studies, convertToKroStudy(study, result.get()));
    return result.release();
}

CStudy* convertToKroStudy(boost::shared_ptr<const data::Study> study, CPatient* patient)
{
    auto result = std::make_unique<CStudy>(study->getCRefHospital(), study->getCRefModality(),
                                           study->getCRefAcquisitionZone(), patient, study->getCRefRISId());
    result->uid = study->getCRefUID();
    result->dbID = databaseId(study->getDbID());
    for (const auto& acquisition : detail::hostChildren<data::Acquisition>(study->getAcquisitions()))
        adopt(result->acquisitions, convertToKroAcquisition(acquisition, result.get()));
    return result.release();
}

CAcquisition* convertToKroAcquisition(boost::shared_ptr<const data::Acquisition> acquisition, CStudy* study)
{
    const data::Acquisition& host = *acquisition;
    auto result = std::make_unique<CAcquisition>(host.getAcquisitionIndex(),
                                                 qxTools::getDate(host.getCRefCreationDate()), study,
                                                 host.getCRefImageType(), host.getCRefUID());
    // A provisional type for the image that the constructor supplied. If the host has an image,
    // the replace below discards this one together with its type.
    result->image->pixelType = pixelTypeOf(host.getBitsPerPixel());
    result->sliceThickness = host.getSliceThickness();
    result->axe = host.getAxe();
    result->unsignedFlag = host.getUnsignedFlag();
    result->imageFormat = host.getCRefImageFormat();
    result->time = qxTools::getTime(host.getCRefCreationDate());
    result->isMain = host.getIsMain();
    result->isNormalDir = host.getIsNormalDir();
    result->dbID = databaseId(host.getDbID());
    result->laboID = host.getLaboID();
    result->netID = host.getNetID();
    result->sendToLaboAt = qxTools::getDateInXsdFormat(host.getCRefDateSendToLaboAt());
    result->receiveFromLaboAt = qxTools::getDateInXsdFormat(host.getCRefDateReceiveFromLaboAt());
    result->sendToBDDAt = qxTools::getDateInXsdFormat(host.getCRefDateSendToBDDAt());
    result->disponibilityAt = qxTools::getDateInXsdFormat(host.getCRefDateDisponibilityAt());
    result->patientSize = host.getPatientSize();
    result->patientWeight = host.getPatientWeight();
    result->radiations = host.getRadiations();
    result->printer = host.getCRefMedicalPrinter();
    result->printerCorp = host.getCRefMedicalPrinterCorp();
    result->patientPosition = host.getCRefPatientPosition();
    // The conversion runs before replace is entered, so if it throws, the field still points to
    // the old image and not to a deleted one.
    if (host.getImage())
        replace(result->image, convertToKroImage(host.getImage()));
    if (host.getStructAnat())
        result->structAnat = convertToKroImage(host.getStructAnat());
    return result.release();
}

CReconstruction* convertToKroReconstruction(boost::shared_ptr<const data::Reconstruction> reconstruction,
                                            CAcquisition* acquisition)
{
    const data::Reconstruction& host = *reconstruction;
    const data::Color color = host.getMaterial()->ambient();
    auto result =
        std::make_unique<CReconstruction>(host.getIsVisible(), color.red(), color.green(), color.blue(),
                                          color.alpha(), host.getCRefReconstructionFormat(),
                                          host.getCRefOrganName(), acquisition, host.getCRefPath().string());
    result->structureType = host.getCRefStructureType();
    result->isClosed = host.getIsClosed();
    result->isAutomatic = host.getIsAutomatic();
    result->avgVolume = host.getAvgVolume();
    result->volStdDeviation = host.getVolStdDeviation();
    result->volPctConfidence = host.getVolPctConfidence();
    result->reconstructionTime = host.getCRefReconstructionTime();
    // A generated mask without an image is recorded as not generated.
    result->maskGenerated = host.getMaskGenerated() && host.getImage();
    result->level = host.getLevel();
    result->label = host.getLabel();
    result->generated3D = host.getGenerated3D();
    result->type3D = host.getCRefType3D();
    result->dbID = host.getDbID();
    if (host.getImage())
        replace(result->image, convertToKroImage(host.getImage()));
    // Built from the structure type, so it must come after that field is set.
    result->dictionaryOrgan = OrganLink(result->structureType);
    return result.release();
}

Image* convertToKroImage(boost::shared_ptr<const data::Image> image)
{
    auto result = std::make_unique<Image>();
    const std::string pixelType = image->getPixelType().string();
    // The model's spelling; hostPixelType translates short int back on the way out.
    result->pixelType = pixelType == "signed short" ? "short int" : pixelType;
    result->path =
        image->getCRefFilename().empty() ? "patientImage.inr.gz" : image->getCRefFilename().string();
    result->windowCenter = image->getWindowCenter();
    result->windowWidth = image->getWindowWidth();
    result->rescaleIntercept = image->getRescaleIntercept();

    const auto& origin = image->getCRefOrigin();
    const auto& spacing = image->getCRefSpacing();
    const auto& size = image->getCRefSize();
    // A host dimension of 4 stops at 3, and one of 2 leaves the third axis alone. Each vector is
    // also checked by its own length, as it may be shorter than the dimension.
    for (std::size_t axis = 0; axis < std::min<std::size_t>(image->getDimension(), 3); ++axis) {
        if (axis < origin.size()) {
            // The origin keeps its fraction and bufferBegin drops it: 12.7 gives about 12.7 and
            // 12.
            result->origin[axis] = static_cast<float>(origin[axis]);
            result->bufferBegin[axis] = truncated(origin[axis]);
        }
        if (axis < spacing.size())
            result->spacing[axis] = static_cast<float>(spacing[axis]);
        if (axis < size.size())
            result->bufferSize[axis] = size[axis];
    }

    result->buffer = image->getBuffer();
    // Reads the buffer just assigned, so this order matters: a borrowed buffer must not be marked
    // as managed, or the model could free the host's pixels.
    result->managesBuffer = image->getManagesBuff() && !result->buffer;
    return result.release();
}

} // namespace kro
