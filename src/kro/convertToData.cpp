/*
 * Builds host objects from the model tree by walking down from the patient: each converter creates
 * its host object through the factory, copies the plain fields, then calls the converter of the
 * next level and attaches the results. Acquisitions and reconstructions reach convertToDataImage
 * through optionalImage, which lets an absent image stay null. Small helpers translate dates and
 * pixel types, which the two sides write differently. A level can also be converted alone, since
 * no converter needs anything from the parent.
 */
#include <kro/convertToData.hpp>
#include <qxTools/Factory.hpp>
#include <qxTools/dateAndTime.hpp>

#include <iterator>

namespace kro {
namespace {

// For dates stored without a time of day: the host takes a full timestamp, so midnight is added.
boost::posix_time::ptime hostDate(const std::string& date)
{
    return qxTools::strToBoostDateAndTime(date, "000000");
}

// The model writes short int where convertToKroImage found the host's signed short, so that name
// is mapped by hand here. Other names are looked up by their own text.
qxTools::DynamicType hostPixelType(const std::string& name)
{
    if (name == "short int")
        return qxTools::makeDynamicType<short>();
    // A record that the database holds without pixel type arrives with an empty name.
    return name.empty() ? qxTools::DynamicType() : qxTools::makeDynamicType<std::string>(name);
}

boost::shared_ptr<data::Image> optionalImage(const Image* image)
{
    return image ? convertToDataImage(image) : nullptr;
}

} // namespace

boost::shared_ptr<data::Patient> convertToDataPatient(const CPatient* patient)
{
    auto host = qxTools::Factory::New<data::Patient>();
    host->setCRefName(patient->name);
    host->setCRefFirstname(patient->firstname);
    host->setCRefIDDicom(patient->idDicom);
    host->setCRefBirthdate(hostDate(patient->birthdate));
    host->setIsMale(patient->sex);
    host->setDbID(patient->dbID);
    for (const CStudy* study : patient->studies)
        if (study)
            host->addStudy(convertToDataStudy(study));
    return host;
}

boost::shared_ptr<data::Study> convertToDataStudy(const CStudy* study)
{
    auto host = qxTools::Factory::New<data::Study>();
    host->setCRefHospital(study->hospital);
    host->setCRefModality(study->modality);
    host->setCRefAcquisitionZone(study->acquisitionZone);
    host->setCRefRISId(study->risId);
    host->setCRefUID(study->uid);
    host->setDbID(study->dbID);
    for (const CAcquisition* acquisition : study->acquisitions)
        if (acquisition)
            host->addAcquisition(convertToDataAcquisition(acquisition));
    return host;
}

boost::shared_ptr<data::Acquisition> convertToDataAcquisition(const CAcquisition* acquisition)
{
    auto host = qxTools::Factory::New<data::Acquisition>();
    // Worked out from the model image on each conversion, not read from a field of the
    // acquisition.
    host->setBitsPerPixel(bitsPerPixel(acquisition->image));
    host->setSliceThickness(acquisition->sliceThickness);
    host->setAxe(acquisition->axe);
    host->setUnsignedFlag(acquisition->unsignedFlag);
    host->setAcquisitionIndex(acquisition->acquisitionIndex);
    host->setCRefImageType(acquisition->imageType);
    host->setCRefImageFormat(acquisition->imageFormat);
    // A filled time is joined with the date; without one the host gets midnight of that day.
    host->setCRefCreationDate(acquisition->time.empty()
                                  ? hostDate(acquisition->date)
                                  : qxTools::strToBoostDateAndTime(acquisition->date, acquisition->time));
    host->setIsMain(acquisition->isMain);
    host->setIsNormalDir(acquisition->isNormalDir);
    host->setCRefUID(acquisition->uid);
    host->setDbID(acquisition->dbID);
    host->setLaboID(acquisition->laboID);
    host->setNetID(acquisition->netID);
    // These four are handed over as a day only, so they take the midnight form.
    host->setCRefDateSendToLaboAt(hostDate(acquisition->sendToLaboAt));
    host->setCRefDateReceiveFromLaboAt(hostDate(acquisition->receiveFromLaboAt));
    host->setCRefDateSendToBDDAt(hostDate(acquisition->sendToBDDAt));
    host->setCRefDateDisponibilityAt(hostDate(acquisition->disponibilityAt));
    host->setPatientSize(acquisition->patientSize);
    host->setPatientWeight(acquisition->patientWeight);
    host->setRadiations(acquisition->radiations);
    host->setCRefMedicalPrinter(acquisition->printer);
    host->setCRefMedicalPrinterCorp(acquisition->printerCorp);
    host->setCRefPatientPosition(acquisition->patientPosition);
    host->setImage(optionalImage(acquisition->image));
    host->setStructAnat(optionalImage(acquisition->structAnat));
    for (const CReconstruction* reconstruction : acquisition->reconstructions)
        if (reconstruction)
            host->addReconstruction(convertToDataReconstruction(reconstruction));
    return host;
}

boost::shared_ptr<data::Reconstruction> convertToDataReconstruction(const CReconstruction* reconstruction)
{
    auto host = qxTools::Factory::New<data::Reconstruction>();
    host->setIsVisible(reconstruction->isVisible);
    // Must be a reference: the assignments below then change the material inside the host object.
    // A copy would lose them.
    data::Color& color = host->getMaterial()->ambient();
    color.red() = static_cast<float>(reconstruction->red);
    color.green() = static_cast<float>(reconstruction->green);
    color.blue() = static_cast<float>(reconstruction->blue);
    // An alpha of 0.25 becomes 0.75. The subtraction runs in double and is narrowed to float
    // afterwards.
    color.alpha() = static_cast<float>(1.0 - reconstruction->alpha);
    host->setCRefReconstructionFormat(reconstruction->reconstructionFormat);
    host->setCRefOrganName(reconstruction->organName);
    host->setCRefStructureType(reconstruction->structureType);
    host->setIsClosed(reconstruction->isClosed);
    host->setIsAutomatic(reconstruction->isAutomatic);
    host->setAvgVolume(reconstruction->avgVolume);
    host->setVolStdDeviation(reconstruction->volStdDeviation);
    host->setVolPctConfidence(reconstruction->volPctConfidence);
    host->setCRefReconstructionTime(reconstruction->reconstructionTime);
    host->setMaskGenerated(reconstruction->maskGenerated);
    host->setLevel(reconstruction->level);
    host->setLabel(reconstruction->label);
    host->setGenerated3D(reconstruction->generated3D);
    host->setCRefType3D(reconstruction->type3D);
    host->setCRefPath(reconstruction->path);
    host->setDbID(reconstruction->dbID);
    host->setImage(optionalImage(reconstruction->image));
    return host;
}

boost::shared_ptr<data::Image> convertToDataImage(const Image* image)
{
    auto host = qxTools::Factory::New<data::Image>();
    host->setDimension(3);
    host->setPixelType(hostPixelType(image->pixelType));
    // The host may claim the buffer only when there is none yet. With managesBuffer true and
    // pixels present this gives false, because the pixels stay with their owner and could
    // otherwise be freed by both sides.
    host->setManagesBuff(image->managesBuffer && !image->buffer);
    host->setCRefSpacing(std::vector<double>(std::begin(image->spacing), std::end(image->spacing)));
    // An image that came in with origin -12.7 has bufferBegin -12, so it goes out with origin
    // -12.0.
    host->setCRefOrigin(std::vector<double>(std::begin(image->bufferBegin), std::end(image->bufferBegin)));
    host->setCRefSize(std::vector<int>(std::begin(image->bufferSize), std::end(image->bufferSize)));
    host->setCRefFilename(image->path);
    host->setWindowCenter(image->windowCenter);
    host->setWindowWidth(image->windowWidth);
    host->setRescaleIntercept(image->rescaleIntercept);
    host->setBuffer(image->buffer);
    return host;
}

// The argument has no name and is not read, so its contents cannot influence the result.
boost::shared_ptr<data::Pipeline> convertToDataPipeline(const Pipeline*)
{
    return qxTools::Factory::New<data::Pipeline>();
}

} // namespace kro
