#include <kro/adopt.hpp>
#include <kro/convertDictionary.hpp>
#include <kro/convertToData.hpp>
#include <kro/convertToKro.hpp>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace {

using namespace data;
using boost::make_shared;
using boost::posix_time::ptime;
using testing::ElementsAre;

/// A field of a host object, with a value that no other field has.
template <class Host>
struct Field {
    std::function<void(Host&)> set;
    std::function<void(const Host&)> expect;
};
template <class Host>
using Fields = std::vector<Field<Host>>;

template <class Host, class Get, class Set, class Value>
Field<Host> field(Get (Host::*get)() const, void (Host::*set)(Set), Value value)
{
    const std::decay_t<Get> typed(value);
    return {[=](Host& host) { (host.*set)(typed); },
            [=](const Host& host) { EXPECT_EQ((host.*get)(), typed); }};
}

template <class Host>
boost::shared_ptr<Host> filled(const Fields<Host>& fields)
{
    auto host = make_shared<Host>();
    for (const auto& field : fields)
        field.set(*host);
    return host;
}

template <class Host>
boost::shared_ptr<Host> expectFilled(const boost::shared_ptr<qxTools::Object>& object,
                                     const Fields<Host>& fields)
{
    auto host = boost::dynamic_pointer_cast<Host>(object);
    for (const auto& field : fields)
        field.expect(*host);
    return host;
}

ptime at(int hour)
{
    return {{2004, 2, 29}, {hour, 5, 9}};
}

const Fields<Patient> patientFields = {
    field(&Patient::getCRefName, &Patient::setCRefName, "Name"),
    field(&Patient::getCRefFirstname, &Patient::setCRefFirstname, "Firstname"),
    field(&Patient::getCRefIDDicom, &Patient::setCRefIDDicom, "IDDicom"),
    field(&Patient::getCRefBirthdate, &Patient::setCRefBirthdate, ptime({1961, 4, 12})),
    field(&Patient::getIsMale, &Patient::setIsMale, true),
    field(&Patient::getDbID, &Patient::setDbID, 7),
};

const Fields<Study> studyFields = {
    field(&Study::getCRefHospital, &Study::setCRefHospital, "Hospital"),
    field(&Study::getCRefModality, &Study::setCRefModality, "Modality"),
    field(&Study::getCRefAcquisitionZone, &Study::setCRefAcquisitionZone, "AcquisitionZone"),
    field(&Study::getCRefRISId, &Study::setCRefRISId, "RISId"),
    field(&Study::getCRefUID, &Study::setCRefUID, "UID"),
    field(&Study::getDbID, &Study::setDbID, 13),
};

const Fields<Acquisition> acquisitionFields = {
    field(&Acquisition::getBitsPerPixel, &Acquisition::setBitsPerPixel, 16),
    field(&Acquisition::getSliceThickness, &Acquisition::setSliceThickness, 15.5F),
    field(&Acquisition::getAxe, &Acquisition::setAxe, 16),
    field(&Acquisition::getUnsignedFlag, &Acquisition::setUnsignedFlag, true),
    field(&Acquisition::getAcquisitionIndex, &Acquisition::setAcquisitionIndex, 18),
    field(&Acquisition::getCRefImageType, &Acquisition::setCRefImageType, "ImageType"),
    field(&Acquisition::getCRefImageFormat, &Acquisition::setCRefImageFormat, "ImageFormat"),
    field(&Acquisition::getCRefCreationDate, &Acquisition::setCRefCreationDate, at(21)),
    field(&Acquisition::getIsMain, &Acquisition::setIsMain, true),
    field(&Acquisition::getIsNormalDir, &Acquisition::setIsNormalDir, false),
    field(&Acquisition::getCRefUID, &Acquisition::setCRefUID, "UID"),
    field(&Acquisition::getDbID, &Acquisition::setDbID, 25),
    field(&Acquisition::getLaboID, &Acquisition::setLaboID, 26),
    field(&Acquisition::getNetID, &Acquisition::setNetID, 27),
    field(&Acquisition::getCRefDateSendToLaboAt, &Acquisition::setCRefDateSendToLaboAt, at(4)),
    field(&Acquisition::getCRefDateReceiveFromLaboAt, &Acquisition::setCRefDateReceiveFromLaboAt, at(5)),
    field(&Acquisition::getCRefDateSendToBDDAt, &Acquisition::setCRefDateSendToBDDAt, at(6)),
    field(&Acquisition::getCRefDateDisponibilityAt, &Acquisition::setCRefDateDisponibilityAt, at(7)),
    field(&Acquisition::getPatientSize, &Acquisition::setPatientSize, 32.25),
    field(&Acquisition::getPatientWeight, &Acquisition::setPatientWeight, 33.25),
    field(&Acquisition::getRadiations, &Acquisition::setRadiations, 34.25),
    field(&Acquisition::getCRefMedicalPrinter, &Acquisition::setCRefMedicalPrinter, "MedicalPrinter"),
    field(&Acquisition::getCRefMedicalPrinterCorp, &Acquisition::setCRefMedicalPrinterCorp,
          "MedicalPrinterCorp"),
    field(&Acquisition::getCRefPatientPosition, &Acquisition::setCRefPatientPosition, "PatientPosition"),
};

