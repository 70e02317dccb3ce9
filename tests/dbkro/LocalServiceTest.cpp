#include "ClientFixture.hpp"

#include <dbkro/wrappers/PatientWrapper.hpp>
#include <sulvar-local/FileStore.hpp>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using LocalService = ClientFixture;
using namespace std::chrono_literals;

/// A local service on a thread of its own, with the given limits.
class LimitedService {
public:
    LimitedService(std::chrono::milliseconds deadline, std::size_t largestRequest)
        : m_server({m_folder / "db", 0, std::chrono::seconds(30), &hooks, deadline, largestRequest})
    {
        m_thread = std::thread(&sulvar::Server::run, &m_server);
    }
    ~LimitedService()
    {
        m_server.stop();
        m_thread.join();
    }

    std::string endpoint() const { return m_server.endpoint(); }
    int port() const { return std::stoi(endpoint().substr(std::strlen("http://127.0.0.1:"))); }

    /// Commits a file, as if it had been uploaded.
    void store(const sulvar::FileKey& file, const std::string& bytes) const
    {
        sulvar::Database database(m_folder / "db");
        sulvar::FileStore(database).write(file, 0, bytes);
    }

    sulvar::TestHooks hooks; ///< Before the server, which uses it.

private:
    support::TempFolder m_folder;
    sulvar::Server m_server;
    std::thread m_thread;
};

