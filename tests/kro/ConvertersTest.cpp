/*
 * Checks the converters between the host's data objects and the kro model in both directions. For
 * each host type a table of fields holds two sets of values with the calls that write and check
 * them; filled builds a host object from one set, and expectFilled tests what comes back. The
 * first test sends a whole patient tree round with these tables, and the others cover child order,
 * identifiers, pixel ownership, geometry, missing values and wrong types. A raw model pointer that
 * a converter returns goes to owned or adopt, which frees it. The organ dictionary is a static
 * list in the model, so a test that uses it first gives it contents.
 */
#include <kro/adopt.hpp>
#include <kro/convertDictionary.hpp>
#include <kro/convertToData.hpp>
#include <kro/convertToKro.hpp>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <functional>

namespace {

using namespace data;
using boost::make_shared;
using boost::posix_time::ptime;
using testing::ElementsAre;

/// A field of a host object with two sets of values. A flag takes each of its values; any other value
/// differs from that of every other field, from the other set's and from the defaults of host and model.
template <class Host>
struct Field {
    // Writes the value of the given set, 0 or 1, through the setter. Any other index makes the
    // array's at throw std::out_of_range.
    std::function<void(Host&, int set)> fill;
    std::function<void(const Host&, int set)> expect;
};
// The order of the entries is the order in which filled calls the setters, so a setter that
// depends on another one would have to come after it.
template <class Host>
using Fields = std::vector<Field<Host>>;

// Builds the pair of closures for one property from its getter and setter. Get and Set are deduced
// apart, so a getter that returns a const reference can go with a setter that takes a value, or
// the other way round.
template <class Host, class Get, class Set, class First, class Second>
Field<Host> field(Get (Host::*get)() const, void (Host::*setter)(Set), First first, Second second)
{
    // The values are stored in the getter's type without reference and const. A literal such as
    // "Name" thus becomes an object of its own that the closures can copy, and the later
    // comparison is between equal types instead of between pointers to characters.
    const std::array<std::decay_t<Get>, 2> values{std::decay_t<Get>(first), std::decay_t<Get>(second)};
    // Both closures capture by copy, since they outlive this call inside the tables.
    return {[=](Host& host, int set) { (host.*setter)(values.at(set)); },
            [=](const Host& host, int set) { EXPECT_EQ((host.*get)(), values.at(set)); }};
}

// Makes a default host object and runs every fill of the table on it. Children, images and buffers
// are not in the tables, so the caller attaches them afterwards.
template <class Host>
boost::shared_ptr<Host> filled(const Fields<Host>& fields, int set)
{
    auto host = make_shared<Host>();
    for (const auto& field : fields)
        field.fill(*host, set);
    // The object is handed back as a shared pointer because the host's add and set calls take
    // their children in that form.
    return host;
}

// Casts a converted child from the host's base class to the expected type and checks each field of
// the table. It returns the typed pointer, so that a caller can go on to the object's own children
// in the same expression.
template <class Host>
boost::shared_ptr<Host> expectFilled(const boost::shared_ptr<qxTools::Object>& object,
                                     const Fields<Host>& fields, int set)
{
    // The object has to be a Host, as the result of the cast is dereferenced for each field.
    auto host = boost::dynamic_pointer_cast<Host>(object);
    for (const auto& field : fields)
        field.expect(*host, set);
    return host;
}

// Gives a time in February 2004 at five minutes and nine seconds past the hour: at(29, 21) is
// 2004-02-29 21:05:09. Day 29 exists because 2004 is a leap year, so the trip also covers a leap
// day. Nonzero minutes and seconds show a converter that drops part of the time.
ptime at(unsigned short day, int hour)
{
    return {{2004, 2, day}, {hour, 5, 9}};
}

// Birthdates have no time of day, because the model keeps them as a date of eight digits:
// 1961-04-12 becomes "19610412". A time other than midnight could not come back.
const Fields<Patient> patientFields = {
    field(&Patient::getCRefName, &Patient::setCRefName, "Name", "Name 2"),
    field(&Patient::getCRefFirstname, &Patient::setCRefFirstname, "Firstname", "Firstname 2"),
    field(&Patient::getCRefIDDicom, &Patient::setCRefIDDicom, "IDDicom", "IDDicom 2"),
    field(&Patient::getCRefBirthdate, &Patient::setCRefBirthdate, ptime({1961, 4, 12}),
          ptime({1999, 12, 31})),
    field(&Patient::getIsMale, &Patient::setIsMale, true, false),
    field(&Patient::getDbID, &Patient::setDbID, 7, 107),
};

// The UID texts are the same as those of the acquisitions, which does no harm to the check, as the
// two types are compared through separate tables.
const Fields<Study> studyFields = {
    field(&Study::getCRefHospital, &Study::setCRefHospital, "Hospital", "Hospital 2"),
    field(&Study::getCRefModality, &Study::setCRefModality, "Modality", "Modality 2"),
    field(&Study::getCRefAcquisitionZone, &Study::setCRefAcquisitionZone, "AcquisitionZone",
          "AcquisitionZone 2"),
    field(&Study::getCRefRISId, &Study::setCRefRISId, "RISId", "RISId 2"),
    field(&Study::getCRefUID, &Study::setCRefUID, "UID", "UID 2"),
    field(&Study::getDbID, &Study::setDbID, 13, 113),
};

// The bits per pixel come back from the image's pixel type, which imageFields sets to match.
const Fields<Acquisition> acquisitionFields = {
    field(&Acquisition::getBitsPerPixel, &Acquisition::setBitsPerPixel, 16, 8),
    field(&Acquisition::getSliceThickness, &Acquisition::setSliceThickness, 15.5F, 115.5F),
    field(&Acquisition::getAxe, &Acquisition::setAxe, 16, 116),
    field(&Acquisition::getUnsignedFlag, &Acquisition::setUnsignedFlag, true, false),
    field(&Acquisition::getAcquisitionIndex, &Acquisition::setAcquisitionIndex, 18, 118),
    field(&Acquisition::getCRefImageType, &Acquisition::setCRefImageType, "ImageType", "ImageType 2"),
    field(&Acquisition::getCRefImageFormat, &Acquisition::setCRefImageFormat, "ImageFormat", "ImageFormat 2"),
    field(&Acquisition::getCRefCreationDate, &Acquisition::setCRefCreationDate, at(29, 21), at(1, 22)),
    field(&Acquisition::getIsMain, &Acquisition::setIsMain, true, false),
    field(&Acquisition::getIsNormalDir, &Acquisition::setIsNormalDir, false, true),
    field(&Acquisition::getCRefUID, &Acquisition::setCRefUID, "UID", "UID 2"),
    field(&Acquisition::getDbID, &Acquisition::setDbID, 25, 125),
    field(&Acquisition::getLaboID, &Acquisition::setLaboID, 26, 126),
    field(&Acquisition::getNetID, &Acquisition::setNetID, 27, 127),
    field(&Acquisition::getCRefDateSendToLaboAt, &Acquisition::setCRefDateSendToLaboAt, at(29, 4), at(2, 14)),
    field(&Acquisition::getCRefDateReceiveFromLaboAt, &Acquisition::setCRefDateReceiveFromLaboAt, at(29, 5),
          at(3, 15)),
    field(&Acquisition::getCRefDateSendToBDDAt, &Acquisition::setCRefDateSendToBDDAt, at(29, 6), at(4, 16)),
    field(&Acquisition::getCRefDateDisponibilityAt, &Acquisition::setCRefDateDisponibilityAt, at(29, 7),
          at(5, 17)),
    field(&Acquisition::getPatientSize, &Acquisition::setPatientSize, 32.25, 132.25),
    field(&Acquisition::getPatientWeight, &Acquisition::setPatientWeight, 33.25, 133.25),
    field(&Acquisition::getRadiations, &Acquisition::setRadiations, 34.25, 134.25),
    field(&Acquisition::getCRefMedicalPrinter, &Acquisition::setCRefMedicalPrinter, "MedicalPrinter",
          "MedicalPrinter 2"),
    field(&Acquisition::getCRefMedicalPrinterCorp, &Acquisition::setCRefMedicalPrinterCorp,
          "MedicalPrinterCorp", "MedicalPrinterCorp 2"),
    field(&Acquisition::getCRefPatientPosition, &Acquisition::setCRefPatientPosition, "PatientPosition",
          "PatientPosition 2"),
};

// The mask flag of set 0 comes back as true only because the round trip also gives the
// reconstruction an image. Without one the converter clears the flag, as a later test checks with
// this same set.
const Fields<Reconstruction> reconstructionFields = {
    field(&Reconstruction::getIsVisible, &Reconstruction::setIsVisible, true, false),
    field(&Reconstruction::getCRefReconstructionFormat, &Reconstruction::setCRefReconstructionFormat,
          "ReconstructionFormat", "ReconstructionFormat 2"),
    field(&Reconstruction::getCRefOrganName, &Reconstruction::setCRefOrganName, "OrganName", "OrganName 2"),
    field(&Reconstruction::getCRefStructureType, &Reconstruction::setCRefStructureType, "StructureType",
          "StructureType 2"),
    field(&Reconstruction::getIsClosed, &Reconstruction::setIsClosed, true, false),
    field(&Reconstruction::getIsAutomatic, &Reconstruction::setIsAutomatic, true, false),
    field(&Reconstruction::getAvgVolume, &Reconstruction::setAvgVolume, 44.25, 144.25),
    field(&Reconstruction::getVolStdDeviation, &Reconstruction::setVolStdDeviation, 45.25, 145.25),
    field(&Reconstruction::getVolPctConfidence, &Reconstruction::setVolPctConfidence, 46.25, 146.25),
    field(&Reconstruction::getCRefReconstructionTime, &Reconstruction::setCRefReconstructionTime,
          "ReconstructionTime", "ReconstructionTime 2"),
    field(&Reconstruction::getMaskGenerated, &Reconstruction::setMaskGenerated, true, false),
    field(&Reconstruction::getLevel, &Reconstruction::setLevel, 49, 149),
    field(&Reconstruction::getLabel, &Reconstruction::setLabel, 50, 150),
    field(&Reconstruction::getGenerated3D, &Reconstruction::setGenerated3D, true, false),
    field(&Reconstruction::getCRefType3D, &Reconstruction::setCRefType3D, "Type3D", "Type3D 2"),
    field(&Reconstruction::getCRefPath, &Reconstruction::setCRefPath, "0/Path", "1/Path 2"),
    field(&Reconstruction::getDbID, &Reconstruction::setDbID, 54, 154),
};

// The dimension is 3 in both sets, since the way back gives three components whatever the host
// had. Origins are whole numbers because the model carries them in bufferBegin, where 2.9 would
// become 2. Spacings and window values are binary fractions such as 0.75 and 61.25, which stay
// exact in float as well as in double.
const Fields<Image> imageFields = {
    field(&Image::getDimension, &Image::setDimension, 3, 3),
    field(&Image::getPixelType, &Image::setPixelType, qxTools::makeDynamicType<short>(),
          qxTools::makeDynamicType<char>()),
    field(&Image::getCRefOrigin, &Image::setCRefOrigin, std::vector<double>{4, -2, 7},
          std::vector<double>{-5, 3, 1}),
    field(&Image::getCRefSpacing, &Image::setCRefSpacing, std::vector{0.5, 0.75, 2.0},
          std::vector{1.5, 0.25, 3.0}),
    field(&Image::getCRefSize, &Image::setCRefSize, std::vector{2, 3, 4}, std::vector{9, 8, 1}),
    field(&Image::getCRefFilename, &Image::setCRefFilename, "0/Filename", "1/Filename 2"),
    field(&Image::getWindowCenter, &Image::setWindowCenter, 61.25, 161.25),
    field(&Image::getWindowWidth, &Image::setWindowWidth, 62.25, 162.25),
    field(&Image::getRescaleIntercept, &Image::setRescaleIntercept, 63.25, 163.25),
};

// Alpha has no entry, as it does not survive unchanged: the way to the model stores 1 minus the
// host's value. The dictionary test sets and checks it by hand. The two lists for BelongsTo differ
// in length, so a converter that assumed a fixed number of entries would fail on one of them.
const Fields<DictionaryOrgan> organFields = {
    field(&DictionaryOrgan::getCRefStructureType, &DictionaryOrgan::setCRefStructureType, "StructureType",
          "StructureType 2"),
    field(&DictionaryOrgan::getCRefSALabel, &DictionaryOrgan::setCRefSALabel, "SALabel", "SALabel 2"),
    field(&DictionaryOrgan::getCRefBelongsTo, &DictionaryOrgan::setCRefBelongsTo,
          std::vector<std::string>{"Abdomen", "Trunk"}, std::vector<std::string>{"Head", "Neck", "Body"}),
    field(&DictionaryOrgan::getIsMedicalStructure, &DictionaryOrgan::setIsMedicalStructure, false, true),
    field(&DictionaryOrgan::getAOColor, &DictionaryOrgan::setAOColor, 68, 168),
    field(&DictionaryOrgan::getAvgVolume, &DictionaryOrgan::setAvgVolume, 69.25, 169.25),
    field(&DictionaryOrgan::getVolStdDeviation, &DictionaryOrgan::setVolStdDeviation, 70.25, 170.25),
    field(&DictionaryOrgan::getNbExams, &DictionaryOrgan::setNbExams, 71, 171),
    field(&DictionaryOrgan::getCRefPosition, &DictionaryOrgan::setCRefPosition, "Position", "Position 2"),
    field(&DictionaryOrgan::getCRefIconPath, &DictionaryOrgan::setCRefIconPath, "0/IconPath", "1/IconPath 2"),
    field(&DictionaryOrgan::getRed, &DictionaryOrgan::setRed, 74.25, 174.25),
    field(&DictionaryOrgan::getGreen, &DictionaryOrgan::setGreen, 75.25, 175.25),
    field(&DictionaryOrgan::getBlue, &DictionaryOrgan::setBlue, 76.25, 176.25),
    field(&DictionaryOrgan::getCRefTexturePath, &DictionaryOrgan::setCRefTexturePath, "0/TexturePath",
          "1/TexturePath 2"),
    field(&DictionaryOrgan::getAvgTriangleNb, &DictionaryOrgan::setAvgTriangleNb, 78, 178),
    field(&DictionaryOrgan::getSegMin, &DictionaryOrgan::setSegMin, 79.25, 179.25),
    field(&DictionaryOrgan::getSegMax, &DictionaryOrgan::setSegMax, 80.25, 180.25),
    field(&DictionaryOrgan::getCRefModality, &DictionaryOrgan::setCRefModality, "Modality", "Modality 2"),
    field(&DictionaryOrgan::getSurfaceElasticity, &DictionaryOrgan::setSurfaceElasticity, 82.25, 182.25),
    field(&DictionaryOrgan::getSurfaceRupture, &DictionaryOrgan::setSurfaceRupture, 83.25, 183.25),
    field(&DictionaryOrgan::getInteriorRupture, &DictionaryOrgan::setInteriorRupture, 84.25, 184.25),
    field(&DictionaryOrgan::getCRefComment, &DictionaryOrgan::setCRefComment, "Comment", "Comment 2"),
};

// Takes over a raw pointer from a converter and deduces the model type, so that a failed assertion
// or an exception still frees the object.
template <class Model>
std::unique_ptr<Model> owned(Model* model)
{
    return std::unique_ptr<Model>(model);
}

TEST(Converters, EveryCarriedFieldSurvivesTheTripThroughTheModel)
{
    // Expected results that the field tables cannot express, because the model's form differs from
    // the host's or, for alpha, because the value changes on the way.
    struct Set {
        const char* birthdate;
        const char* pixelType;
        std::array<float, 4> color;
        // The way back to the host gives 1 minus the model's alpha, so 0.25 becomes 0.75. For a
        // reconstruction the way to the model leaves alpha as it is.
        float alphaBack;
    };
    // Both alphas and their complements are exact binary fractions, so they can be compared
    // without a tolerance. The index into this array is the same set number that selects the
    // values in the tables.
    const Set sets[] = {{"19610412", "short int", {0.1F, 0.2F, 0.3F, 0.25F}, 0.75F},
                        {"19991231", "char", {0.6F, 0.7F, 0.8F, 0.125F}, 0.875F}};
    for (int set : {0, 1}) {
        SCOPED_TRACE(set);
        auto acquisition = filled(acquisitionFields, set);
        // The image also decides the bits per pixel that come back: short gives 16 and char gives
        // 8, the values of the acquisition's table for the same set.
        acquisition->setImage(filled(imageFields, set));
        // Only the address is compared later, so the bytes need no values.
        acquisition->getImage()->setBuffer(new char[48]);
        acquisition->setStructAnat(filled(imageFields, set));
        auto reconstruction = filled(reconstructionFields, set);
        reconstruction->setImage(filled(imageFields, set));
        Color& color = reconstruction->getMaterial()->ambient();
        const auto [red, green, blue, alpha] = sets[set].color;
        // The accessors return references, so the tie writes all four components into the
        // material.
        std::tie(color.red(), color.green(), color.blue(), color.alpha()) =
            std::tuple(red, green, blue, alpha);
        // This child is there to show that converting a patient leaves reconstructions out. It is
        // converted by a call of its own below.
        acquisition->addReconstruction(reconstruction);
        auto study = filled(studyFields, set);
        study->addAcquisition(acquisition);
        auto patient = filled(patientFields, set);
        patient->addStudy(study);

        const auto model = owned(kro::convertToKroPatient(patient));
        // Taken before null entries move the positions. The pointer stays good after the inserts,
        // since the lists hold pointers and the acquisition itself does not move.
        kro::CAcquisition* converted = model->studies.at(0)->acquisitions.at(0);
        EXPECT_EQ(converted->parent->parent, model.get());
        EXPECT_EQ(model->birthdate, sets[set].birthdate);
        EXPECT_EQ(converted->image->pixelType, sets[set].pixelType);
        // The patient's conversion stops at the acquisitions; whoever needs the reconstructions
        // has to convert and adopt them.
        EXPECT_TRUE(converted->reconstructions.empty());
        // A null entry stands before the real one, so the way back has to skip it for the first
        // reconstruction of the host to be the converted one.
        converted->reconstructions.push_back(nullptr);
        EXPECT_EQ(
            kro::adopt(converted->reconstructions, kro::convertToKroReconstruction(reconstruction, converted))
                ->alpha,
            alpha);
        // Studies and acquisitions get a leading null too. The checks below dereference the first
        // child of each host list, which works only if the converter leaves nulls out instead of
        // passing them on.
        converted->parent->acquisitions.insert(converted->parent->acquisitions.begin(), nullptr);
        model->studies.insert(model->studies.begin(), nullptr);

        // The model must stay alive until here, while the host objects built from it are compared
        // with the same set that filled the originals.
        const auto patientBack = expectFilled(kro::convertToDataPatient(model.get()), patientFields, set);
        const auto studyBack = expectFilled(*patientBack->getStudies().first, studyFields, set);
        const auto acquisitionBack =
            expectFilled(*studyBack->getAcquisitions().first, acquisitionFields, set);
        // Equal addresses show that the pixels were not copied in either direction.
        EXPECT_EQ(expectFilled(acquisitionBack->getImage(), imageFields, set)->getBuffer(),
                  acquisition->getImage()->getBuffer());
        expectFilled(acquisitionBack->getStructAnat(), imageFields, set);
        const auto reconstructionBack =
            expectFilled(*acquisitionBack->getReconstructions().first, reconstructionFields, set);
        expectFilled(reconstructionBack->getImage(), imageFields, set);
        const Color& back = reconstructionBack->getMaterial()->ambient();
        // Red, green and blue come back unchanged while alpha is the complement, for example 0.1,
        // 0.2, 0.3 and 0.75 for set 0.
        EXPECT_THAT((std::vector{back.red(), back.green(), back.blue(), back.alpha()}),
                    ElementsAre(red, green, blue, sets[set].alphaBack));
    }
}

/// The UIDs of the studies and acquisitions, each study's after a colon.
std::string uidsOf(const kro::CPatient& patient)
{
    std::string text;
    for (const kro::CStudy* study : patient.studies) {
        // The parent is checked on the way, so that a text with the right UIDs cannot hide a child
        // that points to another owner.
        EXPECT_EQ(study->parent, &patient);
        text += study->uid + ':';
        for (const kro::CAcquisition* acquisition : study->acquisitions) {
            EXPECT_EQ(acquisition->parent, study);
            text += ' ' + acquisition->uid;
        }
        text += "; ";
    }
    return text;
}

// The host's form of the same text, so that one expected string serves both directions. Parents
// are not checked here.
std::string uidsOf(const Patient& patient)
{
    std::string text;
    for (auto entry = patient.getStudies().first; entry != patient.getStudies().second; ++entry) {
        // A cast to a reference throws std::bad_cast for a child of another type, which fails the
        // test instead of reading a wrong object.
        const auto& study = dynamic_cast<const Study&>(**entry);
        text += study.getCRefUID() + ':';
        for (auto child = study.getAcquisitions().first; child != study.getAcquisitions().second; ++child)
            text += ' ' + dynamic_cast<const Acquisition&>(**child).getCRefUID();
        text += "; ";
    }
    return text;
}

TEST(Converters, ChildrenKeepTheirOrderBothWays)
{
    auto patient = make_shared<Patient>();
    // The first text of each list is the study's UID and the others are its acquisitions. Two
    // studies with three children and one show both the order and that no child moves to the other
    // study.
    for (const std::vector<const char*>& uids : {std::vector{"S", "A", "B", "C"}, std::vector{"T", "D"}}) {
        auto study = make_shared<Study>();
        study->setCRefUID(uids[0]);
        for (std::size_t i = 1; i < uids.size(); ++i) {
            auto acquisition = make_shared<Acquisition>();
            acquisition->setCRefUID(uids[i]);
            study->addAcquisition(acquisition);
        }
        patient->addStudy(study);
    }
    const auto model = owned(kro::convertToKroPatient(patient));
    EXPECT_EQ(uidsOf(*model), "S: A B C; T: D; ");
    // The temporary host patient lives until the end of the full expression, so uidsOf can read it
    // by reference.
    EXPECT_EQ(uidsOf(*kro::convertToDataPatient(model.get())), "S: A B C; T: D; ");

    kro::CAcquisition* acquisition = model->studies.at(0)->acquisitions.at(0);
    // The names are not in alphabetical order, so sorted children would fail as well as reversed
    // ones. They are added to the model directly, since a converted patient has no
    // reconstructions.
    for (const char* organ : {"Liver", "Lung", "Kidney"})
        kro::adopt(acquisition->reconstructions,
                   new kro::CReconstruction(true, 0, 0, 0, 0, "", organ, acquisition, ""));
    std::vector<std::string> organs;
    // The host is kept in a variable because the iterators taken from it are used in the loop
    // below.
    const auto host = kro::convertToDataAcquisition(acquisition);
    const auto reconstructions = host->getReconstructions();
    for (auto entry = reconstructions.first; entry != reconstructions.second; ++entry)
        organs.push_back(dynamic_cast<const Reconstruction&>(**entry).getCRefOrganName());
    EXPECT_THAT(organs, ElementsAre("Liver", "Lung", "Kidney"));
}

// On the way to the model, a patient, study or acquisition turns any negative identifier into -1,
// so -7 becomes -1 while 0 and 1 stay. A reconstruction keeps -7.
TEST(Converters, ADatabaseIdentifierBelowZeroMeansNoneExceptForAReconstruction)
{
    // Zero is in the list because it is a real identifier: a test for "not positive" instead of
    // "negative" would lose it.
    const std::pair<int, int> cases[] = {{-7, -1}, {-1, -1}, {0, 0}, {1, 1}};
    for (const auto& [hostId, modelId] : cases) {
        SCOPED_TRACE(hostId);
        auto acquisition = make_shared<Acquisition>();
        acquisition->setDbID(hostId);
        auto study = make_shared<Study>();
        study->setDbID(hostId);
        study->addAcquisition(acquisition);
        auto patient = make_shared<Patient>();
        patient->setDbID(hostId);
        patient->addStudy(study);
        const auto model = owned(kro::convertToKroPatient(patient));
        kro::CStudy* studyModel = model->studies.at(0);
        kro::CAcquisition* acquisitionModel = studyModel->acquisitions.at(0);
        EXPECT_EQ(std::tuple(model->dbID, studyModel->dbID, acquisitionModel->dbID),
                  std::tuple(modelId, modelId, modelId));

        // The way back passes any identifier unchanged.
        model->dbID = studyModel->dbID = acquisitionModel->dbID = hostId;
        // The model now holds the host's number itself, including -7, which the way to the model
        // would not have produced at these three levels.
        const auto patientBack = kro::convertToDataPatient(model.get());
        const auto& studyBack = dynamic_cast<const Study&>(**patientBack->getStudies().first);
        EXPECT_EQ(std::tuple(patientBack->getDbID(), studyBack.getDbID(),
                             dynamic_cast<const Acquisition&>(**studyBack.getAcquisitions().first).getDbID()),
                  std::tuple(hostId, hostId, hostId));

        auto reconstruction = make_shared<Reconstruction>();
        reconstruction->setDbID(hostId);
        // A null parent is accepted, so a reconstruction can be converted without an acquisition.
        const auto organ = owned(kro::convertToKroReconstruction(reconstruction, nullptr));
        EXPECT_EQ(organ->dbID, hostId);
        EXPECT_EQ(kro::convertToDataReconstruction(organ.get())->getDbID(), hostId);
    }
}

// In both directions the new image points to the source's pixels and must not manage them.
// Otherwise the source and the copy would both free the same array. The source therefore has to
// outlive any use of the converted image's buffer.
TEST(Converters, AConvertedImageOnlyBorrowsThePixels)
{
    auto host = make_shared<Image>();
    host->setBuffer(new char[4]);
    // The converted image is destroyed at the end of this statement, while the host still holds
    // the buffer.
    EXPECT_FALSE(owned(kro::convertToKroImage(host))->managesBuffer);

    kro::Image model;
    // A model image manages its buffer by default, so the array stays in the care of the model
    // after the conversion.
    model.buffer = new char[4];
    EXPECT_FALSE(kro::convertToDataImage(&model)->getManagesBuff());
}

TEST(Converters, ImageGeometryIsReadWithinTheHostsVectors)
{
    // A host image and the geometry expected in the model. The host's vectors may be shorter or
    // longer than the dimension says, while the model has exactly three components.
    struct Case {
        unsigned char dimension;
        std::vector<double> origin;
        std::vector<int> size;
        std::vector<int> bufferBegin;
        std::vector<unsigned> bufferSize;
    };
    // In order: fractions are cut towards zero, so -0.7 gives 0 and -3.2 gives -3; dimension 2
    // ignores the third element that is there; dimension 5 keeps the first three; missing elements
    // become 0; and NaN gives 0 while 1e30 and -1e30 stop at the limits of int. A plain cast of
    // those last values would be undefined.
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
        // No spacing was set on the host, and each axis has 1 in the model.
        EXPECT_THAT(image->spacing, ElementsAre(1, 1, 1));
        // This name stands in when the host has no filename. It differs from "noFilename", which
        // an image built directly in the model has.
        EXPECT_EQ(image->path, "patientImage.inr.gz");
        // The origin is read back from bufferBegin, so it has three components even for dimension
        // 2 and no longer has its fractions.
        EXPECT_THAT(kro::convertToDataImage(image.get())->getCRefOrigin(),
                    testing::ElementsAreArray(c.bufferBegin));
    }
}

