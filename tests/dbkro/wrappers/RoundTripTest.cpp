/*
 * Sends a filled patient to its XML record and back, and compares what returns with what was put
 * in. Tables of fields say, for one class each, which value to set and how to recognise it, both
 * in the object and in the XML. The test builds a kro tree from them, converts it with
 * PatientWrapper, writes the record into the fixture's xml member, reads that text into a second
 * record and converts this into a second tree. The expectations read xml, so the record has to be
 * written before the first of them runs.
 */
#include "RecordXml.hpp"

#include <dbkro/wrappers/PatientWrapper.hpp>
#include <kro/KroManipulator.hpp>
#include <kro/adopt.hpp>

#include <functional>

namespace {

using namespace kro;
using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;

/// A carried field with a value of its own. The XML is checked too, since two fields swapped in both
/// directions would survive the trip.
template <class Model>
struct Field {
    // Both functions hold their own copies of the member pointer and the value, so a table entry
    // works on any object of the class.
    std::function<void(Model&)> set;
    std::function<void(const Model&, const std::string& xml)> expect;
};
template <class Model>
using Fields = std::vector<Field<Model>>;

// Type is the member's and Value the literal's, so a text member can be paired with a plain string
// literal.
template <class Model, class Type, class Value>
Field<Model> field(const std::string& element, Type Model::*member, Value value)
{
    // The final '<' ends the match at the value, so 11 is not found in an element that holds 110.
    const auto written = [&](auto format) {
        std::ostringstream xml;
        xml << format << "<ns1:" << element << '>' << value << '<';
        return HasSubstr(xml.str());
    };
    // XML may spell a bool as true or as 1, so either form is accepted. For other types both
    // patterns are the same text.
    const auto onTheWire = AnyOf(written(std::boolalpha), written(std::noboolalpha));
    return {[=](Model& model) { model.*member = value; },
            [=](const Model& model, const std::string& xml) {
                // The literal is converted to the member's type first, so texts are compared by
                // content and numbers at the member's precision. This equality ties the value to
                // its object, while the search below covers the whole document.
                EXPECT_EQ(model.*member, Type(value)) << element;
                EXPECT_THAT(xml, onTheWire);
            }};
}

// Apart from the bools, the values within a table differ from each other, so one that lands in the
// wrong member is seen.
const Fields<CPatient> patientFields = {
    field("ObjectID", &CPatient::dbID, 11),
    field("Name", &CPatient::name, "name"),
    field("Firstname", &CPatient::firstname, "firstname"),
    field("IDDicom", &CPatient::idDicom, "idDicom"),
    field("Birthday", &CPatient::birthdate, "birthdate"),
    field("HospitalDatabase", &CPatient::parentBase, "parentBase"),
    field("Sex", &CPatient::sex, true),
};

const Fields<CStudy> studyFields = {
    field("ObjectID", &CStudy::dbID, 18),
    field("RisID", &CStudy::risId, "risId"),
    field("Hopital", &CStudy::hospital, "hospital"),
    field("Modality", &CStudy::modality, "modality"),
    field("UID", &CStudy::uid, "uid"),
    field("Acquisition_Zo", &CStudy::acquisitionZone, "acquisitionZone"),
};

// The LaboID of 4000000000 is above 2147483647, so it would come back changed if a step held it in
// a signed 32-bit integer.
const Fields<CAcquisition> acquisitionFields = {
    field("ObjectID", &CAcquisition::dbID, 24),
    field("AcquisitionIndex", &CAcquisition::acquisitionIndex, 25),
    field("IsMain", &CAcquisition::isMain, false),
    field("IsNormalDir", &CAcquisition::isNormalDir, true),
    field("NetID", &CAcquisition::netID, 28),
    field("SliceThickness", &CAcquisition::sliceThickness, 29.5),
    field("ImageType", &CAcquisition::imageType, "imageType"),
    field("ImageFormat", &CAcquisition::imageFormat, "imageFormat"),
    field("Date", &CAcquisition::date, "date"),
    field("Time", &CAcquisition::time, "time"),
    field("UID", &CAcquisition::uid, "uid"),
    field("LaboID", &CAcquisition::laboID, 4000000000),
};

// The fractions end in .5, which binary floating point holds exactly, so they compare equal after
// the trip whether a step uses float or double.
const Fields<CFrame> frameFields = {
    field("PositionX", &CFrame::positionX, 35.5),     field("PositionY", &CFrame::positionY, 36.5),
    field("PositionZ", &CFrame::positionZ, 37.5),     field("LittleEndian", &CFrame::littleEndian, true),
    field("FullPath", &CFrame::fullPath, "fullPath"),
};

const Fields<CReconstruction> reconstructionFields = {
    field("IsVisible", &CReconstruction::isVisible, true),
    field("IsClosed", &CReconstruction::isClosed, true),
    field("IsAutomatic", &CReconstruction::isAutomatic, false),
    field("MaskGenerated", &CReconstruction::maskGenerated, false),
    field("Level", &CReconstruction::level, 44),
    field("Label", &CReconstruction::label, 45),
    field("MT", &CReconstruction::isMT, true),
    field("Generated3D", &CReconstruction::generated3D, false),
    field("AvgVolume", &CReconstruction::avgVolume, 48.5),
    field("VolStdDeviation", &CReconstruction::volStdDeviation, 49.5),
    field("R", &CReconstruction::red, 50.5),
    field("G", &CReconstruction::green, 51.5),
    field("B", &CReconstruction::blue, 52.5),
    field("A", &CReconstruction::alpha, 53.5),
    field("VolPctConfidence", &CReconstruction::volPctConfidence, 54.5),
    field("ReconstructionFormat", &CReconstruction::reconstructionFormat, "reconstructionFormat"),
    field("OrganName", &CReconstruction::organName, "organName"),
    field("StructureType", &CReconstruction::structureType, "structureType"),
    field("ReconstructionTime", &CReconstruction::reconstructionTime, "reconstructionTime"),
    field("Type3D", &CReconstruction::type3D, "type3D"),
    field("Path", &CReconstruction::path, "path"),
};

const Fields<DictionaryOrgan> organFields = {
    field("StructureType", &DictionaryOrgan::structureType, "structureType"),
    field("SALabel", &DictionaryOrgan::structAnatLabel, "structAnatLabel"),
    field("ExamsNumber", &DictionaryOrgan::examsNumber, 63),
    field("AvgTriangleNumber", &DictionaryOrgan::avgTriangleNumber, 64),
    field("AllOrgansColor", &DictionaryOrgan::allOrgansColor, 65),
    field("AvgVolume", &DictionaryOrgan::avgVolume, 66.5),
    field("VolStdDeviation", &DictionaryOrgan::volStdDeviation, 67.5),
    field("R", &DictionaryOrgan::red, 68.5),
    field("G", &DictionaryOrgan::green, 69.5),
    field("B", &DictionaryOrgan::blue, 70.5),
    field("A", &DictionaryOrgan::alpha, 71.5),
    field("SegmentationMin", &DictionaryOrgan::segmentationMin, 72.5),
    field("SegmentationMax", &DictionaryOrgan::segmentationMax, 73.5),
    field("SurfaceElasticity", &DictionaryOrgan::surfaceElasticity, 74.5),
    field("SurfaceRupture", &DictionaryOrgan::surfaceRupture, 75.5),
    field("InteriorRupture", &DictionaryOrgan::interiorRupture, 76.5),
    field("Position", &DictionaryOrgan::position, "position"),
    field("IconPath", &DictionaryOrgan::iconPath, "iconPath"),
    field("TexturePath", &DictionaryOrgan::texturePath, "texturePath"),
    field("Modality", &DictionaryOrgan::modality, "modality"),
    field("Comment", &DictionaryOrgan::comment, "comment"),
    field("IsMedicalStructure", &DictionaryOrgan::isMedicalStructure, false),
};

// Origin, spacing and the buffer bounds are arrays and have no entry here; image() sets them and
// expectWholeImage() compares them.
const Fields<Image> imageFields = {
    field("FileName", &Image::path, "path"),
    field("PixelType", &Image::pixelType, "pixelType"),
};

// Also applied to a Pipeline, which derives from ProcessObject and so has these members too.
const Fields<ProcessObject> operatorFields = {
    field("OperatorName", &ProcessObject::operatorName, "operatorName"),
    field("InputPortsNumber", &ProcessObject::inputPortsNumber, 86),
    field("TreatementIndex", &ProcessObject::index, 87),
};

const Fields<Pipeline> pipelineFields = {
    field("StructureType", &Pipeline::structureType, "structureType"),
    field("IsUsingRoi", &Pipeline::isUsingROI, true),
    field("IsOutPutImageValidateAsOrgan", &Pipeline::isOutputImageValidatedAsOrgan, true),
    field("PipelinePurpose", &Pipeline::purpose, 1),
};

const Fields<ProcessObjectParameter> parameterFields = {
    field("IDName", &ProcessObjectParameter::idName, "idName"),
    field("LiteralValue", &ProcessObjectParameter::literalValue, "literalValue"),
};

// One key holds a byte above 127 and characters that XML has to escape, and one value holds a line
// break, so encoding and escaping are both exercised. The second entry checks that a parameter
// with empty texts comes back as an entry and is not dropped.
const CParam::ParamMap parameters = {{"caf\351 <&>", {"string", "one\ntwo"}}, {"empty", {"", ""}}};

class RoundTrip : public RecordXml {
protected:
    // Model may be derived from Base, so a table for a base class can fill a derived object.
    // Returning the model lets calls nest, as for the pipeline, which takes pipelineFields and
    // then operatorFields.
    template <class Model, class Base>
    static Model* filled(Model* model, const Fields<Base>& fields)
    {
        for (const auto& field : fields)
            field.set(*model);
        model->params = parameters;
        return model;
    }