const Fields<Reconstruction> reconstructionFields = {
    field(&Reconstruction::getIsVisible, &Reconstruction::setIsVisible, true),
    field(&Reconstruction::getCRefReconstructionFormat, &Reconstruction::setCRefReconstructionFormat,
          "ReconstructionFormat"),
    field(&Reconstruction::getCRefOrganName, &Reconstruction::setCRefOrganName, "OrganName"),
    field(&Reconstruction::getCRefStructureType, &Reconstruction::setCRefStructureType, "StructureType"),
    field(&Reconstruction::getIsClosed, &Reconstruction::setIsClosed, true),
    field(&Reconstruction::getIsAutomatic, &Reconstruction::setIsAutomatic, true),
    field(&Reconstruction::getAvgVolume, &Reconstruction::setAvgVolume, 44.25),
    field(&Reconstruction::getVolStdDeviation, &Reconstruction::setVolStdDeviation, 45.25),
    field(&Reconstruction::getVolPctConfidence, &Reconstruction::setVolPctConfidence, 46.25),
    field(&Reconstruction::getCRefReconstructionTime, &Reconstruction::setCRefReconstructionTime,
          "ReconstructionTime"),
    field(&Reconstruction::getMaskGenerated, &Reconstruction::setMaskGenerated, true),
    field(&Reconstruction::getLevel, &Reconstruction::setLevel, 49),
    field(&Reconstruction::getLabel, &Reconstruction::setLabel, 50),
    field(&Reconstruction::getGenerated3D, &Reconstruction::setGenerated3D, true),
    field(&Reconstruction::getCRefType3D, &Reconstruction::setCRefType3D, "Type3D"),
    field(&Reconstruction::getCRefPath, &Reconstruction::setCRefPath, "0/Path"),
    field(&Reconstruction::getDbID, &Reconstruction::setDbID, 54),
};

const Fields<Image> imageFields = {
    field(&Image::getDimension, &Image::setDimension, 3),
    field(&Image::getPixelType, &Image::setPixelType, qxTools::makeDynamicType<short>()),
    field(&Image::getCRefOrigin, &Image::setCRefOrigin, std::vector<double>{4, -2, 7}),
    field(&Image::getCRefSpacing, &Image::setCRefSpacing, std::vector{0.5, 0.75, 2.0}),
    field(&Image::getCRefSize, &Image::setCRefSize, std::vector{2, 3, 4}),
    field(&Image::getCRefFilename, &Image::setCRefFilename, "0/Filename"),
    field(&Image::getWindowCenter, &Image::setWindowCenter, 61.25),
    field(&Image::getWindowWidth, &Image::setWindowWidth, 62.25),
    field(&Image::getRescaleIntercept, &Image::setRescaleIntercept, 63.25),
};

const Fields<DictionaryOrgan> organFields = {
    field(&DictionaryOrgan::getCRefStructureType, &DictionaryOrgan::setCRefStructureType, "StructureType"),
    field(&DictionaryOrgan::getCRefSALabel, &DictionaryOrgan::setCRefSALabel, "SALabel"),
    field(&DictionaryOrgan::getCRefBelongsTo, &DictionaryOrgan::setCRefBelongsTo,
          std::vector<std::string>{"Abdomen", "Trunk"}),
    field(&DictionaryOrgan::getIsMedicalStructure, &DictionaryOrgan::setIsMedicalStructure, false),
    field(&DictionaryOrgan::getAOColor, &DictionaryOrgan::setAOColor, 68),
    field(&DictionaryOrgan::getAvgVolume, &DictionaryOrgan::setAvgVolume, 69.25),
    field(&DictionaryOrgan::getVolStdDeviation, &DictionaryOrgan::setVolStdDeviation, 70.25),
    field(&DictionaryOrgan::getNbExams, &DictionaryOrgan::setNbExams, 71),
    field(&DictionaryOrgan::getCRefPosition, &DictionaryOrgan::setCRefPosition, "Position"),
    field(&DictionaryOrgan::getCRefIconPath, &DictionaryOrgan::setCRefIconPath, "0/IconPath"),
    field(&DictionaryOrgan::getRed, &DictionaryOrgan::setRed, 74.25),
    field(&DictionaryOrgan::getGreen, &DictionaryOrgan::setGreen, 75.25),
    field(&DictionaryOrgan::getBlue, &DictionaryOrgan::setBlue, 76.25),
    field(&DictionaryOrgan::getCRefTexturePath, &DictionaryOrgan::setCRefTexturePath, "0/TexturePath"),
    field(&DictionaryOrgan::getAvgTriangleNb, &DictionaryOrgan::setAvgTriangleNb, 78),
    field(&DictionaryOrgan::getSegMin, &DictionaryOrgan::setSegMin, 79.25),
    field(&DictionaryOrgan::getSegMax, &DictionaryOrgan::setSegMax, 80.25),
    field(&DictionaryOrgan::getCRefModality, &DictionaryOrgan::setCRefModality, "Modality"),
    field(&DictionaryOrgan::getSurfaceElasticity, &DictionaryOrgan::setSurfaceElasticity, 82.25),
    field(&DictionaryOrgan::getSurfaceRupture, &DictionaryOrgan::setSurfaceRupture, 83.25),
    field(&DictionaryOrgan::getInteriorRupture, &DictionaryOrgan::setInteriorRupture, 84.25),
    field(&DictionaryOrgan::getCRefComment, &DictionaryOrgan::setCRefComment, "Comment"),
};

