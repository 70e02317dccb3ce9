// What the HTTP head of a response may say. A response that the client cannot read for its head fails with
// a message that says what was wrong with it.
#include "ClientFixture.hpp"
#include "ScriptedService.hpp"

namespace {

const std::string failed = "dbkro getAllHopitals : erreur SOAP : ";
// Reads `failed`, so it must stay below it: constants of one file are built in the order of their
// definition.
const std::string refused = failed + latin1("réponse refusée : ");

// Holds exactly one hospital, the count that listHospitals() takes as proof that the body was
// read.
const std::string hospitals = ScriptedService::envelope(
    "<GetAllHospitalsResponse><GetAllHospitalsResult><WSHopital><Nom>General</Nom></WSHopital>"
    "</GetAllHospitalsResult></GetAllHospitalsResponse>");

/// `fields`, each ended by its line end, between the status line and the body, which has its length.
std::string answer(const std::string& fields, const std::string& statusLine = "HTTP/1.1 200 OK",
                   const std::string& body = hospitals)
{
    // The length is taken from `body` itself, so whatever a test finds wrong comes from `fields`
    // or `statusLine`. A test of Content-Length has to write its own head.
    return statusLine + "\r\n" + fields + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body;
}

std::string repeatedText(const std::string& text, std::size_t count)
{
    std::string all;
    while (count--)
        all += text;
    return all;
}

// One chunk with its size in hexadecimal, then the chunk of size 0 that ends the body: 200 bytes
// are announced as "c8". An empty `body` would already end at the first size.
std::string chunked(const std::string& body)
{
    char size[32];
    std::snprintf(size, sizeof size, "%zx", body.size());
    return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(size) + "\r\n" + body +
           "\r\n0\r\n\r\n";
}

/// The message of listing the hospitals from a service that answers `response`: empty when the list of one
/// hospital was read.
std::string listHospitals(const std::string& response)
{
    // Its constructor points DBKRO_ENDPOINT at it, so it has to exist before the client makes its
    // call.
    const ScriptedService service([&](const std::string&) { return response; });
    std::size_t read = 0;
    const Outcome outcome = observe([&] {
        dbkro::dbkro client;
        read = kro::OwnedList<dbkro::Hopital>(client.getAllHospitals())->size();
    });
    // An empty message alone proves little: a body dropped in silence would give one too. So a
    // call without a message must also have read the one hospital.
    EXPECT_TRUE(!outcome.message.empty() || read == 1) << response.substr(0, 200);
    return outcome.message;
}

TEST(ResponseHead, ABodyInACodingThatTheClientDidNotAskForIsRefused)
{
    const std::pair<const char*, const char*> refusedCodings[] = {
        {"Content-Encoding", "gzip"},
        {"Content-Encoding", "deflate"},
        {"Content-Encoding", "br"},
        {"content-encoding", "identity, gzip"},
        {"Transfer-Encoding", "gzip"},
        {"Transfer-Encoding", "gzip, chunked"},
        // Which the runtime would not read as chunked.
        {"Transfer-Encoding", "identity, chunked"},
    };
    // The message repeats the field and its coding as the service spelled them, so the lower-case
    // "content-encoding" comes back in lower case.
    for (const auto& [field, coding] : refusedCodings)
        EXPECT_EQ(listHospitals(answer(std::string(field) + ": " + coding + "\r\n")),
                  refused + latin1("son corps est codé (") + field + ": " + coding +
                      "), ce que le client ne lit pas");
    // "identity" changes nothing in the body, so it passes in any case, repeated, between empty
    // list items or as an empty value.
    for (const char* plain : {"Content-Encoding: identity\r\n", "Content-Encoding: Identity, , identity,\r\n",
                              "Content-Encoding:\r\n", "Transfer-Encoding: identity\r\n"})
        EXPECT_EQ(listHospitals(answer(plain)), "") << plain;
    EXPECT_EQ(listHospitals(chunked(hospitals)), "");
    // The status line and its line end take 17 bytes, and "Transfer-Encoding: chunked" the next
    // 26, so this swaps just that field for another spelling. Names of fields and codings are
    // compared without regard to case.
    EXPECT_EQ(listHospitals(chunked(hospitals).replace(17, 26, "TRANSFER-ENCODING: Chunked")), "");
}

TEST(ResponseHead, ALineMayBeAsLongAsTheRuntimeReadsAndNoLonger)
{
    // Without their line ends.
    const std::size_t longestStatusLine = 2046;
    const std::size_t longestField = 8190;
    const std::string tooLong =
        refused + latin1("une ligne de son en-tête HTTP est trop longue, ou ne finit pas");
    const auto statusLine = [](std::size_t length) {
        // "HTTP/1.1 200 " has 13 characters, so 2046 leaves 2033 for the filler. A length below 13
        // would wrap around, as it is unsigned.
        return "HTTP/1.1 200 " + std::string(length - 13, 'x');
    };
    const auto field = [](std::size_t length) { return "X-Note: " + std::string(length - 8, 'x') + "\r\n"; };

    EXPECT_EQ(listHospitals(answer("", statusLine(longestStatusLine))), "");
    EXPECT_EQ(listHospitals(answer("", statusLine(longestStatusLine + 1))), tooLong);
    EXPECT_EQ(listHospitals(answer(field(longestField))), "");
    EXPECT_EQ(listHospitals(answer(field(longestField + 1))), tooLong);
    // A line that never ends, before the peer closes the connection.
    EXPECT_EQ(listHospitals("HTTP/1.1 200 OK\r\nX-Note: " + std::string(1 << 20, 'x')), tooLong);
}

TEST(ResponseHead, AHeadMayBeSoLongInAllAndNoLonger)
{
    // Common HTTP servers take 8 to 64 KiB; lines of two bytes cost the runtime a read each.
    const std::string tooLong = refused + latin1("son en-tête dépasse 65536 octets");
    // Each line is two bytes, so an odd number of bytes is rounded down.
    const auto lines = [](std::size_t bytes) { return repeatedText("a\n", bytes / 2); };
    // What answer() adds around the fields: status line, Content-Length and empty line. With a
    // body length of three digits that is 17 + 21 + 2 = 40 bytes, so 65,496 bytes of short lines
    // fill the head to exactly 65,536.
    const std::size_t rest = answer("").size() - hospitals.size();
    EXPECT_EQ(listHospitals(answer(lines(65'536 - rest))), "");
    EXPECT_EQ(listHospitals(answer(lines(65'536 - rest + 2))), tooLong);
    // Each line has 8,010 bytes with its end, within the limit for one line, but nine make 72,090.
    // The message must therefore be that of the whole head, not that of a line.
    EXPECT_EQ(listHospitals(answer(repeatedText("X-Note: " + std::string(8'000, 'x') + "\r\n", 9))), tooLong);
    EXPECT_EQ(listHospitals(answer(lines(32 << 20))), tooLong);
}

TEST(ResponseHead, AMalformedHeadIsRefused)
{
    const std::string noLength =
        refused + latin1("son en-tête HTTP annonce une longueur qui n'est pas un nombre "
                         "d'octets (Content-Length: ");
    // The long number is 2 to the power of 64, one more than 64 bits can hold. It must be refused,
    // not wrapped around to 0.
    for (const char* length : {"abc", "-5", "+5", "0x10", "18446744073709551616", "1 2"}) {
        const std::string response =
            "HTTP/1.1 200 OK\r\nContent-Length: " + std::string(length) + "\r\n\r\n" + hospitals;
        EXPECT_EQ(listHospitals(response), noLength + length + ")") << length;
    }
    EXPECT_EQ(listHospitals("HTTP/1.1 200 OK\r\nContent-Length:\r\n\r\n" + hospitals), noLength + ")");
    // Leading zeros are still plain digits, and the value stays decimal.
    EXPECT_EQ(listHospitals("HTTP/1.1 200 OK\r\nContent-Length: 000" + std::to_string(hospitals.size()) +
                            "\r\n\r\n" + hospitals),
              "");

    const std::string noStatus =
        refused + latin1("son en-tête HTTP ne commence pas par une ligne d'état (\"");
    // The status must have exactly three digits and a space after it if text follows, and the
    // version needs its minor number and capitals. The message quotes the whole line.
    for (const char* line : {"HTTP/1.1 abc", "HTTP/1.1 1000 OK", "HTTP/1.1 20 OK", "HTTP/1.1 200OK",
                             "HTTP/1 200 OK", "http/1.1 200 OK", "HELLO there", "X-Note: 1"})
        EXPECT_EQ(listHospitals(answer("", line)), noStatus + line + "\")") << line;
    for (const char* line : {"HTTP/1.1 200", "HTTP/1.0 200 OK", "HTTP/1.1 200 Tout va bien"})
        EXPECT_EQ(listHospitals(answer("", line)), "") << line;
    // An interim response is passed over, and the head that follows it is the one that counts.
    EXPECT_EQ(listHospitals("HTTP/1.1 100 Continue\r\n\r\n" + answer("")), "");

    // A success without a body.
    EXPECT_EQ(listHospitals(answer("", "HTTP/1.1 200 OK", "")), refused + "elle n'a pas de corps (HTTP 200)");
    EXPECT_EQ(listHospitals(answer("", "HTTP/1.1 202 Accepted", "")),
              refused + "elle n'a pas de corps (HTTP 202)");
    // The runtime's own text where it says enough.
    EXPECT_EQ(listHospitals(answer("", "HTTP/1.1 503 Indisponible", "")),
              failed + "Error 503: HTTP 503 Service Unavailable");
}

TEST(ResponseHead, WhatWasWrongWithAHeadIsToldForItsOwnResponseOnly)
{
    // One client makes both calls, since a reason kept from the first response could only show up
    // in the second call of the same client.
    const Outcome outcome = observe([] {
        dbkro::dbkro client;
        {
            const ScriptedService service(
                [](const std::string&) { return answer("Content-Encoding: gzip\r\n"); });
            EXPECT_THROW(client.getAllHospitals(), dbkro::dbkroException);
        }
        // Where nothing listens, and no test may.
        setenv("DBKRO_ENDPOINT", "http://127.0.0.1:1/sulvar/Sulvar.asmx", 1);
        try {
            kro::OwnedList<dbkro::Hopital>(client.getAllHospitals());
            ADD_FAILURE();
        } catch (const dbkro::dbkroException& error) {
            EXPECT_THAT(error.what(), testing::Not(testing::HasSubstr("Content-Encoding")));
        }
    });
    EXPECT_EQ(outcome.message, "");
}

TEST(ResponseHead, ATypeThatIsNoQualifiedNameIsToldAsSuch)
{
    std::string response = hospitals;
    // "<WSHopital>" has 11 characters, so an offset of 10 puts the attribute just before its ">".
    // The space within the type is what makes it no qualified name.
    response.insert(response.find("<WSHopital>") + 10, " xsi:type='WS Hopital'");
    EXPECT_EQ(listHospitals(answer("", "HTTP/1.1 200 OK", response)),
              refused +
                  latin1("un de ses éléments annonce le type \"WS Hopital\", qui n'est pas un nom qualifié"));
}

} // namespace
