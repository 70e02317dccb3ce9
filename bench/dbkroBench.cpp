// The client against prepared answers, compared with the least that moving or parsing the same bytes costs.
#include "Measure.hpp"
#include "Responder.hpp"

#include <dbkro/dbkro.hpp>
#include <kro/OwnedList.hpp>
#include <support/TempFolder.hpp>

#include <libxml/xmlreader.h>

#include <cstdlib>
#include <optional>
#include <random>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::Responder;

constexpr int mebibyte = 1 << 20;
constexpr int chunkSize = mebibyte;
constexpr int largeFile = 256 * mebibyte;
constexpr int smallFile = 16 * mebibyte;
constexpr std::size_t encodedChunkSize = (chunkSize + 2) / 3 * std::size_t{4};
constexpr int rounds = 7;

std::string element(const std::string& name, const std::string& content = "")
{
    return '<' + name + '>' + content + "</" + name + '>';
}

void require(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

std::string randomChunk()
{
    std::string bytes(chunkSize, 0);
    std::generate(bytes.begin(), bytes.end(), std::minstd_rand(1));
    return bytes;
}

/// Answers the session calls, and every other request with what `prepare` gives.
Responder service(const std::function<Responder::Answer()>& prepare)
{
    return Responder([&] {
        const std::string session =
            element("GetSessionResult", "1") + element("iTransfertSize", std::to_string(chunkSize));
        return [opened = bench::soapResponse(element("GetSessionResponse", session)),
                closed = bench::soapResponse(element("CloseSessionResponse")),
                other = prepare()](std::string_view request) -> std::string_view {
            if (request.find(":GetSession>") != std::string_view::npos)
                return opened;
            return request.find(":CloseSession>") != std::string_view::npos ? closed : other(request);
        };
    });
}

Responder fileService(int fileSize)
{
    return service([&] {
        std::string encoded(encodedChunkSize + 1, 0);
        soap_s2base64(nullptr, reinterpret_cast<const unsigned char*>(randomChunk().data()), encoded.data(),
                      chunkSize);
        encoded.pop_back();
        const auto chunk = [&](const char* isLast) {
            return bench::soapResponse(
                element("DownloadFileResponse", element("DownloadFileResult", encoded) +
                                                    element("iTotalSize", std::to_string(fileSize)) +
                                                    element("bEnd", isLast)));
        };
        return [middle = chunk("false"), last = chunk("true"),
                stored = bench::soapResponse(element("UploadFileResponse")),
                lastIndex = "iCurIndex>" + std::to_string(fileSize - chunkSize) +
                            '<'](std::string_view request) -> std::string_view {
            if (request.find("iCurIndex>") == std::string_view::npos)
                return stored;
            return request.find(lastIndex) == std::string_view::npos ? middle : last;
        };
    });
}

/// `transfer` is the client's download or upload.
void runClient(const Responder& responder, decltype(&dbkro::dbkro::upload) transfer, const std::string& file)
{
    setenv("DBKRO_ENDPOINT", responder.endpoint().c_str(), 1);
    dbkro::dbkro client;
    client.openSession(false);
    (client.*transfer)("0/0/image.inr.gz", file, 1);
    client.closeSession(false);
}

/// Of a process that downloads a file of that size and uploads it again.
double peakMebibytes(int fileSize, const std::string& file)
{
    const Responder responder = fileService(fileSize);
    const pid_t child = fork();
    if (child == 0) {
        try {
            runClient(responder, &dbkro::dbkro::download, file);
            runClient(responder, &dbkro::dbkro::upload, file);
        } catch (const std::exception&) {
            std::_Exit(1);
        }
        std::_Exit(0);
    }
    int status = -1;
    rusage usage{};
    require(child > 0 && wait4(child, &status, 0, &usage) == child && status == 0,
            "the measured transfer failed");
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void measureTransfers()
{
    const support::TempFolder folder;
    const std::string file = folder / "image";
    const double smallPeak = peakMebibytes(smallFile, file);
    const double growth = peakMebibytes(largeFile, file) - smallPeak;

    const Responder responder = fileService(largeFile);
    // Both sides write a new file: replacing one would time the file system's flush instead.
    const auto download = [&] {
        std::remove(file.c_str());
        runClient(responder, &dbkro::dbkro::download, file);
    };
    const std::string plainFile = folder / "responses";
    const auto plainDownload = [&] {
        std::remove(plainFile.c_str());
        std::ofstream out(plainFile, std::ios::binary);
        for (int offset = 0; offset < largeFile; offset += chunkSize)
            responder.post(element("iCurIndex", std::to_string(offset)),
                           [&](std::string_view piece) { out << piece; });
    };
    bench::report("download_vs_plain", 1 / bench::medianRatio(rounds, download, plainDownload));
    require(boost::filesystem::file_size(file) == largeFile, "the download is incomplete");

    const auto upload = [&] { runClient(responder, &dbkro::dbkro::upload, file); };
    const auto plainUpload = [&] {
        std::ifstream in(plainFile, std::ios::binary);
        std::string body(encodedChunkSize, 0);
        for (int offset = 0; offset < largeFile; offset += chunkSize) {
            require(in.read(body.data(), encodedChunkSize).good(), "the reference file is too short");
            responder.post(body, [](std::string_view) {});
        }
    };
    bench::report("upload_vs_plain", 1 / bench::medianRatio(rounds, upload, plainUpload));
    bench::report("transfer_rss_growth_mib", growth);
}

std::string repeated(int count, const std::string& text)
{
    std::string result;
    while (count-- > 0)
        result += text;
    return result;
}

/// Patients of 2 studies of 3 acquisitions. With `organs`, each also brings a dictionary, and a
/// reconstruction whose type no dictionary has: the worst case for a look-up.
std::string patientList(int count, bool organs)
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
    const std::string patient =
        element("ObjectID", "1") + element("Studies", study(organs ? reconstruction : "") + study("")) +
        element("Name", "Dupont") + element("Firstname", "Marie") + element("IDDicom", "D-000001") +
        element("Birthday", "19610412") + element("Sex", "0") + (organs ? dictionary : "");
    return bench::soapResponse(
        element("GetAllPatientsResponse",
                element("GetAllPatientsResult", repeated(count, element("WSPatient", patient)))));
}

Responder listService(int count, bool organs)
{
    return service([&] {
        return [list = patientList(count, organs)](std::string_view) -> std::string_view { return list; };
    });
}

/// One getPatientsList by a new client. Its end puts the process back as it was.
class FetchedList {
public:
    FetchedList(const Responder& responder, std::size_t count)
    {
        setenv("DBKRO_ENDPOINT", responder.endpoint().c_str(), 1);
        m_patients.reset(m_client->getPatientsList());
        require(m_patients->size() == count, "the list is incomplete");
    }

    ~FetchedList()
    {
        m_patients.reset();
        m_client.reset();
        kro::DictionaryOrgan::m_vectAllOrgans = std::vector<kro::DictionaryOrgan>();
        // Or whatever is timed next would pay for merging the freed blocks.
        malloc_trim(0);
    }

private:
    std::optional<dbkro::dbkro> m_client{std::in_place};
    kro::OwnedList<kro::CPatient> m_patients;
};

void parsePlainly(std::string_view xml)
{
    const std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> reader(
        xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0), xmlFreeTextReader);
    int status = 0;
    do
        status = xmlTextReaderRead(reader.get());
    while (status == 1);
    require(status == 0, "the list is not well formed");
}

void measureLists()
{
    constexpr int many = 10'000;
    constexpr int few = 1'000;
    const Responder plain = listService(many, false);
    const std::string response = patientList(many, false);
    const std::string_view xml = std::string_view(response).substr(response.find('<'));
    bench::report("list_vs_plain_parse",
                  bench::medianRatio(
                      rounds, [&] { return FetchedList(plain, many); }, [&] { parsePlainly(xml); }));

    const Responder large = listService(many, true);
    const Responder small = listService(few, true);
    bench::report("list_scaling", bench::medianRatio(
                                      rounds, [&] { return FetchedList(large, many); },
                                      [&] { return FetchedList(small, few); }) *
                                      few / many);
}

} // namespace

int main()
{
    try {
        const bench::DiscardedTraces quiet;
        measureTransfers();
        measureLists();
    } catch (const std::exception& error) {
        std::cerr << "dbkro_bench: " << error.what() << '\n';
        return 1;
    }
}
