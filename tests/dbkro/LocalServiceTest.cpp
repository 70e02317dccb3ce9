#include "ClientFixture.hpp"

namespace {

using testing::EndsWith;
using LocalService = ClientFixture;

TEST_F(LocalService, AnswersQueriesFromItsFixedFieldsWithBoundValues)
{
    Patient dupont = makePatient("Dupont", {7});
    addAcquisitionTo(addStudyTo(*dupont, "South", "MR", "head"), 8, "20230601");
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

} // namespace