// Without a host image the pixel type follows the bits per pixel: 0 and 16 give "short int" and 8
// gives "char". Any depth such as 12 that has no type gives the unspecified type, which comes back
// as 0. A depth of 0 therefore returns as 16.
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
        // The rule for negative identifiers also holds when an acquisition is converted on its
        // own, not just as part of a patient.
        EXPECT_EQ(model->dbID, -1);
        EXPECT_EQ(kro::convertToDataAcquisition(model.get())->getBitsPerPixel(), bitsBack);
    }
}

// A record may lack its time and pixel type. An empty time means midnight and an empty pixel type
// is accepted, but a text that names no known type is an error and throws.
TEST(Converters, ASparseRecordFromTheDatabaseConverts)
{
    kro::CAcquisition model(0, "20040229", nullptr, "", "");
    model.image->pixelType = "";
    EXPECT_EQ(kro::convertToDataAcquisition(&model)->getCRefCreationDate(), ptime({2004, 2, 29}));
    model.image->pixelType = "quaternion";
    EXPECT_THROW(kro::convertToDataAcquisition(&model), std::invalid_argument);
}

// The organ is found by structure type: the table's set 0 has "StructureType", which matches entry
// 1, while entry 0 keeps its default name. The comparison of addresses shows that the link leads
// to the dictionary's own entry and not to a copy. The mask flag is false although the host says
// true, because there is no image.
TEST(Converters, AReconstructionWithoutImageHasNoMaskButFindsItsOrgan)
{
    kro::DictionaryOrgan::m_vectAllOrgans.assign(2, {});
    kro::DictionaryOrgan::m_vectAllOrgans[1].structureType = "StructureType";
    const auto model = owned(kro::convertToKroReconstruction(filled(reconstructionFields, 0), nullptr));
    EXPECT_FALSE(model->maskGenerated);
    EXPECT_EQ(model->dictionaryOrgan.get(), &kro::DictionaryOrgan::m_vectAllOrgans[1]);
}

