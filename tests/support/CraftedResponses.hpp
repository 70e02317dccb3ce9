#pragma once

#include <dbkro/dbkro.hpp>
#include <kro/CStudy.hpp>
#include <kro/OwnedList.hpp>

#include <string>
#include <vector>

/// Responses of a service that misbehaves: each is small next to what reading it naively would cost, in
/// memory or in time. The client is asked for them through `operation`; the session calls get honest
/// answers.
namespace crafted {

struct Response {
    const char* name;
    /// GetAllPatients, GetAcquisitionFromDB (laboratory identifier 7) or GetAllAcquisitionsOfStudy.
    const char* operation;
    /// The content of the SOAP Body.
    std::string body;
    /// What a DownloadFile of the acquisition's one file receives, when there is one.
    std::string chunk = {};
    /// Sent without announcing its length, as a response that never ends would be.
    bool unannounced = false;
};

/// Asks `client` for what `operation` names, and frees what it returns. Throws what the client throws.
inline void ask(dbkro::dbkro& client, const std::string& operation, const std::string& root)
{
    if (operation == "GetAllPatients") {
        delete client.getPatientsList();
    } else if (operation == "GetAcquisitionFromDB") {
        delete client.getAcquisition(7, root);
    } else {
        kro::CPatient patient("Dupont", "Jean", "", "19700131", true, "base");
        kro::CStudy study("North", "CT", "abdomen", &patient, "ris");
        const kro::OwnedList<kro::CAcquisition> found(client.getAcquisitionsOnlyList(&study));
    }
}

/// The HTTP response of `xml`, with its length unless `unannounced`.
inline std::string http(const std::string& xml, bool unannounced)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\n" +
           (unannounced ? std::string("Connection: close\r\n")
                        : "Content-Length: " + std::to_string(xml.size()) + "\r\n") +
           "\r\n" + xml;
}

inline std::string element(const std::string& name, const std::string& content = {})
{
    return '<' + name + '>' + content + "</" + name + '>';
}

inline std::string repeated(const std::string& text, std::size_t count)
{
    std::string all;
    all.reserve(text.size() * count);
    while (count--)
        all += text;
    return all;
}

/// With the prefixes e (envelope), c (encoding), i (instance), x (schema) and the service's namespace as
/// the default one.
inline std::string envelope(const std::string& serviceNamespace, const std::string& body)
{
    return "<?xml version='1.0' encoding='UTF-8'?><e:Envelope "
           "xmlns:e='http://www.w3.org/2003/05/soap-envelope'"
           " xmlns:c='http://www.w3.org/2003/05/soap-encoding'"
           " xmlns:i='http://www.w3.org/2001/XMLSchema-instance' xmlns:x='http://www.w3.org/2001/XMLSchema'"
           " xmlns='" +
           serviceNamespace + "'><e:Body>" + body + "</e:Body></e:Envelope>";
}

inline std::string result(const std::string& operation, const std::string& content,
                          const std::string& after = {})
{
    return element(operation + "Response", element(operation + "Result", content)) + after;
}

/// An honest patient of 2 studies of 3 acquisitions, as a list item.
inline std::string honestPatient(int index)
{
    const auto axes = [](const char* name, const char* value) {
        return element(name, repeated(element("double", value), 3));
    };
    const std::string image =
        element("Image", axes("Origin", "-120.5") + axes("Spacing", "0.75") + axes("BufferBegin", "0") +
                             axes("BufferSize", "512") + element("PixelType", "short int") +
                             element("FileName", "0/0/patientImage.inr.gz"));
    const std::string acquisition = element(
        "WSAcquisition", element("ObjectID", "3") + element("BitsPerPixel", "16") +
                             element("LaboID", std::to_string(100000 + index)) + element("ImageType", "CT") +
                             element("Date", "20040229") + element("UID", "1.2.3.4.5.6.7.8.9") + image);
    const std::string study =
        element("WSStudy", element("ObjectID", "2") + element("Acquisitions", repeated(acquisition, 3)) +
                               element("Hopital", "General") + element("Modality", "CT"));
    return element("WSPatient", element("ObjectID", std::to_string(index)) +
                                    element("Studies", repeated(study, 2)) + element("Name", "Dupont") +
                                    element("Firstname", "Marie") + element("Birthday", "19610412"));
}

inline std::string honestPatients(int count)
{
    std::string all;
    for (int index = 0; index < count; ++index)
        all += honestPatient(index);
    return all;
}