/// A connection to 127.0.0.1 on which a test writes a request as it likes.
class Connection {
public:
    /// A `receiveBuffer` of a few kilobytes makes the service wait for a client that does not read.
    explicit Connection(int port, int receiveBuffer = 0) : m_socket(socket(AF_INET, SOCK_STREAM, 0))
    {
        if (receiveBuffer)
            setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        EXPECT_EQ(connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~Connection() { close(m_socket); }

    /// A POST of `body`, announced as `length` bytes when that is given.
    static std::string post(const std::string& body, std::size_t length = std::string::npos,
                            const std::string& fields = {})
    {
        return "POST /sulvar/Sulvar.asmx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
               "application/soap+xml\r\n" +
               fields +
               "Content-Length: " + std::to_string(length == std::string::npos ? body.size() : length) +
               "\r\n\r\n" + body;
    }

    bool send(const std::string& bytes) const
    {
        return ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }

    bool hasAnswer(std::chrono::milliseconds wait) const
    {
        pollfd connection{m_socket, POLLIN, 0};
        return poll(&connection, 1, static_cast<int>(wait.count())) > 0;
    }

    /// All that comes until the service closes the connection.
    std::string answer() const
    {
        std::string received;
        char block[4096];
        for (ssize_t count; hasAnswer(10s) && (count = recv(m_socket, block, sizeof block, 0)) > 0;)
            received.append(block, count);
        return received;
    }

private:
    int m_socket;
};

const std::string opening =
    "<e:Envelope xmlns:e='http://www.w3.org/2003/05/soap-envelope' xmlns:n='" DBKRO_SERVICE_NAMESPACE
    "'><e:Body>";

std::string envelope(const std::string& body)
{
    return opening + body + "</e:Body></e:Envelope>";
}

const auto isFaultAnswer =
    testing::AllOf(testing::StartsWith("HTTP/1.1 400 Bad Request\r\n"),
                   HasSubstr("\r\nContent-Type: application/soap+xml; charset=utf-8\r\n"));

/// The status line of each HTTP response in what a connection received, with a line for bytes that are
/// no response, so that a test sees a second answer or one cut short.
Texts statusLines(std::string_view received)
{
    Texts lines;
    while (!received.empty()) {
        const std::size_t headEnd = received.find("\r\n\r\n");
        if (received.rfind("HTTP/", 0) != 0 || headEnd == std::string_view::npos) {
            lines.push_back(std::to_string(received.size()) + " bytes that are no response");
            break;
        }
        const std::string_view head = received.substr(0, headEnd + 2);
        lines.emplace_back(head.substr(0, head.find("\r\n")));
        const std::string field = "\r\nContent-Length: ";
        const std::size_t at = head.find(field);
        const std::size_t length =
            at == std::string_view::npos ? 0 : std::stoul(std::string(head.substr(at + field.size())));
        received.remove_prefix(headEnd + 4);
        if (length > received.size()) {
            lines.back() += " cut short";
            break;
        }
        received.remove_prefix(length);
    }
    return lines;
}

std::string reasonOf(const std::string& answer)
{
    const std::string begin = "xml:lang=\"en\">";
    const std::size_t at = answer.find(begin);
    return at == std::string::npos
               ? "no fault: " + answer
               : answer.substr(at + begin.size(), answer.find('<', at) - at - begin.size());
}

TEST_F(LocalService, AnswersQueriesFromItsFixedFieldsWithBoundValues)
{
    Patient dupont = makePatient("Dupont", {7});
    addAcquisitionTo(addStudyTo(*dupont, "South", "MR", "head"), 8, "2023-06-01T10:00:00");
    store(dupont);
    Patient other = makePatient("O'Neil", {9});
    other->birthdate = "19991231";
    store(other);

    const std::pair<Texts, const char*> cases[] = {
        {{}, "Dupont North:7 South:8; O'Neil North:9"},
        {{"Name", "like", "O'N%"}, "O'Neil North:9"},
        {{"Name", "=", "x' OR '1'='1"}, ""},
        {{"Hopital", "like", "No%", "IDDicom", "like", "dicom-D%"}, "Dupont North:7"},
        {{"Modality", "like", "MR%", "Acquisition_Zo", "like", "h%", "Firstname", "like", "J%"},
         "Dupont South:8"},
        {{"LaboID", "=", "9"}, "O'Neil North:9"},
        {{"Date", ">=", "20230601", "Date", "<=", "20231231"}, "Dupont South:8"},
        {{"Birthday", "=", "19991231"}, "O'Neil North:9"},
    };
    for (auto [query, found] : cases)
        EXPECT_EQ(outlines(client.getPatientsList(&query)), found) << joined(query);

    const std::pair<Texts, const char*> refused[] = {
        {{"1=1 OR Name", "=", "x"}, "unknown field: 1=1 OR Name"},
        {{"Name", "<>", "x"}, "unknown operator: <>"},
        {{"Date", "=", "today"}, "not a date: today"},
        {{"Name", "="}, "field, operator, value"},
    };
    for (auto row : refused)
        EXPECT_THAT(observe([&] { client.getPatientsList(&row.first); }).message, EndsWith(row.second));
}

TEST_F(LocalService, KeepsATransactionToItselfUntilItIsCommitted)
{
    const Patient stored = store(makePatient("Dupont", {7}));
    source.write("f", "new");
    client.openSession(true);
    client.upload("7/image", source / "f", 7);

    dbkro::dbkro other;
    delete other.getAcquisition(7, target / "");
    EXPECT_EQ(target.read("7/image"), "old");
    EXPECT_THAT(observe([&] { other.deletePatient(stored.get()); }).message, EndsWith("try again later"));

    client.closeSession(true);
    EXPECT_EQ(service.files(), (Files{{"7:7/image", "new"}}));

    client.openSession(false);
    EXPECT_THAT(observe([&] { client.download("none", target / "f", 7); }).message,
                EndsWith("unknown file: none"));
    EXPECT_THAT(observe([&] { client.upload("r", source / "f", 7); }).message,
                EndsWith("a session with a transaction"));
    client.closeSession(false);
}

TEST(AbandonedTransaction, IsUndoneForTheNextWriter)
{
    Site site(std::chrono::milliseconds(0));
    site.store(makePatient("Dupont", {7}));
    dbkro::dbkro vanished;
    vanished.openSession(true);
    vanished.deleteAcqDataFiles(7, "North");

    site.store(makePatient("Martin", {8}));
    EXPECT_EQ(site.service.files(), (Files{{"7:7/image", "old"}, {"8:8/image", "old"}}));
    EXPECT_THROW(vanished.closeSession(true), dbkro::dbkroException);
}

TEST_F(LocalService, RefusesDuplicatesAndKeepsAcquisitionsThatAnUpdateLeavesOut)
{
    store(makePatient("Dupont", {7, 8}));
    EXPECT_THAT(observe([&] { store(makePatient("Dupont", {9})); }).message, EndsWith("already stored"));
    EXPECT_THAT(observe([&] { store(makePatient("Martin", {9, 8})); }).message, EndsWith("in use: 8"));
    client.updatePatient(Patient(client.getAcquisition(8, target / "")).get(), target / "");
    EXPECT_EQ(outlines(client.getPatientsList()), "Dupont North:7,8");
    EXPECT_EQ(service.files().size(), 2u);
}

TEST_F(LocalService, DoesNotCommitHalfAFile)
{
    store(makePatient("Dupont", {7}));
    service.setChunkSizes({1, 1});
    service.inject({"UploadFile", 2});
    client.openSession(true);
    EXPECT_THROW(client.upload("7/image", source / "7/image", 7), dbkro::dbkroException);
    EXPECT_EQ(observe([&] { client.closeSession(true); }).message,
              closeFailed + "unfinished upload: 7/image");
    EXPECT_EQ(service.files(), (Files{{"7:7/image", "old"}}));
}

TEST_F(LocalService, AnswersTheOperationsThatTheClientNeverSends)
{
    const Patient patient = store(makePatient("Dupont", {7}));
    const std::unique_ptr<ns1__WSPatient> record(dbkro::PatientWrapper::getWSPatient(patient.get()));
    std::string id = client.openSession(true);
    soap context;
    _ns1__GetAllSessions list;
    _ns1__GetAllSessionsResponse sessions;
    ASSERT_EQ(soap_call___ns2__GetAllSessions(&context, nullptr, nullptr, &list, &sessions), SOAP_OK);
    EXPECT_EQ(sessions.GetAllSessionsResult->items, Texts{id});

    _ns1__DeletePatientFromDB removal;
    removal.sSessionId = &id;
    _ns1__DeletePatientFromDBResponse removed;
    EXPECT_NE(soap_call___ns2__DeletePatientFromDB(&context, nullptr, nullptr, &removal, &removed), SOAP_OK);
    removal.wsPatient = record.get();
    EXPECT_EQ(soap_call___ns3__DeletePatientFromDB(&context, nullptr, nullptr, &removal, &removed), SOAP_OK);
    client.closeSession(true);
    EXPECT_EQ(service.state(), "");
    soap_destroy(&context);
    soap_end(&context);
}

TEST(LocalServiceRequests, ThatAreNoSoapMessagesGetASoapFault)
{
    const LimitedService service(10s, 1 << 20);
    const std::string notSoap = "the request is not a well-formed SOAP 1.2 message";
    const std::pair<std::string, std::string> cases[] = {
        {"not XML at all", notSoap},
        {"<a><b></a>", notSoap},
        {"<a>b</a>", notSoap},
        {"<e:Envelope xmlns:e='http://schemas.xmlsoap.org/soap/envelope/'><e:Body/></e:Envelope>", notSoap},
        {opening + "<n:GetSession><n:bCreateTransaction>true", notSoap},
        {opening + "<n:GetSession></e:Body>",
         "Validation constraint violation: syntax error in element 'e:Body'"},
        {envelope("<n:Unknown/>"),
         "Method 'n:Unknown' not implemented: method name or namespace not recognized"},
        {envelope("<n:GetSession><n:bCreateTransaction>yes</n:bCreateTransaction></n:GetSession>"),
         "Validation constraint violation: invalid value in element 'n:bCreateTransaction'"},
    };
    for (const auto& [body, reason] : cases) {
        const Connection connection(service.port());
        connection.send(Connection::post(body));
        const std::string answer = connection.answer();
        EXPECT_THAT(answer, isFaultAnswer) << body;
        EXPECT_EQ(reasonOf(answer), reason) << body;
        EXPECT_THAT(statusLines(answer), ElementsAre("HTTP/1.1 400 Bad Request")) << body;
    }
}

TEST(LocalServiceRequests, GetExactlyOneAnswer)
{
    const LimitedService service(10s, 1 << 20);
    const std::string continued = "Expect: 100-continue\r\n";
    const std::tuple<std::string, std::string, Texts> cases[] = {
        {envelope("<n:GetSession/>"), "", {"HTTP/1.1 200 OK"}},
        {envelope("<n:GetSession/>"), continued, {"HTTP/1.1 100 Continue", "HTTP/1.1 200 OK"}},
        {envelope("<n:CloseSession><n:sSessionId>none</n:sSessionId></n:CloseSession>"),
         "",
         {"HTTP/1.1 400 Bad Request"}},
        {envelope("<n:Unknown/>"), continued, {"HTTP/1.1 100 Continue", "HTTP/1.1 400 Bad Request"}},
        {"<a>b</a>", "", {"HTTP/1.1 400 Bad Request"}},
    };
    for (const auto& [body, fields, lines] : cases) {
        const Connection connection(service.port());
        connection.send(Connection::post(body, std::string::npos, fields));
        EXPECT_EQ(statusLines(connection.answer()), lines) << body;
    }
}

TEST(LocalServiceRequests, AreServedAtTheServicesPathOnly)
{
    LimitedService service(10s, 1 << 20);
    const std::string body = envelope("<n:GetSession/>");
    // The rest of a long request is read all the same, so that the client receives the answer, not a reset.
    const std::string longBody(16 << 20, ' ');
    const std::tuple<std::string, std::string, const char*> cases[] = {
        {"/sulvar/Sulvar.asmx", body, "HTTP/1.1 200 OK"},
        {"/sulvar/Sulvar.asmx?x=1", body, "HTTP/1.1 200 OK"},
        {"/sulvar/Sulvar.asmx/", body, "HTTP/1.1 404 Not Found"},
        {"/sulvar/Sulvar.asmxx", body, "HTTP/1.1 404 Not Found"},
        {"/sulvar/sulvar.asmx", body, "HTTP/1.1 404 Not Found"},
        {"/sulvar/wrong", body, "HTTP/1.1 404 Not Found"},
        {"/", body, "HTTP/1.1 404 Not Found"},
        {"/sulvar/wrong", longBody, "HTTP/1.1 404 Not Found"},
    };
    for (const auto& [path, sent, status] : cases) {
        const Connection connection(service.port());
        EXPECT_TRUE(connection.send("POST " + path +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml\r\n" +
                                    "Content-Length: " + std::to_string(sent.size()) + "\r\n\r\n" + sent))
            << path;
        const std::string answer = connection.answer();
        EXPECT_THAT(statusLines(answer), ElementsAre(status)) << path;
        if (answer.rfind("HTTP/1.1 404 ", 0) == 0) {
            EXPECT_THAT(answer, EndsWith("\r\n\r\nThe service is at /sulvar/Sulvar.asmx\r\n")) << path;
        }
    }
    EXPECT_EQ(service.hooks.takeCalls().size(), 2u);

    // As against the real service's web server, a client given a mistyped endpoint is told so.
    const std::string endpoint = service.endpoint();
    const std::string mistyped = endpoint.substr(0, endpoint.rfind('/')) + "/Sulvar.asmz";
    setenv("DBKRO_ENDPOINT", mistyped.c_str(), 1);
    const Outcome outcome = observe([] { dbkro::dbkro().openSession(false); });
    EXPECT_THAT(outcome.message, HasSubstr("Error 404: HTTP 404 Not Found"));
    EXPECT_THAT(outcome.err, HasSubstr(mistyped));
    unsetenv("DBKRO_ENDPOINT");
    EXPECT_EQ(service.hooks.takeCalls().size(), 0u);
}

TEST(LocalServiceRequests, ThatTakeTooLongAreRefusedWhateverTheirPace)
{
    const LimitedService service(300ms, 1 << 20);
    const std::string tooSlow = "the request took longer than the service waits";
    const Connection silent(service.port());
    const std::string silentAnswer = silent.answer();
    EXPECT_THAT(silentAnswer, isFaultAnswer);
    EXPECT_EQ(reasonOf(silentAnswer), tooSlow);

    const Connection slow(service.port());
    const std::string request = Connection::post(envelope("<n:GetSession/>"));
    std::size_t sent = 0;
    while (sent < request.size() && !slow.hasAnswer(50ms))
        slow.send(request.substr(sent++, 1));
    EXPECT_LT(sent, request.size());
    EXPECT_EQ(reasonOf(slow.answer()), tooSlow);

    const Connection next(service.port());
    next.send(request);
    EXPECT_THAT(next.answer(), HasSubstr("<ns1:GetSessionResult>"));
}

TEST(LocalServiceRequests, ThatEndBeforeTheirXmlAreRefusedAtOnceWhateverCameBefore)
{
    // One kept waiting for the rest would be refused as too slow, after 3 s.
    const LimitedService service(3s, 1 << 20);
    const std::string longHead = "X-Padding: " + std::string(2000, 'p') + "\r\n";
    const std::string cut = opening + "<n:GetSession><n:bCreateTransaction>true";
    for (const std::string& fields : {longHead, std::string()}) {
        const Connection connection(service.port());
        connection.send(Connection::post(envelope("<n:GetSession/>"), std::string::npos, fields));
        EXPECT_THAT(connection.answer(), HasSubstr("<ns1:GetSessionResult>"));
        const Connection truncated(service.port());
        truncated.send(Connection::post(cut));
        EXPECT_EQ(reasonOf(truncated.answer()), "the request is not a well-formed SOAP 1.2 message")
            << fields.size();
    }
}

TEST(LocalServiceRequests, HaveTheirDeadlineAgainToTakeTheAnswer)
{
    // Each step takes most of the deadline, the two together more than it.
    constexpr auto deadline = 3s;
    LimitedService service(deadline, 1 << 20);
    // More than the buffers of both ends hold, so that the service waits for its reader.
    service.store({7, "large"}, std::string(8 << 20, 'x'));
    service.hooks.setChunkSizes({1 << 20, 8 << 20});
    const Connection first(service.port());
    first.send(Connection::post(envelope("<n:GetSession/>")));
    const std::string opened = first.answer();
    const std::string tag = "<ns1:GetSessionResult>";
    const std::size_t at = opened.find(tag) + tag.size();
    const std::string session = opened.substr(at, opened.find('<', at) - at);

    const auto start = std::chrono::steady_clock::now();
    const Connection slow(service.port(), 4096);
    const std::string request = Connection::post(
        envelope("<n:DownloadFile><n:sSessionId>" + session +
                 "</n:sSessionId><n:ui32UID>7</n:ui32UID><n:sRelativeFilePath>large</n:sRelativeFilePath>"
                 "<n:iCurIndex>0</n:iCurIndex></n:DownloadFile>"));
    slow.send(request.substr(0, request.size() / 2));
    std::this_thread::sleep_until(start + deadline * 6 / 10);
    slow.send(request.substr(request.size() / 2));
    ASSERT_TRUE(slow.hasAnswer(deadline));
    std::this_thread::sleep_until(start + deadline * 12 / 10);
    const std::string answer = slow.answer();
    EXPECT_THAT(statusLines(answer), ElementsAre("HTTP/1.1 200 OK"));
    EXPECT_THAT(answer, HasSubstr("<ns1:bEnd>true</ns1:bEnd>"));
}

TEST(LocalServiceRequests, ThatAreTooLargeAreRefusedBeforeTheyAreReadWhole)
{
    const LimitedService service(5s, 1 << 20);
    const std::string tooLarge = "the request is larger than the service takes";
    const Connection connection(service.port());
    const std::string start = opening + "<n:UploadFile><n:arData>";
    // Announced as 100 MiB, of which 2 MiB come: the answer must not wait for the rest.
    EXPECT_TRUE(connection.send(Connection::post(start, 100 << 20, "Expect: 100-continue\r\n") +
                                std::string(2 << 20, 'A')));
    ASSERT_TRUE(connection.hasAnswer(4s));
    EXPECT_EQ(reasonOf(connection.answer()), tooLarge);

    // A client that sends its whole request before it reads still receives the fault.
    setenv("DBKRO_ENDPOINT", service.endpoint().c_str(), 1);
    const support::TempFolder folder;
    folder.write("f", std::string(3 << 20, 'x'));
    dbkro::dbkro client;
    const Outcome outcome = observe([&] {
        client.openSession(true);
        client.upload("r", folder / "f", 7);
    });
    unsetenv("DBKRO_ENDPOINT");
    EXPECT_EQ(outcome.message, "dbkro upload : erreur de transfert du fichier r. Cause : " + tooLarge);
}

TEST_F(LocalService, RefusesAChunkLargerThanItGrants)
{
    store(makePatient("Dupont", {7}));
    service.setChunkSizes({200, 200});
    client.openSession(true);
    service.setChunkSizes({100, 100});
    source.write("f", std::string(150, 'x'));
    EXPECT_THAT(observe([&] { client.upload("7/image", source / "f", 7); }).message,
                EndsWith("a chunk of 150 bytes is larger than the 100 granted"));
    client.closeSession(false);
    EXPECT_EQ(service.files(), (Files{{"7:7/image", "old"}}));
}

TEST(LocalServiceProgram, CreatesNoDatabaseWhenItCannotListen)
{
    const LimitedService taken(1s, 1 << 20);
    const support::TempFolder folder;
    EXPECT_THROW(sulvar::Server({folder / "db", taken.port()}), std::system_error);
    EXPECT_EQ(folder.files(), Files());
}

TEST(LocalServiceProgram, SaysWhatIsWrongWithItsArguments)
{
    const support::TempFolder folder;
    folder.write("file", "");
    const std::string noFolder = folder / "none/db";
    // Within the folder, so that a service that starts all the same leaves its database there.
    const std::string database = "--database '" + folder / "db" + "'";
    const std::pair<std::string, std::string> cases[] = {
        {"", "sulvar-local: --database FILE is missing"},
        {"--port 0", "sulvar-local: --database FILE is missing"},
        {"--db x", "sulvar-local: unknown option \"--db\""},
        {"x " + database, "sulvar-local: unknown option \"x\""},
        {"--database", "sulvar-local: --database needs a value"},
        {database + " --port", "sulvar-local: --port needs a value"},
        {database + " --port abc",
         "sulvar-local: --port takes a port from 1 to 65535, or 0 for a free one, not \"abc\""},
        {database + " --port 65536",
         "sulvar-local: --port takes a port from 1 to 65535, or 0 for a free one, not \"65536\""},
        {database + " --port -1",
         "sulvar-local: --port takes a port from 1 to 65535, or 0 for a free one, not \"-1\""},
        {database + " --port ''",
         "sulvar-local: --port takes a port from 1 to 65535, or 0 for a free one, not \"\""},
        {"--database '" + noFolder + "'", "sulvar-local: cannot open the database " + noFolder +
                                              ": unable to open database file (No such file or directory)"},
        {"--database '" + folder.path().string() + "'",
         "sulvar-local: cannot open the database " + folder.path().string() +
             ": unable to open database file (Is a directory)"},
        {"--database '" + folder / "file" + "' --port 65535x",
         "sulvar-local: --port takes a port from 1 to 65535, or 0 for a free one, not \"65535x\""},
    };
    for (const auto& [arguments, firstLine] : cases) {
        // A service that starts in spite of its arguments would run until it is stopped.
        const std::string command = "timeout 10 '" SULVAR_LOCAL "' " + arguments + " 2>&1";
        FILE* output = popen(command.c_str(), "r");
        char line[300] = {};
        std::fgets(line, sizeof line, output);
        std::string rest;
        for (int c; (c = std::fgetc(output)) != EOF;)
            rest += static_cast<char>(c);
        const int status = pclose(output);
        EXPECT_EQ(line, firstLine + '\n') << arguments;
        const bool isUsage = firstLine.find("cannot open") == std::string::npos;
        EXPECT_EQ(WEXITSTATUS(status), isUsage ? 2 : 1) << arguments;
        EXPECT_EQ(rest.find("Usage: sulvar-local --database FILE [--port N]") == 1, isUsage) << arguments;
    }
    EXPECT_EQ(folder.files(), (Files{{"file", ""}}));
}

TEST(LocalServiceProgram, StopsOnSigtermAndKeepsItsDatabase)
{
    const support::TempFolder folder;
    const Patient patient = makePatient("Dupont");
    for (const bool isRestart : {false, true}) {
        const std::string command =
            "echo $$; exec '" SULVAR_LOCAL "' --port 0 --database '" + folder / "db" + "'";
        FILE* output = popen(command.c_str(), "r");
        int pid = 0;
        char endpoint[100];
        ASSERT_EQ(std::fscanf(output, "%d %99s", &pid, endpoint), 2);
        EXPECT_THAT(endpoint, testing::StartsWith("http://127.0.0.1:"));
        setenv("DBKRO_ENDPOINT", endpoint, 1);
        const Outcome outcome = observe([&] {
            dbkro::dbkro client;
            EXPECT_EQ(client.patientExiste(patient.get()), isRestart);
            if (!isRestart)
                client.addPatient(patient.get(), "");
        });
        EXPECT_EQ(outcome.message, "");
        kill(pid, SIGTERM);
        EXPECT_EQ(pclose(output), 0);
    }
    unsetenv("DBKRO_ENDPOINT");
}

} // namespace
