// Responses of a misbehaving service, read by a client in a child process whose memory is capped, so that
// a regression fails the test instead of taking the machine down.
#include "ClientFixture.hpp"
#include "ScriptedService.hpp"

#include <dbkro/soap/detail/refusals.hpp>
#include <support/AddressSpaceCap.hpp>
#include <support/CraftedResponses.hpp>
#include <support/ForkedCall.hpp>
#include <support/TempFolder.hpp>

#include <fstream>
#include <thread>

#include <unistd.h>

namespace {

using testing::HasSubstr;

// 1 GiB, or 1073741824 bytes.
constexpr long long memoryCap = 1LL << 30;
/// Of DBKRO_MAX_RESPONSE and DBKRO_MAX_CHUNK, in the child; the responses that never end are longer.
constexpr const char* responseLimit = "8000000";

// The first two fields of statm are the total and the resident size in pages: 25600 resident pages
// of 4096 bytes make 104857600 bytes. If the file cannot be read the result is 0.
[[maybe_unused]] long long residentBytes()
{
    long long pages = 0;
    long long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

/// The sanitizers reserve far more address space than they use, so there only resident memory is watched.
void capMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    // The limit is fixed before the thread starts and adds the cap to what the child already
    // holds, so only growth counts. The thread looks every millisecond and is detached because it
    // lasts as long as the process; _Exit() ends the child at once, without running destructors.
    std::thread([limit = residentBytes() + memoryCap] {
        for (;;) {
            if (residentBytes() > limit)
                std::_Exit(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }).detach();
#else
    support::capAddressSpace(memoryCap);
#endif
}

/// The message of the dbkroException, empty when there was none, or the way in which the child ended.
std::string readInChild(const crafted::Response& response, const support::TempFolder& root)
{
    // The child is set up before the service exists and is told the endpoint only through
    // result(), so the service is created in the parent alone.
    support::ForkedCall child([&] {
        // Both limits are set in the child, before its client is created, and the parent's
        // environment stays as it was.
        setenv("DBKRO_MAX_RESPONSE", responseLimit, 1);
        setenv("DBKRO_MAX_CHUNK", responseLimit, 1);
        // Comes before the client, so that everything the client allocates falls under the cap.
        capMemory();
        std::string message;
        try {
            dbkro::dbkro client;
            crafted::ask(client, response.operation, root / "");
        } catch (const dbkro::dbkroException& error) {
            message = error.what();
        } catch (const std::exception& error) {
            // The prefix keeps an unexpected exception from passing for success, which is an empty
            // message, even if its own text is empty.
            message = std::string("another exception: ") + error.what();
        }
        return message;
    });
    const std::string namespaceUri = DBKRO_SERVICE_NAMESPACE;
    // The service plays a normal session around the one crafted answer, so the client gets as far
    // as the operation under test and can still close its session afterwards.
    ScriptedService service([&](const std::string& request) {
        const auto has = [&](const std::string& text) { return request.find(text) != std::string::npos; };
        // The character after the name is part of the match, so that a longer operation name
        // beginning with GetSession is not answered as one.
        if (has(":GetSession>") || has(":GetSession "))
            return RawResponder::http(crafted::envelope(
                namespaceUri,
                "<GetSessionResponse><GetSessionResult>session-7f3a</GetSessionResult><iTransfertSize>1000"
                "</iTransfertSize></GetSessionResponse>"));
        // Tested before the operation itself, so a download is answered with the chunk even when
        // it is the operation under test.
        if (has(":DownloadFile"))
            return crafted::http(crafted::envelope(namespaceUri, response.chunk), response.unannounced);
        if (has(std::string(":") + response.operation))
            return crafted::http(crafted::envelope(namespaceUri, response.body), response.unannounced);
        // Any other operation gets an empty response of its own name. The 5 skips "<ns1:", so
        // "<ns1:CloseSession>" yields "CloseSession" and is answered by "CloseSessionResponse".
        const std::size_t begin = request.find("<ns1:") + 5;
        const std::string operation = request.substr(begin, request.find_first_of(" />", begin) - begin);
        return RawResponder::http(crafted::envelope(namespaceUri, crafted::element(operation + "Response")));
    });
    const std::string message = child.result(service.endpoint());
    // A child that was killed or ran into the cap could not close its session, so the check below
    // would only add noise. The message then tells how it ended, for the caller to compare.
    if (!child.endedNormally())
        return message;
    const Texts operations = service.operations();
    // Holds after a refusal too: the client must close the session whatever the answer was.
    EXPECT_TRUE(!operations.empty() && operations.back() == "CloseSession") << joined(operations);
    return message;
}

TEST(CraftedResponse, EndsInAResultOrAClearFailureWithinItsMemory)
{
    const std::string refused = latin1("réponse refusée : ");
    // Maps the name of each crafted response to a part of the expected message; an empty text
    // means that the response must be read without an exception. The lookup uses at(), so a
    // response without an entry here throws and fails the test.
    const std::map<std::string, std::string> expected = {
        {"references to one long string", refused + latin1("ses références copient")},
        {"patients sharing one long name", refused + latin1("elle se déplie au-delà")},
        {"patients sharing one long list of studies", refused + latin1("elle se déplie au-delà")},
        {"pipelines nested 19 deep, each twice, of 65535 ports", latin1("trop d'opérateurs imbriqués")},
        {"pipelines nested 12 deep, each twice, of 1 port", refused + latin1("elle se déplie au-delà")},
        {"a pipeline of 65535 ports", refused + latin1("elle se déplie au-delà")},
        {"a list of patients that never ends", refused + latin1("elle dépasse ") + responseLimit +
                                                   " octets, la longueur que permet DBKRO_MAX_RESPONSE"},
        {"a chunk that never ends", refused + latin1("elle dépasse ") + responseLimit +
                                        " octets, la longueur que permet DBKRO_MAX_CHUNK"},
        {"numbers that refer forward", ""},
        {"references to identifiers that never come", "missing id for ref"},
        {"one element of many attributes", dbkro::detail::refusal::attributeNames},
    };
    for (const crafted::Response& response : crafted::responses(0.25)) {
        const support::TempFolder root;
        // Stands for a file that was there before the call; the comparison at the end of the loop
        // shows that it was neither changed nor joined by a partial download.
        root.write("0/0/kept", "kept");
        const std::string message = readInChild(response, root);
        const std::string& cause = expected.at(response.name);
        // An empty cause needs an exact comparison, since every message contains the empty text.
        if (cause.empty())
            EXPECT_EQ(message, "") << response.name;
        else
            EXPECT_THAT(message, HasSubstr(cause)) << response.name;
        EXPECT_EQ(root.files(), (Files{{"0/0/kept", "kept"}})) << response.name;
    }
}

TEST(CraftedResponse, CostlyShapesAreReadOrRefusedAtAnySize)
{
    const std::string refused = latin1("réponse refusée : ");
    // The prefixes build on one another, so a case that expects malformed XML also checks that the
    // message begins as a refusal does.
    const std::string malformed = refused + latin1("elle n'est pas du XML bien formé : ");
    const std::string lessInValue = malformed + "un '<' dans la valeur d'un attribut";
    const std::string names = dbkro::detail::refusal::attributeNames;
    const std::map<std::string, std::string> expected = {
        {"unknown elements of attribute names never met before", names},
        {"empty elements within the budgets", ""},
        {"attribute names of a long common stem", names},
        {"identifiers that fall into one of the runtime's chains", ""},
        {"a list in which everything travels by reference", ""},
        {"numbers, each a copy of the next", ""},
        {"numbers, each a copy of the one before", ""},
        // Each of its declarations is an attribute, whose name the runtime compares with those met.
        {"nested pipelines, each declaring 63 prefixes", names},
        {"a comment in a value", lessInValue},
        {"an instruction in a value", lessInValue},
        {"a section in a value", lessInValue},
        {"a declaration in a value", lessInValue},
        {"a percent tag in a value", lessInValue},
        {"raw characters after an ampersand", malformed + latin1("un '&' qui n'ouvre aucune référence")},
        {"a negative character reference", malformed + latin1("une référence de caractère mal formée")},
    };
    // The verdict must be the same at both sizes: a shape accepted at 0.05 has to be accepted at
    // five times that, and a refused one has to be refused for the same cause.
    for (const double scale : {0.05, 0.25}) {
        for (const crafted::Response& response : crafted::costly(scale)) {
            const support::TempFolder root;
            // Time is not measured here; what is checked is the message, the memory cap in the
            // child and the closing of the session.
            const std::string message = readInChild(response, root);
            const std::string& cause = expected.at(response.name);
            if (cause.empty())
                EXPECT_EQ(message, "") << response.name << " at " << scale;
            else
                EXPECT_THAT(message, HasSubstr(cause)) << response.name << " at " << scale;
        }
    }
}

} // namespace