template <class Model>
std::unique_ptr<Model> owned(Model* model)
{
    return std::unique_ptr<Model>(model);
}

TEST(Converters, EveryCarriedFieldSurvivesTheTripThroughTheModel)
{
    auto acquisition = filled(acquisitionFields);
    acquisition->setImage(filled(imageFields));
    acquisition->getImage()->setBuffer(new char[48]);
    acquisition->setStructAnat(filled(imageFields));
    auto reconstruction = filled(reconstructionFields);
    reconstruction->setImage(filled(imageFields));
    Color& color = reconstruction->getMaterial()->ambient();
    std::tie(color.red(), color.green(), color.blue(), color.alpha()) = std::tuple(0.1F, 0.2F, 0.3F, 0.25F);
    acquisition->addReconstruction(reconstruction);
    auto study = filled(studyFields);
    study->addAcquisition(acquisition);
    auto patient = filled(patientFields);
    patient->addStudy(study);

    const auto model = owned(kro::convertToKroPatient(patient));
    kro::CAcquisition* converted = model->studies.at(0)->acquisitions.at(0);
    EXPECT_EQ(converted->parent->parent, model.get());
    EXPECT_EQ(model->birthdate, "19610412");
    EXPECT_EQ(converted->image->pixelType, "short int");
    EXPECT_TRUE(converted->reconstructions.empty());
    converted->reconstructions.push_back(nullptr);
    EXPECT_EQ(
        kro::adopt(converted->reconstructions, kro::convertToKroReconstruction(reconstruction, converted))
            ->alpha,
        0.25);
    converted->parent->acquisitions.insert(converted->parent->acquisitions.begin(), nullptr);
    model->studies.insert(model->studies.begin(), nullptr);

    const auto patientBack = expectFilled(kro::convertToDataPatient(model.get()), patientFields);
    const auto studyBack = expectFilled(*patientBack->getStudies().first, studyFields);
    const auto acquisitionBack = expectFilled(*studyBack->getAcquisitions().first, acquisitionFields);
    EXPECT_EQ(expectFilled(acquisitionBack->getImage(), imageFields)->getBuffer(),
              acquisition->getImage()->getBuffer());
    expectFilled(acquisitionBack->getStructAnat(), imageFields);
    const auto reconstructionBack =
        expectFilled(*acquisitionBack->getReconstructions().first, reconstructionFields);
    expectFilled(reconstructionBack->getImage(), imageFields);
    const Color& back = reconstructionBack->getMaterial()->ambient();
    EXPECT_THAT((std::vector{back.red(), back.green(), back.blue(), back.alpha()}),
                ElementsAre(0.1F, 0.2F, 0.3F, 0.75F));
}

TEST(Converters, AConvertedImageOnlyBorrowsThePixels)
{
    auto host = make_shared<Image>();
    host->setBuffer(new char[4]);
    EXPECT_FALSE(owned(kro::convertToKroImage(host))->managesBuffer);

    kro::Image model;
    model.buffer = new char[4];
    EXPECT_FALSE(kro::convertToDataImage(&model)->getManagesBuff());
}