/// `scale` 1 gives sizes at which reading them naively took gigabytes or minutes; tests may use smaller ones.
inline std::vector<Response> responses(double scale = 1)
{
    const auto count = [&](double full) { return static_cast<std::size_t>(full * scale) + 1; };
    const std::string longText(count(1 << 20), 'x');

    // Acquisitions whose pipelines each hold the next one twice, once by reference.
    const auto nested = [](int depth, int ports, std::size_t copies) {
        std::string acquisitions;
        for (std::size_t copy = 0; copy < copies; ++copy) {
            std::string pipeline = "<ProcessObjects/>";
            for (int level = depth; level > 0; --level) {
                const std::string id = "p" + std::to_string(copy) + '.' + std::to_string(level);
                pipeline = "<ProcessObjects><WSProcessObject i:type='WSPipeline' c:id='" + id +
                           "'><OutputPortsNumber>" + std::to_string(ports) + "</OutputPortsNumber>" +
                           pipeline + "</WSProcessObject><WSProcessObject c:ref='" + id +
                           "'/></ProcessObjects>";
            }
            acquisitions +=
                "<WSAcquisition><LaboID>8</LaboID><Pipeline>" + pipeline + "</Pipeline></WSAcquisition>";
        }
        return result("GetAcquisitionFromDB", "<Studies><WSStudy><Acquisitions>" + acquisitions +
                                                  "</Acquisitions></WSStudy></Studies>");
    };

    std::string forwardNumbers;
    std::string numbers;
    for (std::size_t i = 0; i < count(16000); ++i) {
        const std::string id = "n" + std::to_string(i);
        forwardNumbers += "<double c:ref='" + id + "'/>";
        numbers += "<x:double c:id='" + id + "'>1.5</x:double>";
    }
    std::string unresolved;
    for (std::size_t i = 0; i < count(32000); ++i)
        unresolved += "<double c:ref='m" + std::to_string(i) + "'/>";
    std::string attributes;
    for (std::size_t i = 0; i < count(80000); ++i)
        attributes += " a" + std::to_string(i) + "=''";

    const std::string acquisitionWithFile =
        "<Studies><WSStudy><Acquisitions><WSAcquisition><LaboID>7</LaboID><Image><FileName>0/0/image"
        "</FileName></Image></WSAcquisition></Acquisitions></WSStudy></Studies>";

    return {
        {"references to one long string", "GetAllPatients",
         result("GetAllPatients",
                "<WSPatient><Dictionary><Organs><WSDictionaryOrgan><ArrayBelongsTo><string c:id='s'>" +
                    longText + "</string>" + repeated("<string c:ref='s'/>", count(2000)) +
                    "</ArrayBelongsTo></WSDictionaryOrgan></Organs></Dictionary></WSPatient>")},
        {"patients sharing one long name", "GetAllPatients",
         result("GetAllPatients", "<WSPatient><Name c:id='s'>" + longText + "</Name></WSPatient>" +
                                      repeated("<WSPatient><Name c:ref='s'/></WSPatient>", count(2000)))},
        {"patients sharing one long list of studies", "GetAllPatients",
         result("GetAllPatients", "<WSPatient><Studies c:id='l'>" + repeated("<WSStudy/>", count(20000)) +
                                      "</Studies></WSPatient>" +
                                      repeated("<WSPatient><Studies c:ref='l'/></WSPatient>", count(20000)))},
        {"pipelines nested 19 deep, each twice, of 65535 ports", "GetAcquisitionFromDB",
         nested(19, 65535, count(200))},
        {"pipelines nested 12 deep, each twice, of 1 port", "GetAcquisitionFromDB",
         nested(12, 1, count(300))},
        {"a pipeline of 65535 ports", "GetAcquisitionFromDB", nested(1, 65535, count(5000))},
        {"a list of patients that never ends",
         "GetAllPatients",
         element("GetAllPatientsResponse", "<GetAllPatientsResult>" + honestPatients(count(20000))),
         {},
         true},
        {"a chunk that never ends", "GetAcquisitionFromDB",
         result("GetAcquisitionFromDB", acquisitionWithFile),
         "<DownloadFileResponse><DownloadFileResult>" + std::string(count(64 << 20), 'A'), true},
        {"numbers that refer forward", "GetAllAcquisitionsOfStudy",
         result("GetAllAcquisitionsOfStudy",
                "<WSAcquisition><Image><Origin>" + forwardNumbers + "</Origin></Image></WSAcquisition>",
                numbers)},
        {"references to identifiers that never come", "GetAllAcquisitionsOfStudy",
         result("GetAllAcquisitionsOfStudy",
                "<WSAcquisition><Image><Origin>" + unresolved + "</Origin></Image></WSAcquisition>")},
        {"one element of many attributes", "GetAllPatients",
         result("GetAllPatients", "<WSPatient" + attributes + "/>")},
    };
}

