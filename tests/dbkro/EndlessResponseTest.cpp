// A list of patients that never ends, read with the built-in limit by a client in a child process whose
// address space is capped: whether memory or the limit runs out first, the call ends in its message with the
// session closed, and the process lives on. So does a single chunk whose copy finds no room.
#include "ClientFixture.hpp"

#include <dbkro/MtomClass.hpp>
#include <support/AddressSpaceCap.hpp>
#include <support/CraftedResponses.hpp>
#include <support/ForkedCall.hpp>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using testing::HasSubstr;

/// On 127.0.0.1: honest answers to the session's calls, and to GetAllPatients a list of `thousands` times
/// 1,000 patients, or one that goes on until the client hangs up; to CloseAllSessions, as many blocks of
/// 200,000 sessions.
class EndlessList {
public:
    static constexpr int endless = 2048;               ///< About 8 GB, far beyond any limit.
    static constexpr std::size_t chunkBytes = 3 << 24; ///< Of the one chunk that DownloadFile gives.

    explicit EndlessList(int thousands) : m_thousands(thousands)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        auto* const generic = reinterpret_cast<sockaddr*>(&address);
        if (bind(m_listener, generic, size) || listen(m_listener, 8) ||
            getsockname(m_listener, generic, &size))
            ADD_FAILURE() << "no port";
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~EndlessList()
    {
        m_stop = true;
        m_thread.join();
        close(m_listener);
    }

    std::string endpoint() const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/sulvar/Sulvar.asmx";
    }

    Texts operations() const
    {
        const std::lock_guard lock(m_mutex);
        return m_operations;
    }

private:
    void serve()
    {
        const std::string namespaceUri = DBKRO_SERVICE_NAMESPACE;
        const std::string patients = crafted::honestPatients(1000);
        const std::string sessions = crafted::repeated("<string>s-1</string>", 200'000);
        while (!m_stop) {
            pollfd waiting{m_listener, POLLIN, 0};
            if (poll(&waiting, 1, 50) != 1)
                continue;
            const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            std::string request;
            char block[1 << 16];
            for (ssize_t count; request.find("Envelope>") == std::string::npos &&
                                (count = recv(connection, block, sizeof block, 0)) > 0;)
                request.append(block, count);
            const std::size_t begin = request.find("<ns1:") + 5;
            const std::string operation = request.substr(begin, request.find_first_of(" />", begin) - begin);
            {
                const std::lock_guard lock(m_mutex);
                m_operations.push_back(operation);
            }
            const auto sent = [&](const std::string& bytes) {
                return send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
            };
            if (operation == "DownloadFile") {
                // Zeros: "AAAA" is three of them.
                const std::string envelope = crafted::envelope(
                    namespaceUri, crafted::result(operation, crafted::repeated("AAAA", chunkBytes / 3)));
                sent(crafted::http(envelope, false));
            } else if (operation == "GetAllPatients" || operation == "CloseAllSessions") {
                const std::string envelope = crafted::envelope(namespaceUri, crafted::result(operation, "@"));
                sent(crafted::http(envelope.substr(0, envelope.find('@')), true));
                int count = 0;
                while (count < m_thousands && sent(operation == "GetAllPatients" ? patients : sessions))
                    ++count;
                if (count < endless)
                    sent(envelope.substr(envelope.find('@') + 1));
            } else {
                const std::string content =
                    operation == "GetSession" ? "<GetSessionResult>s-1</GetSessionResult>" : "";
                sent(crafted::http(
                    crafted::envelope(namespaceUri, crafted::element(operation + "Response", content)),
                    false));
            }
            close(connection);
        }
    }

    const int m_thousands;
    int m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int m_port = 0;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    Texts m_operations;
    std::thread m_thread;
};

long long statusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string name = std::string(field) + ':';
    for (std::string word; status >> word;)
        if (word == name) {
            long long kibibytes = 0;
            status >> kibibytes;
            return kibibytes << 10;
        }
    return 0;
}

struct Ending {
    std::string message; ///< Of the dbkroException, or how the child ended.
    long long peak = 0;  ///< Resident memory at its highest, in bytes.
};

/// Standard output that caps the address space once the client says that it has read the list, which it
/// converts next.
class CapOnceRead : public std::streambuf {
public:
    CapOnceRead(long long room, const char* line) : m_room(room), m_watched(line)
    {
        m_line.reserve(256);
        m_seen.reserve(1024);
    }

    /// What was written, as far as the room that it was given at the start.
    const std::string& seen() const { return m_seen; }

private:
    int overflow(int character) override
    {
        if (m_seen.size() < m_seen.capacity())
            m_seen += static_cast<char>(character);
        if (character != '\n') {
            if (m_line.size() < m_line.capacity())
                m_line += static_cast<char>(character);
        } else {
            if (m_line.find(m_watched) != std::string::npos)
                support::capAddressSpace(m_room);
            m_line.clear();
        }
        return character;
    }

    long long m_room;
    const char* m_watched;
    std::string m_line;
    std::string m_seen;
};

