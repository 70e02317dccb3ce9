/*
 * Checks the model classes themselves: who frees what, what the constructors set, how the organ
 * link follows the dictionary, and the exact texts of the storage keys. Ownership is tested with
 * Watched, which writes a name to a log when an object is deleted, so that one list shows both the
 * order and that nothing is deleted twice. The keys and the defaults are kept as tables that a
 * loop compares with the code. A change of a key, a default or the order of deletion therefore has
 * to be made here too.
 */
#include <kro/CPatient.hpp>
#include <kro/adopt.hpp>
#include <kro/keys.hpp>

#include <gmock/gmock.h>

#include <iomanip>
#include <iterator>
#include <set>
#include <sstream>
#include <type_traits>

namespace {

using namespace kro;
using testing::ElementsAre;

// True if no type in the pack can be copied by construction or assignment; an empty pack also
// gives true. The owners hold raw pointers that they delete, so a copy would lead to the same
// child being deleted twice.
template <class... Owners>
constexpr bool noneCanBeCopied = (... && !(std::is_copy_constructible_v<Owners> ||
                                           std::is_copy_assignable_v<Owners>));
static_assert(
    noneCanBeCopied<CPatient, CStudy, CAcquisition, Image, CFrame, CReconstruction, ProcessObject, Pipeline>);

using Deletions = std::vector<std::string>;

/// A model object that reports its deletion.
template <class Base>
class Watched : public Base {
public:
    // The arguments are taken by value and passed on to Base, so a text literal arrives as a const
    // char pointer. Base is built before the log and the name are set.
    template <class... Arguments>
    Watched(Deletions& deletions, std::string name, Arguments... arguments)
        : Base(arguments...), m_deletions(deletions), m_name(std::move(name))
    {
    }
    // The override compiles only if Base has a virtual destructor, which deletion through a base
    // pointer needs. This body runs before the destructor of Base, so an owner is logged ahead of
    // the children that Base then deletes.
    ~Watched() override { m_deletions.push_back(m_name); }

private:
    // A reference, so the log has to outlive every watched object.
    Deletions& m_deletions;
    std::string m_name;
};

// Builds a tree with each kind of child, adds null entries, a repeated entry and a borrowed
// buffer, and lets the patient go out of scope. The log must then hold each watched name exactly
// once.
TEST(Model, DeletingThePatientFreesEveryObjectOnce)
{
    // The log and the borrowed array are declared outside the block, because the patient's
    // destructor at its end still uses them.
    Deletions log;
    char borrowed[4] = {};
    {
        CPatient patient("Doe", "Jo", "1", "19700101", true, "");
        adopt(patient.studies, new Watched<CStudy>(log, "study 0", "", "", "", &patient, ""));
        // The lists may contain null entries, and deletion has to pass over them. The same is
        // tried below for acquisitions, frames, reconstructions and operators.
        patient.studies.push_back(nullptr);
        auto* study = adopt(patient.studies, new Watched<CStudy>(log, "study 1", "", "", "", &patient, ""));
        study->acquisitions.push_back(nullptr);
        auto* acquisition =
            adopt(study->acquisitions, new Watched<CAcquisition>(log, "acquisition", 0u, "", study, "", ""));
        acquisition->frames.push_back(nullptr);
        // The frame gets an array of its own, allocated with new[]. Buffers do not show in the
        // log.
        adopt(acquisition->frames, new Watched<CFrame>(log, "frame", true, "", acquisition))->buffer =
            new unsigned char[4];
        acquisition->reconstructions.push_back(nullptr);
        // The reconstruction is not watched itself; that it was deleted shows in the entry of its
        // mask.
        auto* organ = adopt(acquisition->reconstructions,
                            new CReconstruction(true, 0, 0, 0, 0, "", "", acquisition, ""));
        // The constructor has already given the reconstruction an image, so the new one goes in
        // through replace and not by plain assignment, which would lose the first. The
        // acquisition's main image is handled in the same way.
        replace<Image>(organ->image, new Watched<Image>(log, "mask"));
        organ->image->buffer = new char[4];
        replace<Image>(acquisition->image, new Watched<Image>(log, "image"));
        // This pointer is null after construction, as is the pipeline's, so an assignment loses
        // nothing.
        acquisition->structAnat = new Watched<Image>(log, "anatomy");
        acquisition->structAnat->buffer = borrowed;
        // The array is on the stack and must not reach delete[]. The image object is still owned
        // by the acquisition and is logged, but it leaves the buffer alone.
        acquisition->structAnat->managesBuffer = false;

        auto* pipeline = acquisition->pipeline = new Watched<Pipeline>(log, "pipeline");
        pipeline->operators.push_back(nullptr);
        auto* nested = adopt(pipeline->operators, new Watched<Pipeline>(log, "nested"));
        // The same pipeline is now listed twice, and it must still be deleted only once.
        pipeline->operators.push_back(nested);
        auto* op = adopt(nested->operators, new Watched<ProcessObject>(log, "operator"));
        adopt(op->parameters, new Watched<ProcessObjectParameter>(log, "parameter"));
        adopt(op->outputImages, new Watched<Image>(log, "output"));
        op->roiImage = new Watched<Image>(log, "region");
        // A link names operators without owning them, even when it refers to the pipeline that
        // holds it.
        nested->links.push_back({{op, 0}, {nested, 0}});
    }
    // Studies are deleted from the last to the first, so "study 0" closes the list. Within the
    // acquisition the order is frames, reconstructions, main image, anatomy and pipeline; within
    // an operator it is parameters, output images and region. Each owner stands before its
    // children, because Watched logs before Base cleans up.
    EXPECT_THAT(log, ElementsAre("study 1", "acquisition", "frame", "mask", "image", "anatomy", "pipeline",
                                 "nested", "operator", "parameter", "output", "region", "study 0"));
}

// This constructor takes no UID, which becomes "unknown", and it passes the path and the three
// spacings on to the image that it creates.
TEST(Model, TheLongAcquisitionConstructorDescribesTheMainImage)
{
    // The slice thickness of 2.5 differs from the third spacing of 2, and the two flags differ
    // from each other, so arguments in the wrong places would show.
    const CAcquisition acquisition("20040229", 3, "CT", "inr", "0/0/a.inr.gz", false, true, 0.5F, 0.75F, 2,
                                   2.5F, 41, nullptr);
    EXPECT_EQ(acquisition.image->path, "0/0/a.inr.gz");
    EXPECT_THAT(acquisition.image->spacing, ElementsAre(0.5F, 0.75F, 2));
    // The tuples compare std::string members with literals by content. The literals 3u and 41u
    // below match unsigned members, so no signed value is compared with an unsigned one.
    EXPECT_EQ(std::tie(acquisition.date, acquisition.imageType, acquisition.imageFormat, acquisition.uid),
              std::make_tuple("20040229", "CT", "inr", "unknown"));
    EXPECT_EQ(std::tie(acquisition.acquisitionIndex, acquisition.isMain, acquisition.isNormalDir,
                       acquisition.sliceThickness, acquisition.laboID),
              std::make_tuple(3u, false, true, 2.5F, 41u));
}

// The number of images follows the number of ports at once. Going from 2 to 1 drops the last image
// and keeps the first object itself, so pointers to the ports that remain are still good.
TEST(Model, AnOperatorKeepsOneImagePerOutputPort)
{
    ProcessObject op;
    op.setOutputPortsNumber(2);
    ASSERT_EQ(op.outputImages.size(), 2u);
    const Image* first = op.outputImages[0];
    op.setOutputPortsNumber(1);
    EXPECT_THAT(op.outputImages, ElementsAre(first));
    EXPECT_EQ(op.outputPortsNumber, 1u);
}

// The link is not a plain address. It has to survive a dictionary that moves in memory, and it
// must become null when the organ is gone.
TEST(Model, TheOrganLinkFollowsTheDictionary)
{
    auto& organs = DictionaryOrgan::m_vectAllOrgans;
    organs.assign(2, {});
    // The first two names differ only in the case of one letter. The link set to "Liver" must not
    // end up at "liver", which comes first in the list.
    organs[0].structureType = "liver";
    organs[1].structureType = "Liver";
    // This parameter marks the original, since the entries added below have the same name but no
    // parameters.
    organs[1].params["origin"] = {"string", "first"};
    CReconstruction reconstruction(true, 0, 0, 0, 0, "", "", nullptr, "");
    // An empty structure type matches no organ, so a new reconstruction starts without a link.
    EXPECT_FALSE(reconstruction.dictionaryOrgan);
    reconstruction.dictionaryOrgan = &organs[1];

    DictionaryOrgan repeat;
    repeat.structureType = "Liver";
    // Growing from 2 to 1000 entries moves the vector to other memory, so a stored address would
    // no longer be valid. It also leaves 999 organs called "Liver", of which the link must give
    // the first, at index 1.
    organs.resize(1000, repeat);
    EXPECT_EQ(reconstruction.dictionaryOrgan.get(), &organs[1]);
    EXPECT_EQ(reconstruction.dictionaryOrgan->params["origin"].second, "first");

    // The reconstruction is not told of the change, yet its link gives null as soon as the list is
    // empty.
    organs.clear();
    EXPECT_TRUE(reconstruction.dictionaryOrgan == nullptr);
}

// One key constant and the text it must hold. The address is stored instead of the string, because
// the address of a static object is a constant expression and so allows a constexpr table, and
// because the test can then tell two constants with equal texts apart.
struct Key {
    const std::string* constant;
    const char* value;
};
// Stored records depend on every byte of these values.
constexpr Key keys[] = {
    // Parameter map
    {&PARAMNAME, "ParamName"},
    {&PARAMTYPE, "ParamType"},
    // Patient
    {&PATIENT, "Patient"},
    {&NAME, "Name"},
    {&FIRSTNAME, "Firstname"},
    {&BIRTHDATE, "Birthdate"},
    {&DICOMID, "IDDicom"},
    {&SEX, "Sex"},
    {&BASE, "ParentBase"},
    {&PATIENTDBID, "DbID"},
    {&PATIENTPARAM, "Param"},
    // Study
    {&STUDY, "Study"},
    {&STUDYUID, "UID"},
    {&HOSPITAL, "Hospital"},
    {&MODALITY, "Modality"},
    {&ACQUISITIONZONE, "AcquisitionZone"},
    {&RISID, "RISId"},
    {&STUDYDBID, "DbID"},
    {&STUDYPARAM, "Param"},
    // Acquisition
    {&ACQUISITION, "Acquisition"},
    {&INDEXACQUISITION, "AcquisitionIndex"},
    {&ACQUISITIONDATE, "Date"},
    {&ACQUISITIONTIME, "Time"},
    {&IMAGETYPE, "ImageType"},
    {&BITSPERPIXEL, "BitsPerPixel"},
    {&BYTESPERPIXEL, "BytesPerPixel"},
    {&AXE, "Axe"},
    {&FLAG, "UnsignedFlag"},
    {&SLICETHICKNESS, "SliceThickness"},
    {&NORMALDIR, "IsNormalDir"},
    {&ISMAIN, "IsMain"},
    {&IMG3DFORMAT, "ImageFormat"},
    {&UID, "UID"},
    {&NETID, "NetID"},
    {&LABOID, "LaboID"},
    {&DATESENDLABO, "SendToLaboAt"},
    {&DATERECEIVELABO, "ReceiveFromLaboAt"},
    {&DATESENDBDD, "SendToBDDAt"},
    {&DATEDISPORECONS, "DisponibilityAt"},
    {&ACQDBID, "DbID"},
    {&PATIENTSIZE, "PatientSize"},
    {&PATIENTWEIGTH, "PatientWeight"},
    {&RADIATIONS, "Radiations"},
    {&PRINTER, "Printer"},
    {&PRINTERCORPORATION, "PrinterCorp"},
    {&PATIENTPOSITION, "PatientPosition"},
    {&ACQUISITIONPARAM, "Param"},
    // Reconstruction
    {&RECONSTRUCTION, "Reconstruction"},
    {&RECNAME, "OrganName"},
    {&STRUCTTYPE, "StructureType"},
    {&VISIBILITY, "IsVisible"},
    {&COLORR, "R"},
    {&COLORG, "G"},
    {&COLORB, "B"},
    {&COLORA, "A"},
    {&FORMAT, "ReconstructionFormat"},
    {&ISCLOSED, "IsClosed"},
    {&ISAUTO, "IsAutomatic"},
    {&AVGVOLUME, "AvgVolume"},
    {&VOLUMESTDDEVIATI0N, "VolStdDeviation"},
    {&VOLUMEPERCENTCONFIDENCE, "VolPctConfidence"},
    {&RECTIME, "ReconstructionTime"},
    {&RECPATH, "Path"},
    {&RECDBID, "DbID"},
    {&ISMASKGENERATED, "MaskGenerated"},
    {&LEVEL, "Level"},
    {&LABEL, "Label"},
    {&ISMT, "MT"},
    {&IS3DGENERATED, "Generated3D"},
    {&TYPE3D, "Type3D"},
    {&RECDO, "DictionaryOrgan"},
    {&RECIMAGE, "Image"},
    {&RECONSTRUCTIONPARAM, "Param"},
    // Image
    {&IMAGE, "Image"},
    {&IMGORIGINX, "OriginX"},
    {&IMGORIGINY, "OriginY"},
    {&IMGORIGINZ, "OriginZ"},
    {&IMGSPACINGX, "SpacingX"},
    {&IMGSPACINGY, "SpacingY"},
    {&IMGSPACINGZ, "SpacingZ"},
    {&IMGBUFFERBEGINX, "BufferBeginX"},
    {&IMGBUFFERBEGINY, "BufferBeginY"},
    {&IMGBUFFERBEGINZ, "BufferBeginZ"},
    {&IMGBUFFERSIZEX, "BufferSizeX"},
    {&IMGBUFFERSIZEY, "BufferSizeY"},
    {&IMGBUFFERSIZEZ, "BufferSizeZ"},
    {&IMGPIXELTYPE, "PixelType"},
    {&IMGPATH, "Path"},
    {&IMGPARAM, "Param"},
    {&STRUCTANAT, "StructAnat"},
    // Frame
    {&FRAME, "Frame"},
    {&FULLPATH, "FullPath"},
    {&ENDIANESS, "LittleEndian"},
    {&FRAMEPOSITIONX, "PositionX"},
    {&FRAMEPOSITIONY, "PositionY"},
    {&FRAMEPOSITIONZ, "PositionZ"},
    {&FRAMEPARAM, "Param"},
    // Pipeline
    {&PIPELINE, "Pipeline"},
    {&PIPELINEPARAM, "Param"},
    {&PIPELINENAME, "OperatorName"},
    {&PIPELINESTRUCTURETYPE, "StructureType"},
    {&ISVALIDATEDASORGAN, "IsOutputImageValidatedAsOrgan"},
    {&ISUSINGROI, "IsUsingROI"},
    {&PIPELINEROI, "ROI"},
    {&PIPELINEINDEX, "Index"},
    {&PIPELINEPURPOSE, "Purpose"},
    // Link
    {&LINK, "Link"},
    {&LINKPARAM, "Param"},
    {&LINKPOSRC, "SrcOp"},
    {&LINKPOSRCPORT, "SrcPort"},
    {&LINKPODEST, "DstOp"},
    {&LINKPODESTPORT, "DstPort"},
    // Process object
    {&PROCESSOBJECT, "ProcessObject"},
    {&PROCESSOBJECTPARAM, "Param"},
    {&PROCESSOBJECTIMAGE, "Image"},
    {&PONAME, "OperatorName"},
    {&POINPUTPORTSNUMBER, "InputPortsNumber"},
    {&POOUTPUTPORTSNUMBER, "OutputPortsNumber"},
    {&POROI, "ROI"},
    {&POINDEX, "Index"},
    {&POUPTODATE, "UpToDate"},
    // Process object parameter
    {&PROCESSOBJECTPARAMETER, "ProcessObjectParameter"},
    {&PROCESSOBJECTPARAMETERPARAM, "Param"},
    {&POPNAME, "IDName"},
    {&POPVALUE, "literalValue"},
    // Organ dictionary
    {&DICTIONARY, "Dictionary"},
    {&DOORGAN, "Organ"},
    {&DOTYPE, "StructureType"},
    {&DOLABEL, "StructAnatLabel"},
    {&DOBELONGSTO, "BelongsTo"},
    {&DOISMEDICALSTRUCTURE, "IsMedicalStructure"},
    {&DOAOCOLOR, "AllOrgansColor"},
    {&DOAVGCOLUME, "AvgVolume"},
    {&DOVOLSTDDEVIATION, "VolStdDeviation"},
    {&DOEXAMSNB, "ExamsNumber"},
    {&DOPOSITION, "Position"},
    {&DOICONPATH, "IconPath"},
    {&DOCOLORR, "R"},
    {&DOCOLORG, "G"},
    {&DOCOLORB, "B"},
    {&DOCOLORA, "A"},
    {&DOTEXTUREPATH, "TexturePath"},
    {&DOAVGTRIANGLENB, "AvgTriangleNumber"},
    {&DOSEGMIN, "SegmentationMin"},
    {&DOSEGMAX, "SegmentationMax"},
    {&DOMODALITY, "Modality"},
    {&DOSURFACEELASTICITY, "SurfaceElasticity"},
    {&DOSURFACERUPTURE, "SurfaceRupture"},
    {&DOINTERIORRUPTURE, "InteriorRupture"},
    {&DOCOMMENT, "Comment"},
    {&DOPARAM, "Param"},
};
// Catches a row that is lost or added by accident while the table is edited. A new key needs its
// row and a higher number here.
static_assert(std::size(keys) == 151);

TEST(Model, KeyNamesHoldTheirStoredValues)
{
    // Collects addresses and not texts. "DbID" and "Param" belong to several constants, so a set
    // of texts would be smaller than the table even when every row is right.
    std::set<const std::string*> constants;
    for (const Key& key : keys) {
        // The left side is a std::string, so this compares characters and not pointers.
        EXPECT_EQ(*key.constant, key.value);
        constants.insert(key.constant);
    }
    EXPECT_EQ(constants.size(), std::size(keys)); // Equal values are still distinct constants.
    // This text is a static member of Image and not one of the constants in the table, so it is
    // checked on its own.
    EXPECT_EQ(Image::AXIAL_ANGLE, "AxialAngle");
}

/// A value in the form the table of defaults writes it.
template <class Value>
std::string text(const Value& value)
{
    // Comes first so that strings and character pointers are returned as they are. Otherwise a
    // const char pointer would go to the next branch and read "set".
    if constexpr (std::is_convertible_v<Value, std::string>) {
        return value;
    } else if constexpr (std::is_pointer_v<Value>) {
        // Only whether the pointer is null matters here, as an address would change from run to
        // run.
        return value ? "set" : "null";
    } else if constexpr (std::is_same_v<Value, bool>) {
        // Must come before the stream, where the unary plus would turn a flag into 0 or 1.
        return value ? "true" : "false";
    } else {
        std::ostringstream stream;
        // The plus promotes small integers to int, so a character-sized 8 is written as "8" and
        // not as a control character. With 17 digits any double keeps its exact value in the text;
        // the stream's usual six would shorten the frame positions to 3.40282e+38.
        stream << std::setprecision(17) << +value;
        return stream.str();
    }
}

// The defaults reach stored records and other callers through objects that were never filled in,
// so each one is fixed here as text.
TEST(Model, ConstructorsGiveTheDefaultsThatOtherCodeReliesOn)
{
    // The arguments are empty or neutral, and the parents are null, so that the values in the
    // table come from the constructors and not from the caller. Where an argument does set a
    // field, as with "uid" and "path", the row expects that argument.
    const CPatient patient("", "", "", "", true, "");
    const CStudy study("", "", "", nullptr, "");
    const CAcquisition acquisition(0, "", nullptr, "", "uid");
    // The longer constructor is covered as well, because it does not share all results with the
    // short one: the UID is "unknown" here, while the short form takes it as an argument.
    const CAcquisition described("", 0, "", "", "path", true, true, 1, 1, 1, 0, 0, nullptr);
    const Image image;
    const CFrame frame(true, "", nullptr);
    const CReconstruction reconstruction(true, 0, 0, 0, 0, "", "", nullptr, "");
    const DictionaryOrgan organ;
    const ProcessObject op;
    const ProcessObjectParameter parameter;
    const Pipeline pipeline;
    // Each row has the name of the field, its present value as text and the expected text. The
    // middle element is a std::string because text returns a temporary, and a pointer into it
    // would not outlive the row. Rows that read through image-> also rely on the constructors
    // having created that image.
    const std::tuple<const char*, std::string, const char*> defaults[] = {
        {"patient.dbID", text(patient.dbID), "-1"},
        {"study.uid", text(study.uid), ""},
        {"study.dbID", text(study.dbID), "-1"},
        {"acquisition.pixelDepth", text(acquisition.pixelDepth), "8"},
        {"acquisition.sliceThickness", text(acquisition.sliceThickness), "0"},
        {"acquisition.axe", text(acquisition.axe), "4"},
        {"acquisition.unsignedFlag", text(acquisition.unsignedFlag), "false"},
        {"acquisition.imageFormat", text(acquisition.imageFormat), "unknown"},
        {"acquisition.time", text(acquisition.time), ""},
        {"acquisition.isMain", text(acquisition.isMain), "true"},
        {"acquisition.isNormalDir", text(acquisition.isNormalDir), "true"},
        {"acquisition.uid", text(acquisition.uid), "uid"},
        {"acquisition.dbID", text(acquisition.dbID), "-1"},
        {"acquisition.laboID", text(acquisition.laboID), "0"},
        {"acquisition.netID", text(acquisition.netID), "0"},
        {"acquisition.sendToLaboAt", text(acquisition.sendToLaboAt), ""},
        {"acquisition.receiveFromLaboAt", text(acquisition.receiveFromLaboAt), ""},
        {"acquisition.sendToBDDAt", text(acquisition.sendToBDDAt), ""},
        {"acquisition.disponibilityAt", text(acquisition.disponibilityAt), ""},
        {"acquisition.patientSize", text(acquisition.patientSize), "0"},
        {"acquisition.patientWeight", text(acquisition.patientWeight), "0"},
        {"acquisition.radiations", text(acquisition.radiations), "0"},
        {"acquisition.printer", text(acquisition.printer), ""},
        {"acquisition.printerCorp", text(acquisition.printerCorp), ""},
        {"acquisition.patientPosition", text(acquisition.patientPosition), ""},
        {"acquisition.structAnat", text(acquisition.structAnat), "null"},
        {"acquisition.pipeline", text(acquisition.pipeline), "null"},
        {"acquisition.image->path", text(acquisition.image->path), "unknown"},
        {"acquisition.image->pixelType", text(acquisition.image->pixelType), "unspecified pixel type"},
        {"described.uid", text(described.uid), "unknown"},
        {"described.axe", text(described.axe), "4"},
        {"described.dbID", text(described.dbID), "-1"},
        {"described.image->path", text(described.image->path), "path"},
        {"described.image->origin[2]", text(described.image->origin[2]), "0"},
        {"described.image->bufferSize[2]", text(described.image->bufferSize[2]), "0"},
        {"image.origin[0]", text(image.origin[0]), "0"},
        {"image.spacing[2]", text(image.spacing[2]), "1"},
        {"image.bufferBegin[1]", text(image.bufferBegin[1]), "0"},
        {"image.bufferSize[0]", text(image.bufferSize[0]), "0"},
        {"image.path", text(image.path), "noFilename"},
        {"image.pixelType", text(image.pixelType), "unspecified pixel type"},
        {"image.buffer", text(image.buffer), "null"},
        {"image.managesBuffer", text(image.managesBuffer), "true"},
        {"image.windowCenter", text(image.windowCenter), "0"},
        {"frame.buffer", text(frame.buffer), "null"},
        {"frame.positionX", text(frame.positionX), "3.4028234663852886e+38"},
        {"frame.positionY", text(frame.positionY), "3.4028234663852886e+38"},
        {"frame.positionZ", text(frame.positionZ), "3.4028234663852886e+38"},
        {"reconstruction.structureType", text(reconstruction.structureType), ""},
        {"reconstruction.isClosed", text(reconstruction.isClosed), "false"},
        {"reconstruction.isAutomatic", text(reconstruction.isAutomatic), "true"},
        {"reconstruction.avgVolume", text(reconstruction.avgVolume), "-1"},
        {"reconstruction.volStdDeviation", text(reconstruction.volStdDeviation), "-1"},
        {"reconstruction.volPctConfidence", text(reconstruction.volPctConfidence), "0"},
        {"reconstruction.maskGenerated", text(reconstruction.maskGenerated), "true"},
        {"reconstruction.level", text(reconstruction.level), "0"},
        {"reconstruction.label", text(reconstruction.label), "0"},
        {"reconstruction.isMT", text(reconstruction.isMT), "false"},
        {"reconstruction.generated3D", text(reconstruction.generated3D), "true"},
        {"reconstruction.dbID", text(reconstruction.dbID), "-1"},
        {"reconstruction.dictionaryOrgan", text(reconstruction.dictionaryOrgan.get()), "null"},
        {"reconstruction.image->path", text(reconstruction.image->path), "noFilename"},
        {"organ.structureType", text(organ.structureType), "DefaultConstructorStructureType"},
        {"organ.structAnatLabel", text(organ.structAnatLabel), "DefaultConstructorSaLabel"},
        {"organ.belongsTo", text(organ.belongsTo.size()), "0"},
        {"organ.isMedicalStructure", text(organ.isMedicalStructure), "true"},
        {"organ.allOrgansColor", text(organ.allOrgansColor), "255"},
        {"organ.avgVolume", text(organ.avgVolume), "0"},
        {"organ.volStdDeviation", text(organ.volStdDeviation), "0"},
        {"organ.examsNumber", text(organ.examsNumber), "0"},
        {"organ.position", text(organ.position), "DefaultConstructorPosition"},
        {"organ.iconPath", text(organ.iconPath), "DefaultConstructorIconPath"},
        {"organ.red", text(organ.red), "0"},
        {"organ.green", text(organ.green), "0"},
        {"organ.blue", text(organ.blue), "0"},
        {"organ.alpha", text(organ.alpha), "0"},
        {"organ.texturePath", text(organ.texturePath), "DefaultConstructorTexturePath"},
        {"organ.avgTriangleNumber", text(organ.avgTriangleNumber), "9000"},
        {"organ.segmentationMin", text(organ.segmentationMin), "-1024"},
        {"organ.segmentationMax", text(organ.segmentationMax), "2000"},
        {"organ.modality", text(organ.modality), "DefaultConstructorModality"},
        {"organ.surfaceElasticity", text(organ.surfaceElasticity), "0"},
        {"organ.surfaceRupture", text(organ.surfaceRupture), "0"},
        {"organ.interiorRupture", text(organ.interiorRupture), "0"},
        {"organ.comment", text(organ.comment), "DefaultConstructorComment"},
        {"op.operatorName", text(op.operatorName), "NO_NAME"},
        {"op.reservedValue", text(op.reservedValue), "0"},
        {"op.inputPortsNumber", text(op.inputPortsNumber), "0"},
        {"op.outputPortsNumber", text(op.outputPortsNumber), "0"},
        {"op.roiImage", text(op.roiImage), "null"},
        {"op.index", text(op.index), "0"},
        {"op.upToDate", text(op.upToDate), "false"},
        {"parameter.idName", text(parameter.idName), "ID_UNDIFINED_NAME"},
        {"parameter.literalValue", text(parameter.literalValue), "VALUE_UNDEFINED"},
        {"pipeline.operatorName", text(pipeline.operatorName), "NO_NAME"},
        {"pipeline.outputImages", text(pipeline.outputImages.size()), "0"},
        {"pipeline.roiImage", text(pipeline.roiImage), "null"},
        {"pipeline.structureType", text(pipeline.structureType), "Undefined"},
        {"pipeline.isUsingROI", text(pipeline.isUsingROI), "false"},
        {"pipeline.isOutputImageValidatedAsOrgan", text(pipeline.isOutputImageValidatedAsOrgan), "false"},
        {"pipeline.purpose", text(pipeline.purpose), "0"},
    };
    // A mismatch does not stop the loop, so one run reports every default that has changed, each
    // with its field name.
    for (const auto& [field, value, expected] : defaults)
        EXPECT_EQ(value, expected) << field;
}

} // namespace