    // Gives a new image with the same content at each call, which expectWholeImage() relies on to
    // rebuild what was sent. The caller takes ownership.
    static Image* image()
    {
        Image* image = filled(new Image, imageFields);
        for (int axis = 0; axis < 3; ++axis) {
            // 0.1, 0.2 and 0.3 have no exact binary form, so the exact comparison after the trip
            // holds only if the XML carries enough digits.
            image->origin[axis] = 0.1F * static_cast<float>(axis + 1);
            image->spacing[axis] = 0.5F + static_cast<float>(axis);
            image->bufferBegin[axis] = axis - 1;
            // Gives 4294967295, 4294967294 and 4294967293, the top of the unsigned 32-bit range,
            // where a signed conversion on the way would show.
            image->bufferSize[axis] = 4294967295u - axis;
        }
        return image;
    }

    // Checks the fields against the object and xml, then the parameters, and returns the model so
    // that checks can nest. Pass false for withParameters where the conversion is expected to
    // bring none back, as for images and dictionary organs.
    template <class Model, class Base>
    Model* expectFilled(Model* model, const Fields<Base>& fields, bool withParameters = true)
    {
        // Callers dereference the result at once, so a lost object has to end the test here. An
        // expectation would record the failure and go on to use a null pointer.
        if (!model)
            throw std::runtime_error("an object was lost on the way");
        for (const auto& field : fields)
            field.expect(*model, xml);
        EXPECT_EQ(model->params, withParameters ? parameters : CParam::ParamMap());
        return model;
    }

