#pragma once

#include <dbkro/dbkro.hpp>
#include <kro/CStudy.hpp>
#include <kro/OwnedList.hpp>

#include <map>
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

/// The XML Schema type of each element of honest patients, for the values that travel by reference.
inline const char* typeOfElement(const std::string& name)
{
    static const std::map<std::string, const char*> types = {
        {"ObjectID", "x:int"},
        {"BitsPerPixel", "x:int"},
        {"LaboID", "x:unsignedInt"},
        {"double", "x:double"},
        {"Origin", "ArrayOfDouble"},
        {"Spacing", "ArrayOfDouble"},
        {"BufferBegin", "ArrayOfDouble"},
        {"BufferSize", "ArrayOfDouble"},
        {"Image", "WSImage"},
        {"WSAcquisition", "WSAcquisition"},
        {"Acquisitions", "ArrayOfWSAcquisition"},
        {"WSStudy", "WSStudy"},
        {"Studies", "ArrayOfWSStudy"},
        {"WSPatient", "WSPatient"},
        {"GetAllPatientsResult", "ArrayOfWSPatient"},
    };
    const auto found = types.find(name);
    return found == types.end() ? "x:string" : found->second;
}

/// `response`, a response element whose elements carry no attributes, with every value within it travelling
/// by reference: an identifier on each value, and at each place a SOAP-ENC:ref or an href in turn. The values
/// follow the response element, each before the values within it, so that each reference comes before its
/// identifier; or with `idsFirst`, they come first within the response element, each after the values
/// within it, so that each identifier comes before its references.
inline std::string byReference(const std::string& response, bool idsFirst)
{
    std::size_t at = 0;
    std::size_t next = 0;
    std::vector<std::string> values;
    // Reads the element at `at`, and gives the place that refers to it.
    const auto value = [&](const auto& self) -> std::string {
        const std::size_t close = response.find('>', at);
        const std::string name = response.substr(at + 1, close - at - 1);
        at = close + 1;
        const std::size_t number = next++;
        const std::string id = 'v' + std::to_string(number);
        const std::size_t slot = values.size();
        if (!idsFirst)
            values.emplace_back();
        std::string content;
        while (response.compare(at, 2, "</") != 0) {
            if (response[at] == '<') {
                content += self(self);
            } else {
                const std::size_t end = response.find('<', at);
                content += response.substr(at, end - at);
                at = end;
            }
        }
        at = response.find('>', at) + 1;
        const bool href = number % 2 == 0;
        std::string definition = '<' + name + (href ? " id='" : " c:id='") + id + "' i:type='" +
                                 typeOfElement(name) + "'>" + content + "</" + name + '>';
        if (idsFirst)
            values.push_back(std::move(definition));
        else
            values[slot] = std::move(definition);
        return '<' + name + (href ? " href='#" : " c:ref='") + id + "'/>";
    };
    const std::size_t open = response.find('>');
    const std::string name = response.substr(1, open - 1);
    at = open + 1;
    std::string places;
    while (response.compare(at, 2, "</") != 0)
        places += value(value);
    std::string all;
    for (const std::string& definition : values)
        all += definition;
    if (idsFirst)
        return '<' + name + '>' + all + places + "</" + name + '>';
    return '<' + name + '>' + places + "</" + name + '>' + all;
}

/// `count` identifiers that the runtime's table of 1,999 chains, whose hash is fixed, puts into one chain.
inline std::vector<std::string> sameChainIdentifiers(std::size_t count)
{
    std::vector<std::string> found;
    for (std::size_t candidate = 0; found.size() < count; ++candidate) {
        const std::string id = 'k' + std::to_string(candidate);
        std::size_t hash = 0;
        for (const char c : id)
            hash = 65599 * hash + static_cast<unsigned char>(c);
        if (hash % 1999 == 0)
            found.push_back(id);
    }
    return found;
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
    // Elements of attribute names that none before carried, whose first 900 bytes are the same.
    const std::string stem(900, 's');
    std::string longNames;
    for (std::size_t element = 0; element < count(300); ++element) {
        longNames += "<Odd";
        for (std::size_t name = 0; name < 4; ++name)
            longNames += ' ' + stem + std::to_string(element * 4 + name) + "=''";
        longNames += "/>";
    }
    // Frames that refer to identifiers that the runtime's fixed hash puts into one of its chains, and the
    // frames that they name.
    std::string referring;
    std::string named;
    for (const std::string& id : sameChainIdentifiers(count(16'000))) {
        referring += "<WSFrame c:ref='" + id + "'/>";
        named += "<WSFrame c:id='" + id + "'><PositionX>2</PositionX></WSFrame>";
    }
    const std::string oneChain =
        result("GetAllAcquisitionsOfStudy",
               "<WSAcquisition><Frames>" + referring + "</Frames></WSAcquisition>", named);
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
        {"attribute names of a long common stem", "GetAllPatients", patients(longNames)},
        {"identifiers that fall into one of the runtime's chains", "GetAllAcquisitionsOfStudy", oneChain},
        {"a list in which everything travels by reference", "GetAllPatients",
         byReference(result("GetAllPatients", honestPatients(static_cast<int>(count(75)))), false)},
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
