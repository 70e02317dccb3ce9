// The client against prepared answers, compared with the least that moving or parsing the same bytes costs.
#include "Measure.hpp"
#include "Service.hpp"

#include <dbkro/dbkro.hpp>
#include <kro/OwnedList.hpp>
#include <support/TempFolder.hpp>

#include <cstdlib>
#include <optional>
#include <random>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::element;
using bench::Responder;

constexpr int mebibyte = 1 << 20;
constexpr int chunkSize = mebibyte;
constexpr int largeFile = 256 * mebibyte;
constexpr int smallFile = 16 * mebibyte;
// Base64 turns each started group of 3 bytes into 4 characters: 1,048,576 bytes make 349,526
// groups and so 1,398,104 characters.
constexpr std::size_t encodedChunkSize = (chunkSize + 2) / 3 * std::size_t{4};
constexpr int rounds = 7;

void require(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

std::string randomChunk()
{
    // The fixed seed gives the same bytes in every run.
    std::string bytes(chunkSize, 0);
    std::generate(bytes.begin(), bytes.end(), std::minstd_rand(1));
    return bytes;
}

Responder fileService(int fileSize)
{
    return bench::service(
        [&] {
            // The extra character is room for the terminating null that soap_s2base64 writes;
            // pop_back then drops it, so that it does not end up in the XML.
            std::string encoded(encodedChunkSize + 1, 0);
            soap_s2base64(nullptr, reinterpret_cast<const unsigned char*>(randomChunk().data()),
                          encoded.data(), chunkSize);
            encoded.pop_back();
            const auto chunk = [&](const char* isLast) {
                return bench::soapResponse(
                    element("DownloadFileResponse", element("DownloadFileResult", encoded) +
                                                        element("iTotalSize", std::to_string(fileSize)) +
                                                        element("bEnd", isLast)));
            };
            // Every chunk of the file has the same content, and only the last says that it is the
            // end. For 256 MiB that is the one at index 267386880; the '>' and '<' around the
            // number make it match as a whole, not as part of a longer one.
            return [middle = chunk("false"), last = chunk("true"),
                    stored = bench::soapResponse(element("UploadFileResponse")),
                    lastIndex = "iCurIndex>" + std::to_string(fileSize - chunkSize) +
                                '<'](std::string_view request) -> std::string_view {
                // What has no index counts as an upload, and so do the bare bodies that
                // plainUpload posts.
                if (request.find("iCurIndex>") == std::string_view::npos)
                    return stored;
                return request.find(lastIndex) == std::string_view::npos ? middle : last;
            };
        },
        chunkSize);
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
        // Leaves without running destructors: the child's copy of responder would otherwise kill
        // the service that the parent still owns.
        std::_Exit(0);
    }
    int status = -1;
    rusage usage{};
    // A failed fork must be ruled out first, as wait4 with -1 would wait for any child, the
    // service included.
    require(child > 0 && wait4(child, &status, 0, &usage) == child && status == 0,
            "the measured transfer failed");
    // Linux gives ru_maxrss in KiB.
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void measureTransfers()
{
    const support::TempFolder folder;
    const std::string file = folder / "image";
    const double smallPeak = peakMebibytes(smallFile, file);
    // The difference removes what both runs hold anyway. Peaks of 40 and 43 MiB would give 3, and
    // a client that kept the whole file in memory would show about the 240 MiB between the two
    // sizes.
    const double growth = peakMebibytes(largeFile, file) - smallPeak;

    const Responder responder = fileService(largeFile);
    // Both sides write a new file: replacing one would time the file system's flush instead.
    const auto download = [&] {
        std::remove(file.c_str());
        runClient(responder, &dbkro::dbkro::download, file);
    };
    // Written by plainDownload and read back by plainUpload, so the downloads have to be measured
    // before the uploads.
    const std::string plainFile = folder / "responses";
    const auto plainDownload = [&] {
        std::remove(plainFile.c_str());
        std::ofstream out(plainFile, std::ios::binary);
        for (int offset = 0; offset < largeFile; offset += chunkSize)
            responder.post(element("iCurIndex", std::to_string(offset)),
                           [&](std::string_view piece) { out << piece; });
    };
    // The inverse of the time ratio is a ratio of speeds: a client that takes 2 s where the plain
    // side takes 1 s scores 0.5, and higher is better.
    bench::report("download_vs_plain", 1 / bench::medianRatio(rounds, download, plainDownload));
    require(boost::filesystem::file_size(file) == largeFile, "the download is incomplete");

    const auto upload = [&] { runClient(responder, &dbkro::dbkro::upload, file); };
    const auto plainUpload = [&] {
        std::ifstream in(plainFile, std::ios::binary);
        std::string body(encodedChunkSize, 0);
        for (int offset = 0; offset < largeFile; offset += chunkSize) {
            // The file has more than enough bytes, since each stored response holds a whole
            // encoded chunk plus its header and envelope.
            require(in.read(body.data(), encodedChunkSize).good(), "the reference file is too short");
            responder.post(body, [](std::string_view) {});
        }
    };
    bench::report("upload_vs_plain", 1 / bench::medianRatio(rounds, upload, plainUpload));
    bench::report("transfer_rss_growth_mib", growth);
}

/// One getPatientsList by a new client; its end frees the list and the client, as a search does.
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
        // The list goes before the client that fetched it. As the lambdas in measureLists make
        // only a temporary, this release falls within the measured time.
        m_patients.reset();
        m_client.reset();
    }

private:
    std::optional<dbkro::dbkro> m_client{std::in_place};
    kro::OwnedList<kro::CPatient> m_patients;
};

/// Puts the process back as it was before a fetch or a parse.
void settle()
{
    // Assigning a new vector also gives back the capacity, which clear would keep.
    kro::DictionaryOrgan::m_vectAllOrgans = std::vector<kro::DictionaryOrgan>();
    // Or whatever is timed next would pay for merging the freed blocks.
    malloc_trim(0);
}

void measureLists()
{
    constexpr int many = 10'000;
    constexpr int few = 1'000;
    const Responder plain = bench::listService(many, false);
    const std::string response = bench::patientList(many, false);
    bench::report("list_vs_plain_parse", bench::medianRatio(
                                             rounds, [&] { FetchedList(plain, many); },
                                             [&] { bench::parsePlainly(bench::xmlOf(response)); }, settle));

    const Responder large = bench::listService(many, true);
    const Responder small = bench::listService(few, true);
    // Scales the ratio to the time per patient: ten times the patients in ten times the time gives
    // 10 * 1,000 / 10,000 = 1, and quadratic growth would give 10. The multiplication has to come
    // first, because few / many alone is an integer division that yields 0.
    bench::report("list_scaling",
                  bench::medianRatio(
                      rounds, [&] { FetchedList(large, many); }, [&] { FetchedList(small, few); }, settle) *
                      few / many);
}

} // namespace

int main()
{
    // A failure in either part ends the run with 1, but figures already reported stay visible, as
    // report flushes each line.
    try {
        const bench::DiscardedTraces quiet;
        measureTransfers();
        measureLists();
    } catch (const std::exception& error) {
        std::cerr << "dbkro_bench: " << error.what() << '\n';
        return 1;
    }
}
