#include "ClientFixture.hpp"

#include <sys/wait.h>

#include <cstdlib>

namespace {

using testing::HasSubstr;
using testing::Not;
using SeedProgram = ClientFixture;

/// Its exit status; what it printed, both streams together, is in `output`. `settings` are more variables of
/// its environment: "NAME=value ...".
int seed(const support::TempFolder& folder, const std::string& locale, std::string& output,
         const std::string& settings = "")
{
    const std::string command = "LC_ALL=" + locale + ' ' + settings + " '" SULVAR_SEED "' '" +
                                folder / "images" + "' >'" + folder / "output" + "' 2>&1";
    const int status = std::system(command.c_str());
    output = folder.read("output");
    return WEXITSTATUS(status);
}

TEST_F(SeedProgram, ASecondRunSaysWhatToDoAndAddsNothing)
{
    const support::TempFolder folder;
    std::string output;
    ASSERT_EQ(seed(folder, "C.UTF-8", output), 0) << output;
    const auto stored = service.files();
    service.takeCallLines();

    EXPECT_EQ(seed(folder, "C.UTF-8", output), 1);
    EXPECT_THAT(output, HasSubstr("sulvar-seed: the service already holds the made-up patients (acquisitions "
                                  "1001 to 1007)"));
    EXPECT_THAT(output,
                HasSubstr("a --database file that does not exist yet, or stop it and delete its database"));
    EXPECT_EQ(service.files(), stored);
    EXPECT_THAT(joined(service.takeCallLines()), Not(HasSubstr("Add")));
}

TEST_F(SeedProgram, ARunThatStoppedPartWaySaysWhatItAddedAndTheNextAddsTheRest)
{
    const support::TempFolder folder;
    std::string output;
    Files whole;
    std::string patients;
    {
        // DBKRO_ENDPOINT names this one while it lives.
        const support::LocalService fresh;
        ASSERT_EQ(seed(folder, "C.UTF-8", output), 0) << output;
        whole = fresh.files();
        patients = outlines(client.getPatientsList());
    }
    setenv("DBKRO_ENDPOINT", service.endpoint().c_str(), 1);

    // The first acquisition is added; the patient, read back to add the second to it, is longer than that.
    EXPECT_EQ(seed(folder, "C.UTF-8", output, "DBKRO_MAX_RESPONSE=1000"), 1);
    EXPECT_THAT(output, testing::AllOf(
                            HasSubstr("DBKRO_MAX_RESPONSE ; avec son en-tête HTTP, elle en annonce "),
                            HasSubstr("\nsulvar-seed: stopped at acquisition 1002, having added "
                                      "acquisition 1001. Run it again once the cause is mended: it adds only "
                                      "what the service lacks.\n")));
    // Seven sessions look for the acquisitions, four add each of 1002 and 1003, and the 17th commits 1004,
    // whose answer is lost: the service holds it, unknown to the client.
    service.inject({"CloseSession", 17, sulvar::FaultRule::LoseAnswer});
    EXPECT_EQ(seed(folder, "C.UTF-8", output), 1);
    EXPECT_THAT(output, HasSubstr("stopped at acquisition 1004, having added acquisitions 1002 and 1003."));

    EXPECT_EQ(seed(folder, "C.UTF-8", output), 0) << output;
    EXPECT_THAT(output, HasSubstr("sulvar-seed: the service held acquisitions 1001, 1002, 1003 and 1004 "
                                  "already; added acquisitions 1005, 1006 and 1007.\n"));
    EXPECT_EQ(service.files(), whole);
    EXPECT_EQ(outlines(client.getPatientsList()), patients);
}

TEST_F(SeedProgram, PrintsTheClientsTextsInTheTerminalsEncoding)
{
    setenv("DBKRO_ENDPOINT", "http://127.0.0.1:1/", 1);
    const support::TempFolder folder;
    const struct {
        const char* locale;
        const char* line;
    } cases[] = {
        {"C.UTF-8", "Adresse du service essayée : http://127.0.0.1:1/"},
        {"C", "Adresse du service essay?e : http://127.0.0.1:1/"},
    };
    for (const auto& row : cases) {
        std::string output;
        EXPECT_EQ(seed(folder, row.locale, output), 1);
        EXPECT_THAT(output, HasSubstr(row.line)) << output;
        EXPECT_THAT(output, Not(HasSubstr("stopped at"))) << "it had not begun to add";
    }
}

} // namespace