TEST(Converters, ImageGeometryIsReadWithinTheHostsVectors)
{
    struct Case {
        unsigned char dimension;
        std::vector<double> origin;
        std::vector<int> size;
        std::vector<int> bufferBegin;
        std::vector<unsigned> bufferSize;
    };
    const Case cases[] = {
        {3, {-0.7, 2.9, -3.2}, {5, 6, 7}, {0, 2, -3}, {5, 6, 7}},
        {2, {1, 2, 3}, {5, 6, 7}, {1, 2, 0}, {5, 6, 0}},
        {5, {1, 2, 3, 4, 5}, {5, 6, 7, 8, 9}, {1, 2, 3}, {5, 6, 7}},
        {3, {1}, {}, {1, 0, 0}, {0, 0, 0}},
        {3, {NAN, 1e30, -1e30}, {5, 6, 7}, {0, INT_MAX, INT_MIN}, {5, 6, 7}},
    };
    for (const Case& c : cases) {
        auto host = make_shared<Image>();
        host->setDimension(c.dimension);
        host->setCRefOrigin(c.origin);
        host->setCRefSize(c.size);
        const auto image = owned(kro::convertToKroImage(host));
        EXPECT_THAT(image->bufferBegin, testing::ElementsAreArray(c.bufferBegin));
        EXPECT_THAT(image->bufferSize, testing::ElementsAreArray(c.bufferSize));
        EXPECT_THAT(image->spacing, ElementsAre(1, 1, 1));
        EXPECT_EQ(image->path, "patientImage.inr.gz");
        EXPECT_THAT(kro::convertToDataImage(image.get())->getCRefOrigin(),
                    testing::ElementsAreArray(c.bufferBegin));
    }
}

TEST(Converters, AnAcquisitionWithoutImageTakesItsPixelTypeFromItsDepth)
{
    const std::tuple<unsigned char, const char*, unsigned char> cases[] = {
        {0, "short int", 16}, {16, "short int", 16}, {8, "char", 8}, {12, "unspecified pixel type", 0}};
    for (const auto& [bits, pixelType, bitsBack] : cases) {
        auto host = make_shared<Acquisition>();
        host->setBitsPerPixel(bits);
        host->setDbID(-7);
        const auto model = owned(kro::convertToKroAcquisition(host, nullptr));
        EXPECT_EQ(model->image->pixelType, pixelType);
        EXPECT_EQ(model->dbID, -1);
        EXPECT_EQ(kro::convertToDataAcquisition(model.get())->getBitsPerPixel(), bitsBack);
    }
}

TEST(Converters, ASparseRecordFromTheDatabaseConverts)
{
    kro::CAcquisition model(0, "20040229", nullptr, "", "");
    model.image->pixelType = "";
    EXPECT_EQ(kro::convertToDataAcquisition(&model)->getCRefCreationDate(), ptime({2004, 2, 29}));
    model.image->pixelType = "quaternion";
    EXPECT_THROW(kro::convertToDataAcquisition(&model), std::invalid_argument);
}

TEST(Converters, AReconstructionWithoutImageHasNoMaskButFindsItsOrgan)
{
    kro::DictionaryOrgan::m_vectAllOrgans.assign(2, {});
    kro::DictionaryOrgan::m_vectAllOrgans[1].structureType = "StructureType";
    const auto model = owned(kro::convertToKroReconstruction(filled(reconstructionFields), nullptr));
    EXPECT_FALSE(model->maskGenerated);
    EXPECT_EQ(model->dictionaryOrgan.get(), &kro::DictionaryOrgan::m_vectAllOrgans[1]);
}

TEST(Converters, AHostChildOfAnotherTypeIsRefused)
{
    auto study = make_shared<Study>();
    study->addAcquisition(make_shared<Acquisition>());
    study->addAcquisition(make_shared<Image>());
    auto patient = make_shared<Patient>();
    patient->addStudy(make_shared<Study>());
    patient->addStudy(study);
    EXPECT_THAT([&] { kro::convertToKroPatient(patient); },
                testing::ThrowsMessage<std::invalid_argument>(
                    "Element 1 of the host's list is not a data::Acquisition"));
}

TEST(Converters, TheDictionaryIsReplacedWholeOrNotAtAll)
{
    auto& organs = kro::DictionaryOrgan::m_vectAllOrgans;
    organs.assign(3, {});
    auto organ = filled(organFields);
    organ->setAlpha(0.25);
    auto dictionary = make_shared<Dictionary>();
    dictionary->setDictionaryOrgan(organ);
    kro::convertToKroDictionary(dictionary);
    ASSERT_EQ(organs.size(), 1u);
    EXPECT_EQ(
        expectFilled(*kro::convertToDataDictionary()->getDictionaryOrgans().first, organFields)->getAlpha(),
        0.75);

    organs.assign(3, {});
    dictionary->setDictionaryOrgan(make_shared<Study>());
    EXPECT_THROW(kro::convertToKroDictionary(dictionary), std::invalid_argument);
    EXPECT_EQ(organs.size(), 3u);
}

} // namespace
