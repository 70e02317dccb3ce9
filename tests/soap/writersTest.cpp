#include <soap/envelopes.hpp>

#include <gmock/gmock.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <tuple>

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

/// Fills a request of one operation and checks what both bindings send for it.
template <class Request, class Stub, class Fill>
std::function<void(const std::string&, const std::string&)> sending(Stub first, Stub second, Fill fill)
{
    return [=](const std::string& operation, const std::string& content) {
        Request request;
        fill(request);
        expectSent(first, second, request, operation, content);
    };
}

TEST(Writers, EveryRequestHasItsFieldsInTheirOrder)
{
    std::string session = "s-1";
    std::string name = "Dupont";
    std::string firstname = "Jean";
    std::string birthdate = "19700131";
    std::string hospital = "North";
    std::string path = "0/a.gz";
    unsigned char bytes[] = {'a', 'b', 'c'};
    xsd__base64Binary chunk;
    chunk.__ptr = bytes;
    chunk.__size = 3;
    ns1__WSPatient patient;
    patient.ObjectID = 5;
    patient.ContainerIndex = 3;
    patient.Name = &name;
    patient.Sex = 2;
    ns1__WSStudy study;
    study.ObjectID = 6;
    study.ContainerIndex = 4;
    study.Hopital = &hospital;
    ns1__ArrayOfUnsignedInt laboIDs;
    laboIDs.items = {7, 4294967295};
    ns1__ArrayOfString criteria;
    criteria.items = {"Name", "like", "Du%"};

    const std::string sessionXml = "<ns1:sSessionId>s-1</ns1:sSessionId>";
    const std::string identityXml = "<ns1:Name>Dupont</ns1:Name><ns1:FirstName>Jean</"
                                    "ns1:FirstName><ns1:Birthdate>19700131</ns1:Birthdate>";
    const std::string patientXml = "<ns1:ObjectID>5</ns1:ObjectID><ns1:ContainerIndex>3</ns1:ContainerIndex>"
                                   "<ns1:Name>Dupont</ns1:Name><ns1:Sex>2</ns1:Sex>";
    const auto withSession = [&](auto& request) { request.sSessionId = &session; };
    const auto withIdentity = [&](auto& request) {
        withSession(request);
        request.Name = &name;
        request.FirstName = &firstname;
        request.Birthdate = &birthdate;
    };
    const auto withPatient = [&](auto& request) {
        withSession(request);
        request.wsPatient = &patient;
    };
    const auto nothing = [](auto&) {};

    const std::tuple<const char*, std::function<void(const std::string&, const std::string&)>, std::string>
        requests[] = {
            {"EnableLog",
             sending<_ns1__EnableLog>(soap_call___ns2__EnableLog, soap_call___ns3__EnableLog, nothing), ""},
            {"DisableLog",
             sending<_ns1__DisableLog>(soap_call___ns2__DisableLog, soap_call___ns3__DisableLog, nothing),
             ""},
            {"GetSession",
             sending<_ns1__GetSession>(soap_call___ns2__GetSession, soap_call___ns3__GetSession,
                                       [](auto& request) { request.bCreateTransaction = true; }),
             "<ns1:bCreateTransaction>true</ns1:bCreateTransaction>"},
            {"CloseSession",
             sending<_ns1__CloseSession>(soap_call___ns2__CloseSession, soap_call___ns3__CloseSession,
                                         [&](auto& request) {
                                             withSession(request);
                                             request.bTransactionOK = true;
                                         }),
             sessionXml + "<ns1:bTransactionOK>true</ns1:bTransactionOK>"},
            {"CloseAllSessions",
             sending<_ns1__CloseAllSessions>(soap_call___ns2__CloseAllSessions,
                                             soap_call___ns3__CloseAllSessions, nothing),
             ""},
            {"GetAllSessions",
             sending<_ns1__GetAllSessions>(soap_call___ns2__GetAllSessions, soap_call___ns3__GetAllSessions,
                                           nothing),
             ""},
            {"AddPatientToDB",
             sending<_ns1__AddPatientToDB>(soap_call___ns2__AddPatientToDB, soap_call___ns3__AddPatientToDB,
                                           withPatient),
             sessionXml + "<ns1:wsPatient xsi:type=\"ns1:WSPatient\">" + patientXml + "</ns1:wsPatient>"},
            {"GetPatientFromDB",
             sending<_ns1__GetPatientFromDB>(soap_call___ns2__GetPatientFromDB,
                                             soap_call___ns3__GetPatientFromDB, withIdentity),
             sessionXml + identityXml},
            {"UpdateDB",
             sending<_ns1__UpdateDB>(soap_call___ns2__UpdateDB, soap_call___ns3__UpdateDB,
                                     [&](auto& request) {
                                         withPatient(request);
                                         request.bDeleteAcqs = true;
                                         request.arUIDs = &laboIDs;
                                     }),
             sessionXml + "<ns1:wsPatient xsi:type=\"ns1:WSPatient\">" + patientXml +
                 "</ns1:wsPatient><ns1:bDeleteAcqs>true</ns1:bDeleteAcqs><ns1:arUIDs "
                 "xsi:type=\"ns1:ArrayOfUnsignedInt\"><ns1:unsignedInt>7</ns1:unsignedInt><ns1:unsignedInt>"
                 "4294967295</ns1:unsignedInt></ns1:arUIDs>"},
            {"DeletePatientFromDB",
             sending<_ns1__DeletePatientFromDB>(soap_call___ns2__DeletePatientFromDB,
                                                soap_call___ns3__DeletePatientFromDB, withPatient),
             sessionXml + "<ns1:wsPatient xsi:type=\"ns1:WSPatient\">" + patientXml + "</ns1:wsPatient>"},
            {"DeletePatientFromDB2",
             sending<_ns1__DeletePatientFromDB2>(soap_call___ns2__DeletePatientFromDB2,
                                                 soap_call___ns3__DeletePatientFromDB2, withIdentity),
             sessionXml + identityXml},
            {"GetAcquisitionFromDB",
             sending<_ns1__GetAcquisitionFromDB>(soap_call___ns2__GetAcquisitionFromDB,
                                                 soap_call___ns3__GetAcquisitionFromDB,
                                                 [&](auto& request) {
                                                     withSession(request);
                                                     request.ui32UID = 8;
                                                     request.bWithChilds = true;
                                                 }),
             sessionXml + "<ns1:ui32UID>8</ns1:ui32UID><ns1:bWithChilds>true</ns1:bWithChilds>"
                          "<ns1:bAllAcquisitions>false</ns1:bAllAcquisitions>"},
            {"DeleteAcquisitionDataFromDB",
             sending<_ns1__DeleteAcquisitionDataFromDB>(soap_call___ns2__DeleteAcquisitionDataFromDB,
                                                        soap_call___ns3__DeleteAcquisitionDataFromDB,
                                                        [&](auto& request) {
                                                            withSession(request);
                                                            request.ui32UID = 9;
                                                            request.sHopital = &hospital;
                                                        }),
             sessionXml + "<ns1:ui32UID>9</ns1:ui32UID><ns1:sHopital>North</ns1:sHopital>"},
            {"DownloadFile",
             sending<_ns1__DownloadFile>(soap_call___ns2__DownloadFile, soap_call___ns3__DownloadFile,
                                         [&](auto& request) {
                                             withSession(request);
                                             request.ui32UID = 10;
                                             request.sRelativeFilePath = &path;
                                             request.iCurIndex = 120;
                                         }),
             sessionXml + "<ns1:ui32UID>10</ns1:ui32UID><ns1:sRelativeFilePath>0/a.gz</ns1:sRelativeFilePath>"
                          "<ns1:iCurIndex>120</ns1:iCurIndex>"},
            {"UploadFile",
             sending<_ns1__UploadFile>(soap_call___ns2__UploadFile, soap_call___ns3__UploadFile,
                                       [&](auto& request) {
                                           withSession(request);
                                           request.ui32UID = 11;
                                           request.sRelativeFilePath = &path;
                                           request.arData = &chunk;
                                           request.iTotalFileSize = 300;
                                           request.bEnd = true;
                                       }),
             sessionXml + "<ns1:ui32UID>11</ns1:ui32UID><ns1:sRelativeFilePath>0/a.gz</ns1:sRelativeFilePath>"
                          "<ns1:arData>YWJj</ns1:arData><ns1:iTotalFileSize>300</ns1:iTotalFileSize>"
                          "<ns1:bEnd>true</ns1:bEnd>"},
            {"GetAllPatients",
             sending<_ns1__GetAllPatients>(soap_call___ns2__GetAllPatients, soap_call___ns3__GetAllPatients,
                                           withSession),
             sessionXml},
            {"GetSelectedPatients",
             sending<_ns1__GetSelectedPatients>(soap_call___ns2__GetSelectedPatients,
                                                soap_call___ns3__GetSelectedPatients,
                                                [&](auto& request) {
                                                    withSession(request);
                                                    request.arCriterias = &criteria;
                                                }),
             sessionXml + "<ns1:arCriterias xsi:type=\"ns1:ArrayOfString\"><ns1:string>Name</ns1:string>"
                          "<ns1:string>like</ns1:string><ns1:string>Du%</ns1:string></ns1:arCriterias>"},
            {"GetAllPatientsOnly",
             sending<_ns1__GetAllPatientsOnly>(soap_call___ns2__GetAllPatientsOnly,
                                               soap_call___ns3__GetAllPatientsOnly, withSession),
             sessionXml},
            {"GetAllStudiesOfPatient",
             sending<_ns1__GetAllStudiesOfPatient>(soap_call___ns2__GetAllStudiesOfPatient,
                                                   soap_call___ns3__GetAllStudiesOfPatient,
                                                   [&](auto& request) {
                                                       withSession(request);
                                                       request.wsPat = &patient;
                                                   }),
             sessionXml + "<ns1:wsPat xsi:type=\"ns1:WSPatient\">" + patientXml + "</ns1:wsPat>"},
            {"GetAllAcquisitionsOfStudy",
             sending<_ns1__GetAllAcquisitionsOfStudy>(soap_call___ns2__GetAllAcquisitionsOfStudy,
                                                      soap_call___ns3__GetAllAcquisitionsOfStudy,
                                                      [&](auto& request) {
                                                          withSession(request);
                                                          request.wsStudy = &study;
                                                      }),
             sessionXml +
                 "<ns1:wsStudy xsi:type=\"ns1:WSStudy\"><ns1:ObjectID>6</ns1:ObjectID>"
                 "<ns1:ContainerIndex>4</ns1:ContainerIndex><ns1:Hopital>North</ns1:Hopital></ns1:wsStudy>"},
            {"GetAllHospitals",
             sending<_ns1__GetAllHospitals>(soap_call___ns2__GetAllHospitals,
                                            soap_call___ns3__GetAllHospitals, nothing),
             ""},
            {"PatientExiste",
             sending<_ns1__PatientExiste>(soap_call___ns2__PatientExiste, soap_call___ns3__PatientExiste,
                                          [&](auto& request) {
                                              withSession(request);
                                              request.sName = &name;
                                              request.sFirstname = &firstname;
                                              request.sBirthday = &birthdate;
                                          }),
             sessionXml + "<ns1:sName>Dupont</ns1:sName><ns1:sFirstname>Jean</ns1:sFirstname>"
                          "<ns1:sBirthday>19700131</ns1:sBirthday>"},
            {"UIDExiste",
             sending<_ns1__UIDExiste>(soap_call___ns2__UIDExiste, soap_call___ns3__UIDExiste,
                                      [&](auto& request) {
                                          withSession(request);
                                          request.ui32UID = 12;
                                      }),
             sessionXml + "<ns1:ui32UID>12</ns1:ui32UID>"},
        };
    EXPECT_EQ(std::size(requests), 23u);
    for (const auto& [operation, send, content] : requests) {
        SCOPED_TRACE(operation);
        send(operation, content);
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
