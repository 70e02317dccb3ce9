#include <soap/envelopes.hpp>

#include <gmock/gmock.h>

#include <clocale>
#include <cmath>

namespace {

using namespace std::string_literals;
using testing::HasSubstr;

/// Checks the whole request, in both bindings, against the content expected in its body.
template <class Request, class Stub>
void expectSent(Stub first, Stub second, Request& request, const std::string& operation,
                const std::string& content)
{
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope"
        " xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""
        " xmlns:SOAP-ENC=\"http://www.w3.org/2003/05/soap-encoding\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
        " xmlns:ns2=\"" SERVICE_NAMESPACE "SulvarSoap\" xmlns:ns1=\"" SERVICE_NAMESPACE "\""
        " xmlns:ns3=\"" SERVICE_NAMESPACE "SulvarSoap12\"><SOAP-ENV:Body>" +
        element("ns1:" + operation, content) + "</SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
    MemoryContext one;
    MemoryContext other;
    ASSERT_EQ(first(&one, anywhere, nullptr, &request, nullptr), SOAP_OK);
    ASSERT_EQ(second(&other, anywhere, nullptr, &request, nullptr), SOAP_OK);
    EXPECT_EQ(one.sent.substr(one.sent.find("\r\n\r\n") + 4), expected);
    EXPECT_THAT(one.sent, HasSubstr("Content-Length: " + std::to_string(expected.size()) + "\r\n"));
    EXPECT_THAT(one.sent, HasSubstr("Content-Type: application/soap+xml; charset=utf-8"));
    EXPECT_THAT(one.sent, HasSubstr("SOAPAction: \"" SERVICE_NAMESPACE + operation + "\"\r\n"));
    EXPECT_EQ(one.sent, other.sent);
}

/// One element holding `text` for each blank-separated name.
std::string each(const std::string& names, const std::string& text)
{
    std::istringstream words(names);
    std::string elements;
    for (std::string name; words >> name;)
        elements += element("ns1:" + name, text);
    return elements;
}

std::string list(const std::string& name, const std::string& type, const std::string& content)
{
    return "<ns1:" + name + " xsi:type=\"ns1:" + type + "\">" + content + "</ns1:" + name + '>';
}

std::string record(const std::string& name, const std::string& type, const std::string& content)
{
    return list(name, type, each("ObjectID ContainerIndex", "0") + content);
}

template <class... Members>
void pointAt(std::string& text, Members&... members)
{
    ((members = &text), ...);
}

TEST(Writers, FullPatient)
{
    std::string t = "t";
    ns1__WSParamElement parameter;
    pointAt(t, parameter.Value, parameter.Type, parameter.KeyName);
    ns1__ArrayOfWSParamElement parameters;
    parameters.items = {&parameter};
    const auto parametersXml =
        list("ParamElements", "ArrayOfWSParamElement",
             record("WSParamElement", "WSParamElement", each("Value Type KeyName", t)));

    ns1__ArrayOfDouble axes;
    axes.items = {0.5, 100};
    ns1__WSROIImage region;
    region.Origin = region.Spacing = region.BufferBegin = region.BufferSize = &axes;
    pointAt(t, region.PixelType, region.FileName);
    std::string regionXml;
    for (const char* name : {"Origin", "Spacing", "BufferBegin", "BufferSize"})
        regionXml += list(name, "ArrayOfDouble", each("double", "0.5") + each("double", "100"));
    regionXml += each("PixelType FileName", t) + each("DoIManageMyBuffer", "false");

    ns1__WSProcessObjectParam setting;
    pointAt(t, setting.IDName, setting.LiteralValue);
    ns1__ArrayOfWSProcessObjectParam settings;
    settings.items = {&setting};
    ns1__ArrayOfWSImage noImages;
    ns1__WSProcessObject filter;
    filter.OutputImages = &noImages;
    filter.ProcessObjectParameters = &settings;
    filter.OperatorName = &t;
    filter.RoiImage = &region;
    const auto portsXml =
        each("InputPortsNumber OutputPortsNumber TreatementIndex", "0") + each("IsUptodate", "false");
    const auto filterXml =
        list("OutputImages", "ArrayOfWSImage", "") +
        list("ProcessObjectParameters", "ArrayOfWSProcessObjectParam",
             record("WSProcessObjectParam", "WSProcessObjectParam", each("IDName LiteralValue", t))) +
        each("OperatorName", t) + portsXml + record("RoiImage", "WSROIImage", regionXml);

    ns1__WSPipeline nested;
    ns1__WSLink link;
    link.ProcessObjectIn = &nested;
    link.ProcessObjectOut = &filter;
    link.PortOut = 2;
    ns1__ArrayOfWSLink links;
    links.items = {&link};
    ns1__ArrayOfWSProcessObject operators;
    operators.items = {&filter, nullptr, &nested};
    ns1__WSPipeline pipeline;
    pipeline.ProcessObjects = &operators;
    pipeline.Links = &links;
    pipeline.StructureType = &t;
    const auto purposeXml =
        each("IsUsingRoi IsOutPutImageValidateAsOrgan", "false") + each("PipelinePurpose", "0");
    const auto pipelineXml =
        portsXml +
        list("ProcessObjects", "ArrayOfWSProcessObject",
             record("WSProcessObject", "WSProcessObject", filterXml) +
                 record("WSProcessObject", "WSPipeline", portsXml + purposeXml)) +
        list("Links", "ArrayOfWSLink",
             record("WSLink", "WSLink",
                    record("ProcessObjectIn", "WSPipeline", portsXml + purposeXml) + each("PortIn", "0") +
                        record("ProcessObjectOut", "WSProcessObject", filterXml) + each("PortOut", "2"))) +
        each("StructureType", t) + purposeXml;

    ns1__ArrayOfString owners;
    owners.items = {""};
    ns1__WSDictionaryOrgan organ;
    pointAt(t, organ.StructureType, organ.SALabel, organ.OrganName, organ.Position, organ.IconPath,
            organ.TexturePath, organ.Modality, organ.Comment);
    organ.ArrayBelongsTo = &owners;
    ns1__ArrayOfWSDictionaryOrgan organs;
    organs.items = {&organ};
    ns1__WSDictionary dictionary;
    dictionary.Organs = &organs;
    const auto organXml =
        each("StructureType SALabel", t) +
        each("ExamsNumber AvgTriangleNumber AllOrgansColor AvgVolume VolStdDeviation R G B A SegmentationMin "
             "SegmentationMax SurfaceElasticity SurfaceRupture InteriorRupture",
             "0") +
        each("OrganName Position IconPath TexturePath Modality Comment", t) +
        each("IsMedicalStructure", "false") + list("ArrayBelongsTo", "ArrayOfString", each("string", ""));

    ns1__WSImage image;
    const auto imageXml = each("DoIManageMyBuffer", "false");
    ns1__WSReconstruction mesh;
    mesh.Image = &image;
    pointAt(t, mesh.ReconstructionFormat, mesh.OrganName, mesh.StructureType, mesh.ReconstructionTime,
            mesh.Type3D, mesh.Path);
    mesh.DictionaryOrgan = &organ;
    ns1__ArrayOfWSReconstruction meshes;
    meshes.items = {&mesh};
    const auto meshXml =
        record("Image", "WSImage", imageXml) + each("IsVisible IsClosed IsAutomatic MaskGenerated", "false") +
        each("Level Label", "0") + each("MT Generated3D", "false") +
        each("AvgVolume VolStdDeviation R G B A VolPctConfidence", "0") +
        each("ReconstructionFormat OrganName StructureType ReconstructionTime Type3D Path", t) +
        record("DictionaryOrgan", "WSDictionaryOrgan", organXml);

    ns1__WSFrame frame;
    frame.FullPath = &t;
    ns1__ArrayOfWSFrame frames;
    frames.items = {&frame};
    ns1__WSAcquisition scan;
    scan.Frames = &frames;
    scan.Reconstructions = &meshes;
    pointAt(t, scan.ImageType, scan.ImageFormat, scan.Date, scan.Time, scan.UID, scan.Printer,
            scan.PrinterCorp, scan.PatientPosition);
    scan.Image = &region;
    scan.StructAnat = &image;
    scan.Pipeline = &pipeline;
    ns1__ArrayOfWSAcquisition scans;
    scans.items = {&scan};
    const auto scanXml =
        list("Frames", "ArrayOfWSFrame",
             record("WSFrame", "WSFrame",
                    each("PositionX PositionY PositionZ LittleEndian", "0") + each("FullPath", t))) +
        list("Reconstructions", "ArrayOfWSReconstruction",
             record("WSReconstruction", "WSReconstruction", meshXml)) +
        each("BitsPerPixel Axe AcquisitionIndex IsMain IsNormalDir LaboID NetID SliceThickness PatientSize "
             "PatientWeight Radiations",
             "0") +
        each("ImageType ImageFormat Date Time UID Printer PrinterCorp PatientPosition", t) +
        each("SendToLaboAt ReceiveFromLaboAt SendToBDDAt DisponibilityAt", "1970-01-01T00:00:00Z") +
        each("UnsignedFlag", "false") + record("Image", "WSROIImage", regionXml) +
        record("StructAnat", "WSImage", imageXml) + record("Pipeline", "WSPipeline", pipelineXml);

    ns1__WSStudy study;
    study.Acquisitions = &scans;
    pointAt(t, study.RisID, study.Hopital, study.Modality, study.UID, study.Acquisition_Zo);
    ns1__ArrayOfWSStudy studies;
    studies.items = {&study};
    char unrecognised[] = "<Odd/>";
    ns1__WSPatient patient;
    patient.__item = unrecognised;
    patient.ParamElements = &parameters;
    patient.Studies = &studies;
    pointAt(t, patient.Name, patient.Firstname, patient.IDDicom, patient.Birthday, patient.HospitalDatabase);
    patient.Sex = -1;
    patient.Dictionary = &dictionary;
    const auto patientXml = parametersXml +
                            list("Studies", "ArrayOfWSStudy",
                                 record("WSStudy", "WSStudy",
                                        list("Acquisitions", "ArrayOfWSAcquisition",
                                             record("WSAcquisition", "WSAcquisition", scanXml)) +
                                            each("RisID Hopital Modality UID Acquisition_Zo", t))) +
                            each("Name Firstname IDDicom Birthday HospitalDatabase", t) + each("Sex", "-1") +
                            record("Dictionary", "WSDictionary",
                                   list("Organs", "ArrayOfWSDictionaryOrgan",
                                        record("WSDictionaryOrgan", "WSDictionaryOrgan", organXml)));

    _ns1__AddPatientToDB request;
    request.sSessionId = &t;
    request.wsPatient = &patient;
    expectSent(soap_call___ns2__AddPatientToDB, soap_call___ns3__AddPatientToDB, request, "AddPatientToDB",
               each("sSessionId", t) + record("wsPatient", "WSPatient", patientXml));
}

TEST(Writers, ChunkUpload)
{
    std::string path = "0/a.gz";
    unsigned char bytes[] = {0xFB, 0xFF, 0x00, 'A'};
    xsd__base64Binary chunk;
    _ns1__UploadFile request;
    request.ui32UID = 4294967295;
    request.sRelativeFilePath = &path;
    request.arData = &chunk;
    request.iTotalFileSize = 4;
    request.bEnd = true;
    const std::tuple<unsigned char*, int, std::string> cases[] = {
        {bytes, 4, each("arData", "+/8AQQ==")}, {bytes, 0, each("arData", "")}, {nullptr, 0, ""}};
    for (const auto& [data, size, xml] : cases) {
        chunk.__ptr = data;
        chunk.__size = size;
        expectSent(soap_call___ns2__UploadFile, soap_call___ns3__UploadFile, request, "UploadFile",
                   each("ui32UID", "4294967295") + each("sRelativeFilePath", path) + xml +
                       each("iTotalFileSize", "4") + each("bEnd", "true"));
    }
}

TEST(Writers, ARequestThatContainsItselfIsNotSent)
{
    ns1__WSPipeline pipeline;
    ns1__ArrayOfWSProcessObject operators;
    pipeline.ProcessObjects = &operators;
    ns1__WSLink link;
    ns1__ArrayOfWSLink links;
    links.items = {&link};
    ns1__WSAcquisition acquisition;
    acquisition.Pipeline = &pipeline;
    ns1__ArrayOfWSAcquisition acquisitions;
    acquisitions.items = {&acquisition};
    ns1__WSStudy study;
    study.Acquisitions = &acquisitions;
    _ns1__GetAllAcquisitionsOfStudy request;
    request.wsStudy = &study;
    // Shared is no cycle: a tree writes it twice.
    ns1__WSProcessObject shared;
    operators.items = {&shared, &shared};
    MemoryContext once;
    ASSERT_EQ(soap_call___ns2__GetAllAcquisitionsOfStudy(&once, anywhere, nullptr, &request, nullptr),
              SOAP_OK);

    for (auto* cycle : {static_cast<ns1__WSProcessObject*>(&pipeline), &shared}) {
        operators.items = {cycle};
        link.ProcessObjectOut = &pipeline;
        pipeline.Links = cycle == &shared ? &links : nullptr;
        MemoryContext context;
        EXPECT_EQ(soap_call___ns2__GetAllAcquisitionsOfStudy(&context, anywhere, nullptr, &request, nullptr),
                  SOAP_FAULT)
            << (cycle == &shared ? "through a link" : "directly");
        EXPECT_STREQ(*soap_faultstring(&context), "requ\352te refus\352e : elle se contient elle-m\352me");
        EXPECT_EQ(context.sent, "");
    }
}

template <class T>
std::string textOf(int (*write)(soap*, const char*, int, const T*, const char*), const T& value)
{
    MemoryContext context;
    soap_begin_send(&context);
    context.ns = 1; // No prolog and no namespace declarations.
    write(&context, "-", -1, &value, "");
    soap_end_send(&context);
    return context.sent;
}

TEST(Writers, PrimitiveTextsDoNotDependOnTheLocale)
{
    setenv("LOCPATH", LOCALE_FOLDER, 1);
    for (const char* locale : {"fr_FR", "C"}) {
        ASSERT_TRUE(std::setlocale(LC_NUMERIC, locale));
        const std::pair<double, const char*> doubles[] = {{0.1, "0.10000000000000001"},
                                                          {1e-5, "1.0000000000000001E-05"},
                                                          {NAN, "NaN"},
                                                          {INFINITY, "INF"},
                                                          {-INFINITY, "-INF"}};
        for (const auto& [value, text] : doubles) {
            EXPECT_EQ(textOf(soap_out_double, value), text);
            MemoryContext context(element("v", text));
            double read = 0;
            ASSERT_EQ(soap_read_double(&context, &read), SOAP_OK);
            EXPECT_THAT(read, testing::NanSensitiveDoubleEq(value));
        }
        EXPECT_EQ(textOf<time_t>(soap_out_time, -1), "1969-12-31T23:59:59Z");
        EXPECT_EQ(textOf(soap_out_std__string, "a&<>\r\n\t\"'\x01\x7F\x80\xE9z"s),
                  "a&amp;&lt;&gt;&#xD;&#xA;\t\"'&#1;\x7F&#128;&#233;z");
    }
}

} // namespace
