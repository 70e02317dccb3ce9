#include "ClientFixture.hpp"

#include <dbkro/wrappers/PatientWrapper.hpp>

#include <csignal>
#include <cstdio>

namespace {

using testing::EndsWith;
using LocalService = ClientFixture;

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