// The number in the message counts from zero within the list that holds the wrong child: the
// acquisition is element 0 and the image element 1. The empty study before it converts without
// complaint.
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

TEST(Converters, TheDictionaryIsReplacedWholeInTheHostsOrderOrNotAtAll)
{
    auto& organs = kro::DictionaryOrgan::m_vectAllOrgans;
    // Three old entries are put in first, so that the size of 2 below proves they were replaced
    // and not extended or partly overwritten.
    organs.assign(3, {});
    auto dictionary = make_shared<Dictionary>();
    for (int set : {0, 1}) {
        auto organ = filled(organFields, set);
        // The model stores the complement, 0.75 and 0.875, and the way back passes that on
        // unchanged. This is the reverse of a reconstruction, where the change happens on the way
        // back.
        organ->setAlpha(set ? 0.125 : 0.25);
        dictionary->setDictionaryOrgan(organ);
    }
    kro::convertToKroDictionary(dictionary);
    // The lines below index both entries, so a wrong size has to end the test here.
    ASSERT_EQ(organs.size(), 2u);
    EXPECT_EQ(std::pair(organs[0].alpha, organs[1].alpha), std::pair(0.75, 0.875));
    const auto host = kro::convertToDataDictionary();
    const auto back = host->getDictionaryOrgans();
    ASSERT_EQ(back.second - back.first, 2);
    for (int set : {0, 1}) {
        SCOPED_TRACE(set);
        EXPECT_EQ(expectFilled(back.first[set], organFields, set)->getAlpha(), organs[set].alpha);
    }

    // A third entry that is not an organ makes the conversion throw, and the dictionary keeps its
    // two organs.
    dictionary->setDictionaryOrgan(make_shared<Study>());
    EXPECT_THROW(kro::convertToKroDictionary(dictionary), std::invalid_argument);
    EXPECT_EQ(organs.size(), 2u);
    // An empty host dictionary is valid input and clears the list; it does not mean "keep what is
    // there".
    kro::convertToKroDictionary(make_shared<Dictionary>());
    EXPECT_TRUE(organs.empty());
    // The way back from an empty list still gives a host dictionary, with an empty range.
    const auto none = kro::convertToDataDictionary();
    EXPECT_EQ(none->getDictionaryOrgans().first, none->getDictionaryOrgans().second);
}

} // namespace