    // For the images that come back with origin, spacing and buffer bounds as well as file name
    // and pixel type.
    void expectWholeImage(Image* read)
    {
        expectFilled(read, imageFields, false);
        const auto sent = owned(image());
        EXPECT_THAT(read->origin, testing::ElementsAreArray(sent->origin));
        EXPECT_THAT(read->spacing, testing::ElementsAreArray(sent->spacing));
        EXPECT_THAT(read->bufferBegin, testing::ElementsAreArray(sent->bufferBegin));
        EXPECT_THAT(read->bufferSize, testing::ElementsAreArray(sent->bufferSize));
    }

    // For the images of which the file name and pixel type come back without the geometry: the
    // spacing sent was 0.5, 1.5, 2.5, and the one read is 1, 1, 1.
    void expectFileOnly(Image* read)
    {
        EXPECT_THAT(expectFilled(read, imageFields, false)->spacing, ElementsAre(1, 1, 1));
    }

    std::string xml;
};

// The null put first among the studies, acquisitions, frames, reconstructions, operators and
// operator parameters has to vanish on the way: what was at index 1 is read back at index 0.
// Output images are the exception, since their index is the port number.
TEST_F(RoundTrip, AFullPatientKeepsEveryCarriedField)
{
    // The organ goes into the dictionary that both directions use. It is sent with the patient,
    // and reading the record adds a second one, hence the two organs expected below.
    filled(&organs.emplace_back(), organFields)->belongsTo = {"Abdomen", "Trunk"};
    const auto patient = owned(filled(new CPatient("", "", "", "", false, ""), patientFields));
    patient->studies.push_back(nullptr);
    auto* study = adopt(patient->studies, filled(new CStudy("", "", "", patient.get(), ""), studyFields));
    study->acquisitions.push_back(nullptr);
    auto* acquisition =
        adopt(study->acquisitions, filled(new CAcquisition(0, "", study, "", ""), acquisitionFields));
    replace(acquisition->image, image());
    acquisition->structAnat = image();
    acquisition->frames = {nullptr, filled(new CFrame(false, "", acquisition), frameFields)};
    acquisition->reconstructions = {
        nullptr,
        filled(new CReconstruction(false, 0, 0, 0, 0, "", "", acquisition, ""), reconstructionFields)};
    replace(acquisition->reconstructions[1]->image, image());

    auto* op = filled(new ProcessObject, operatorFields);
    op->upToDate = true;
    op->parameters = {nullptr, filled(new ProcessObjectParameter, parameterFields)};
    // Port 0 has no image and port 1 has one. With three ports declared, the reader has to return
    // null, image, null: the gap keeps its place and the last port is padded.
    op->outputImages = {nullptr, image()};
    op->outputPortsNumber = 3;
    op->roiImage = image();
    auto* nested = new Pipeline;
    // The arguments are the source with its output port, then the target with its input port. A
    // port on the pipeline that owns the link is not carried: 3 is read back as 0, while port 4 of
    // the inner operator stays.
    KroManipulator::createLink(nested, nested, 3, adopt(nested->operators, new ProcessObject), 4);
    auto* pipeline = acquisition->pipeline = filled(filled(new Pipeline, pipelineFields), operatorFields);
    pipeline->setOutputPortsNumber(2);
    pipeline->roiImage = image();
    pipeline->operators = {nullptr, op, nested};
    KroManipulator::createLink(pipeline, op, 1, nested, 2);
    KroManipulator::createLink(pipeline, nested, 5, pipeline, 6);

    // The record's lists hold no nulls, so the nested pipeline, third in the list above, is item 1
    // below. Its index has to be set before write(), since the reader sees nothing but the XML.
    const auto record = owned(dbkro::PatientWrapper::getWSPatient(patient.get()));
    // The service numbers the operators.
    record->Studies->items.at(0)
        ->Acquisitions->items.at(0)
        ->Pipeline->ProcessObjects->items.at(1)
        ->ContainerIndex = 1;
    xml = write(*record);
    const auto read = owned(dbkro::PatientWrapper::getKROPatient(readDocument<ns1__WSPatient>(xml)));

    ASSERT_EQ(organs.size(), 2u);
    EXPECT_THAT(expectFilled(&organs[1], organFields, false)->belongsTo, ElementsAre("Abdomen", "Trunk"));
    // From here on study, acquisition, pipeline, op and nested are moved in turn to the objects
    // read back. The sent ones still belong to patient.
    study = expectFilled(expectFilled(read.get(), patientFields)->studies.at(0), studyFields);
    acquisition = expectFilled(study->acquisitions.at(0), acquisitionFields);
    EXPECT_EQ(acquisition->parent->parent, read.get());
    expectWholeImage(acquisition->image);
    expectWholeImage(acquisition->structAnat);
    ASSERT_EQ(acquisition->frames.size(), 1u);
    EXPECT_EQ(expectFilled(acquisition->frames.front(), frameFields)->parent, acquisition);
    auto* reconstruction = expectFilled(acquisition->reconstructions.at(0), reconstructionFields);
    // Both organs have the same structure type, and the reconstruction read back refers to the
    // first.
    EXPECT_EQ(reconstruction->dictionaryOrgan.get(), &organs[0]);
    expectFileOnly(reconstruction->image);

    pipeline = expectFilled(expectFilled(acquisition->pipeline, pipelineFields), operatorFields);
    // The pipeline was given no output images; the two entries come from its number of ports.
    EXPECT_EQ(pipeline->outputImages.size(), 2u);
    expectFileOnly(pipeline->roiImage);
    op = expectFilled(pipeline->operators.at(0), operatorFields);
    EXPECT_TRUE(op->upToDate);
    expectFilled(op->parameters.at(0), parameterFields);
    EXPECT_EQ(op->outputPortsNumber, 3u);
    ASSERT_THAT(op->outputImages, ElementsAre(nullptr, testing::NotNull(), nullptr));
    expectWholeImage(op->outputImages[1]);
    expectFileOnly(op->roiImage);
    // A cast to a reference throws if the operator came back as a plain ProcessObject, so the kind
    // of operator is checked too.
    nested = &dynamic_cast<Pipeline&>(*pipeline->operators.at(1));
    // A Link names its target first: the one made from port 1 of op to port 2 of nested is
    // {nested, 2}, {op, 1}. In the second, port 6 on the pipeline itself has become 0.
    EXPECT_THAT(pipeline->links, ElementsAre(Link({nested, 2}, {op, 1}), Link({pipeline, 0}, {nested, 5})));
    EXPECT_THAT(nested->links, ElementsAre(Link({nested->operators.at(0), 4}, {nested, 0})));
}

} // namespace