/// Whether `bytes` more can be had in blocks of 64 KiB, which the allocator takes from what has been freed.
bool canStillAllocate(std::size_t bytes)
{
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(bytes >> 16);
    try {
        while (blocks.size() < blocks.capacity())
            blocks.emplace_back(new char[1 << 16]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

/// Lists `thousands` times 1,000 patients in a child whose address space may grow `room` beyond what it
/// holds, from the start or `onceRead`.
Ending listInChild(long long room, int thousands = EndlessList::endless, bool onceRead = false,
                   bool sessions = false)
{
    support::ForkedCall child([&] {
        unsetenv("DBKRO_MAX_RESPONSE");
        CapOnceRead capping(room, "Getting all patients");
        std::streambuf* const standard = std::cout.rdbuf();
        if (onceRead)
            std::cout.rdbuf(&capping);
        else
            support::capAddressSpace(room);
        std::string message = "no exception";
        message.reserve(1024);
        dbkro::dbkro client;
        try {
            if (sessions)
                client.closeAllSessions();
            else
                const kro::OwnedList<kro::CPatient> patients(client.getPatientsList());
        } catch (const dbkro::dbkroException& error) {
            message = error.what();
        } catch (const std::exception& error) {
            message = std::string("another exception: ") + error.what();
        }
        std::cout.rdbuf(standard);
        // What the call received must be free again, while the client lives: as much as a list of this length
        // takes.
        if (onceRead && !canStillAllocate(std::size_t(thousands) * 8'000'000))
            message += " [the response was kept]";
        return std::to_string(statusBytes("VmHWM")) + ' ' + message;
    });
    Ending ending;
    {
        const EndlessList service(thousands);
        ending.message = child.result(service.endpoint());
        EXPECT_EQ(joined(service.operations()),
                  sessions ? "CloseAllSessions" : "GetSession, GetAllPatients, CloseSession");
    }
    if (!child.endedNormally())
        return ending;
    ending.peak = std::stoll(ending.message);
    ending.message.erase(0, ending.message.find(' ') + 1);
    return ending;
}

TEST(EndlessResponse, EndsTheCallWhetherMemoryOrTheLimitRunsOutFirst)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any cap leaves";
#endif
    const std::string prefix =
        latin1("dbkro::getAllPatients : impossible d'obtenir la liste des patients. Cause : ");
    const std::string outOfMemory = latin1("mémoire insuffisante : l'appel au service a été abandonné");
    const std::string tooLong = latin1("réponse refusée : elle dépasse ") +
                                std::to_string(DBKRO_DEFAULT_MAX_RESPONSE) +
                                " octets, la longueur que permet DBKRO_MAX_RESPONSE";
    // Room for the list's first few megabytes only, for about half of what it takes up to the built-in limit,
    // and for all of it.
    const std::pair<long long, std::string> cases[] = {
        {16LL << 20, outOfMemory},
        {1024LL << 20, outOfMemory},
        {6LL << 30, tooLong},
    };
    for (const auto& [room, cause] : cases) {
        const Ending ending = listInChild(room);
        EXPECT_EQ(ending.message, prefix + cause) << (room >> 20) << " MiB";
        RecordProperty("peakMebibytesWith" + std::to_string(room >> 20) + "MiB",
                       std::to_string(ending.peak >> 20));
    }
}

} // namespace

namespace {

TEST(EndlessResponse, MemoryThatRunsOutInTheConversionEndsTheCallAndFreesTheResponse)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any cap leaves";
#endif
    // 40,000 patients, which the model takes far more than 16 MiB to hold.
    EXPECT_EQ(listInChild(16LL << 20, 40, true).message,
              latin1("dbkro::getAllPatients : impossible d'obtenir la liste des patients. Cause : mémoire "
                     "insuffisante : l'appel au service a été abandonné"));
}

TEST(EndlessResponse, MemoryThatRunsOutOutsideASessionEndsTheCallToo)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any cap leaves";
#endif
    EXPECT_EQ(
        listInChild(64LL << 20, EndlessList::endless, false, true).message,
        latin1("dbkro closeAllSessions : erreur de fermetures des sessions. Cause : mémoire insuffisante : "
               "l'appel au service a été abandonné"));
}

} // namespace

namespace {

TEST(EndlessResponse, AChunkWhoseCopyFindsNoMemoryFailsAsAnyOtherCopy)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any cap leaves";
#endif
    support::ForkedCall child([] {
        std::string source = "big";
        std::string target = "copy";
        std::string output;
        output.reserve(1024);
        // The chunk is read whole; its copy then has less room than it needs.
        CapOnceRead capping(16LL << 20, "transfering file");
        std::streambuf* const standard = std::cout.rdbuf(&capping);
        std::unique_ptr<xsd__base64Binary> data;
        try {
            data.reset(dbkro::MtomClass::Download(&source, nullptr, &target, nullptr));
            output = data->__size == 0 ? "empty" : "copied";
        } catch (const std::exception& error) {
            output = std::string("exception: ") + error.what();
        }
        std::cout.rdbuf(standard);
        return output + ", " + capping.seen();
    });
    std::string output;
    {
        const EndlessList service(0);
        output = child.result(service.endpoint());
        EXPECT_EQ(joined(service.operations()), "DownloadFile") << "nothing is uploaded";
    }
    EXPECT_EQ(output, "empty, transfering file.......Succeeded \nTransfering Data.......Failed \n");
}

} // namespace
