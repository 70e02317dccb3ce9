/*
 * Builds SOAP responses as plain strings and serves them through a Responder, so that a client can
 * be timed against answers that cost nothing to make. element and repeated put the XML together
 * from the inside out, and soapResponse wraps it. service answers the opening and closing of a
 * session itself and hands other requests to the given answer, which listService fills with one
 * fixed patient list. xmlOf and parsePlainly provide the reference reading of the same bytes.
 */
#include "Service.hpp"

#include <libxml/xmlreader.h>

#include <memory>
#include <stdexcept>

namespace bench {

// The content goes in unescaped, which lets calls nest; plain text must therefore bring no markup
// characters of its own.
std::string element(const std::string& name, const std::string& content)
{
    return '<' + name + '>' + content + "</" + name + '>';
}

std::string repeated(int count, const std::string& text)
{
    std::string result;
    while (count-- > 0)
        result += text;
    return result;
}

Responder service(const std::function<Responder::Answer()>& prepare, int transferSize)
{
    // Capturing by reference is enough: the child runs this lambda inside the Responder's
    // constructor, while the arguments still live.
    return Responder([&] {
        const std::string session =
            element("GetSessionResult", "1") + element("iTransfertSize", std::to_string(transferSize));
        // The strings are built once and owned by the answer. The explicit return type matters: a
        // deduced std::string would be a copy, and the view made from it would dangle.
        return [opened = soapResponse(element("GetSessionResponse", session)),
                closed = soapResponse(element("CloseSessionResponse")),
                other = prepare()](std::string_view request) -> std::string_view {
            if (request.find(":GetSession>") != std::string_view::npos)
                return opened;
            return request.find(":CloseSession>") != std::string_view::npos ? closed : other(request);
        };
    });
}

std::string patientList(int count, bool organs, const std::string& operation)
{
    const auto axes = [](const char* name, const char* value) {
        return element(name, repeated(3, element("double", value)));
    };
    const std::string image =
        element("Image", axes("Origin", "-120.5") + axes("Spacing", "0.75") + axes("BufferBegin", "0") +
                             axes("BufferSize", "512") + element("PixelType", "short int") +
                             element("FileName", "0/0/patientImage.inr.gz"));
    const std::string acquisition =
        element("ObjectID", "3") + element("BitsPerPixel", "16") + element("AcquisitionIndex", "1") +
        element("IsMain", "1") + element("LaboID", "123456") + element("SliceThickness", "2.5") +
        element("ImageType", "CT") + element("ImageFormat", "inr") + element("Date", "20040229") +
        element("Time", "070509") + element("UID", "1.2.3.4.5.6.7.8.9") +
        element("SendToLaboAt", "2004-02-29T07:05:09Z") + image;
    // The extra content goes into the first of the three acquisitions only.
    const auto study = [&](const std::string& extra) {
        return element("WSStudy",
                       element("ObjectID", "2") +
                           element("Acquisitions", element("WSAcquisition", acquisition + extra) +
                                                       repeated(2, element("WSAcquisition", acquisition))) +
                           element("RisID", "R-1") + element("Hopital", "General") +
                           element("Modality", "CT") + element("Acquisition_Zo", "Abdomen"));
    };
    const std::string reconstruction =
        element("Reconstructions", element("WSReconstruction", element("StructureType", "Unlisted")));
    const std::string dictionary = element(
        "Dictionary",
        element("Organs", repeated(5, element("WSDictionaryOrgan", element("StructureType", "Liver")))));
    // One patient is built and then repeated, so all are identical. With organs, only the first
    // study gets the reconstruction, which makes one reconstruction and five dictionary entries
    // per patient.
    const std::string patient =
        element("ObjectID", "1") + element("Studies", study(organs ? reconstruction : "") + study("")) +
        element("Name", "Dupont") + element("Firstname", "Marie") + element("IDDicom", "D-000001") +
        element("Birthday", "19610412") + element("Sex", "0") + (organs ? dictionary : "");
    return soapResponse(
        element(operation + "Response",
                element(operation + "Result", repeated(count, element("WSPatient", patient)))));
}

Responder listService(int count, bool organs, const std::string& operation)
{
    return service([&] {
        return [list = patientList(count, organs, operation)](std::string_view) -> std::string_view {
            return list;
        };
    });
}

std::string_view xmlOf(const std::string& response)
{
    // The header that soapResponse writes has no '<', so the first one begins the XML. A response
    // without any makes substr throw std::out_of_range.
    return std::string_view(response).substr(response.find('<'));
}

void parsePlainly(std::string_view xml)
{
    const std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> reader(
        xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0), xmlFreeTextReader);
    int status = 0;
    // The reader gives 1 for each node, 0 at the end and a negative value on an error, also when
    // it could not be created.
    do
        status = xmlTextReaderRead(reader.get());
    while (status == 1);
    if (status != 0)
        throw std::runtime_error("the list is not well formed");
}

} // namespace bench
