#include "ClientFixture.hpp"

#include <sys/wait.h>

#include <cstdlib>

namespace {

using testing::HasSubstr;
using testing::Not;
using SeedProgram = ClientFixture;

/// Its exit status; what it printed, both streams together, is in `output`.
int seed(const support::TempFolder& folder, const std::string& locale, std::string& output)
{
    const std::string command = "LC_ALL=" + locale + " '" SULVAR_SEED "' '" + folder / "images" + "' >'" +
                                folder / "output" + "' 2>&1";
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
    EXPECT_THAT(output,
                HasSubstr("sulvar-seed: the service already holds the made-up patients (acquisition 1001"));
    EXPECT_THAT(output,
                HasSubstr("a --database file that does not exist yet, or stop it and delete its database"));
    EXPECT_EQ(service.files(), stored);
    EXPECT_THAT(joined(service.takeCallLines()), Not(HasSubstr("Add")));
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
    }
}

} // namespace