/// Responses whose reading costs the runtime work that grows faster than their bytes, or that hide such work
/// behind markup that is not XML. `scale` 1 gives about a megabyte each.
inline std::vector<Response> costly(double scale = 1)
{
    const auto count = [&](double full) { return static_cast<std::size_t>(full * scale) + 1; };
    const auto patients = [](const std::string& content) {
        return result("GetAllPatients", "<WSPatient>" + content + "</WSPatient>");
    };
    const auto attributes = [](std::size_t first, std::size_t count, const char* name) {
        std::string all;
        for (std::size_t i = first; i < first + count; ++i)
            all += std::string(" ") + name + std::to_string(i) + "=''";
        return all;
    };
    // Unknown elements, each of 64 attribute names that no element before carried.
    std::string newNames;
    for (std::size_t element = 0; element < count(1'600); ++element)
        newNames += "<Odd" + attributes(element * 64, 64, "a") + "/>";
    // Numbers, each a copy of the next or of the one before, and the field that copies the first.
    const auto chain = [&](bool reversed) {
        const std::size_t length = count(16'000);
        std::string numbers;
        for (std::size_t i = 0; i < length; ++i) {
            const std::size_t at = reversed ? length - i : i + 1;
            numbers += "<x:double c:id='number" + std::to_string(at) + "' c:ref='number" +
                       std::to_string(at + 1) + "'>  </x:double>";
        }
        numbers += "<x:double c:id='number" + std::to_string(length + 1) + "'>1.5</x:double>";
        return result("GetAllAcquisitionsOfStudy",
                      "<WSAcquisition><Radiations c:ref='number1'/></WSAcquisition>", numbers);
    };
    // Pipelines nested 60 deep, each declaring 63 prefixes, and the parameters of the innermost.
    std::string declared;
    for (int prefix = 0; prefix < 63; ++prefix)
        declared += " xmlns:p" + std::to_string(prefix) + "='urn:p'";
    const std::string parameters =
        "<ProcessObjectParameters>" +
        repeated("<WSProcessObjectParam><IDName>a</IDName></WSProcessObjectParam>", count(15'000)) +
        "</ProcessObjectParameters>";
    const std::string pipelines =
        "<Studies><WSStudy><Acquisitions><WSAcquisition><Pipeline>" +
        repeated("<ProcessObjects><WSProcessObject i:type='WSPipeline'" + declared + '>', 60) + parameters +
        repeated("</WSProcessObject></ProcessObjects>", 60) +
        "</Pipeline></WSAcquisition></Acquisitions></WSStudy>"
        "</Studies>";
    // What a lenient reader takes for markup that hides the end of a value, and the attributes behind it.
    const auto hidden = [&](const std::string& value) {
        return patients("<Odd v=\"" + value + "\"" + attributes(0, count(100'000), "a") + "/>");
    };
    // Empty elements, each of which costs the runtime the 30 attribute names met and the 30 declarations in
    // scope twice: just within both budgets.
    std::string prefixes;
    for (int prefix = 0; prefix < 25; ++prefix)
        prefixes += " xmlns:q" + std::to_string(prefix) + "='urn:q'";
    const std::string withinBudgets =
        patients("<Odd" + prefixes + '>' + repeated("<a/>", count(250'000)) + "</Odd>");
    return {
        {"unknown elements of attribute names never met before", "GetAllPatients", patients(newNames)},
        {"empty elements within the budgets", "GetAllPatients", withinBudgets},
        {"numbers, each a copy of the next", "GetAllAcquisitionsOfStudy", chain(false)},
        {"numbers, each a copy of the one before", "GetAllAcquisitionsOfStudy", chain(true)},
        {"nested pipelines, each declaring 63 prefixes", "GetAcquisitionFromDB",
         result("GetAcquisitionFromDB", pipelines)},
        {"a comment in a value", "GetAllPatients", hidden("<!-- \" -->")},
        {"an instruction in a value", "GetAllPatients", hidden("<?p \" ?>")},
        {"a section in a value", "GetAllPatients", hidden("<![CDATA[ \" ]]>")},
        {"a declaration in a value", "GetAllPatients", hidden("<!X \" >")},
        {"a percent tag in a value", "GetAllPatients", hidden("<% \" %>")},
        {"raw characters after an ampersand", "GetAllPatients", hidden("&\"<!--;")},
        {"a negative character reference", "GetAllPatients", hidden("&#-2;")},
    };
}

} // namespace crafted
