/*
 * Loads the plugin library into the test process and checks which service factories it registers
 * and when, then runs the krohost program through the shell and checks its exit status and printed
 * text. The registry of factories is shared by the whole process, so the first test needs it to be
 * empty before it loads the bundle. The krohost tests run in a temporary folder of their own,
 * where each run overwrites the captured output of the one before.
 */
#include <io/IReader.hpp>
#include <io/IWriter.hpp>
#include <qxRuntime/Bundle.hpp>
#include <qxTools/ClassFactoryRegistry.hpp>
#include <ravIO/ImageWriter.hpp>
#include <support/TempFolder.hpp>
#include <support/hostPatients.hpp>

#include <gmock/gmock.h>

#include <sstream>

namespace {

using qxServices::IService;
using qxTools::ClassFactoryRegistry;
using testing::HasSubstr;
using PairKey = std::pair<std::string, std::string>;

/// "key -> info text" for each factory from `first` on, the service being created by that key.
std::vector<std::string> registrations(std::size_t first = 0)
{
    std::vector<std::string> lines;
    const auto factories = ClassFactoryRegistry::getFactories();
    for (std::size_t index = first; index < factories.size(); ++index) {
        std::ostringstream line;
        // A factory is keyed either by a pair of names or by a single string. The pointer cast
        // gives null for the second kind, which leads to the else branch.
        if (const auto* byPair =
                dynamic_cast<qxTools::KeyedFactory<IService, PairKey>*>(factories[index].get())) {
            line << byPair->key().first << ", " << byPair->key().second << " -> ";
            ClassFactoryRegistry::create<IService>(byPair->key())->info(line);
        } else {
            // The cast to a reference throws std::bad_cast for a factory of neither kind, so an
            // unexpected one fails the test instead of being left out.
            const auto& key =
                dynamic_cast<qxTools::KeyedFactory<IService, std::string>&>(*factories[index]).key();
            line << key << " -> ";
            ClassFactoryRegistry::create<IService>(key)->info(line);
        }
        lines.push_back(line.str());
    }
    return lines;
}

TEST(Bundle, RegistersAtLoadAndAgainOnTheFirstStart)
{
    const std::vector<std::string> six = {
        "io::IReader, data::PatientDB -> KroPatientDBReaderService::info",
        "ioKro::KroPatientDBReaderService -> KroPatientDBReaderService::info",
        "io::IReader, data::Patient -> KroPatientReaderService::info",
        "ioKro::KroPatientReaderService -> KroPatientReaderService::info",
        "io::IWriter, data::Patient -> KroPatientWriterService::info",
        "ioKro::KroPatientWriterService -> KroPatientWriterService::info",
    };
    ASSERT_THAT(registrations(), testing::IsEmpty());
    const auto bundle =
        runtime::Bundle::load(runtime::Bundle::installationFolder() / "Bundles/ioKro_0-1/libioKro.so");
    const auto plugin = bundle->createPlugin("ioKro::Plugin");
    EXPECT_EQ(plugin->getBundle(), bundle);
    EXPECT_EQ(registrations(), six);

    plugin->start();
    // Skips the six factories registered at load, leaving those that the first start added.
    EXPECT_EQ(registrations(6), six);

    plugin->stop();
    plugin->start();
    bundle->createPlugin("ioKro::Plugin")->start();
    // Six from the load and six from the first start make 12; neither the restart nor a second
    // plugin object adds more.
    EXPECT_EQ(registrations().size(), 12U);
}

struct Krohost : testing::Test {
    /// The exit status; both outputs go to `output`.
    int run(const std::string& arguments, const std::string& environment = "")
    {
        // run("read absent", "DISPLAY=") becomes: cd '<folder>' && DISPLAY= '<krohost>' read
        // absent >output 2>&1. The setting holds for that one command. The arguments are not
        // quoted, so the shell splits and expands them, and a caller has to quote what belongs
        // together.
        const std::string command = "cd '" + folder.path().string() + "' && " + environment +
                                    " '" KROHOST "' " + arguments + " >output 2>&1";
        const int status = std::system(command.c_str());
        output = folder.read("output");
        // system() returns a wait status, from which the macro takes the exit code.
        return WEXITSTATUS(status);
    }

    support::TempFolder folder;
    std::string output;
};

TEST_F(Krohost, WritesCopiesAndReadsAFolder)
{
    support::imageIO<ravIO::ImageWriter>(support::noiseImage(), folder / "scan.inr.gz").write();
    ASSERT_EQ(run("write first Lefèvre Zoé scan.inr.gz"), 0) << output;
    ASSERT_EQ(run("copy first copié", "LC_ALL=C"), 0) << output;
    ASSERT_EQ(run("read copié"), 0) << output;
    EXPECT_THAT(output, HasSubstr("Patient Lefèvre, Zoé\n"));
    EXPECT_THAT(output, HasSubstr("5 x 4 x 3 signed short pixels"));
    EXPECT_EQ(folder.read("copié/0/0/patientImage.inr.gz"), folder.read("scan.inr.gz"));
    EXPECT_THAT(folder.read("copié/kro-format.txt"), HasSubstr("patient.xml"));
}

TEST_F(Krohost, PrintsALatin1NameInTheTerminalsEncoding)
{
    // The shell's printf turns octal 351 into the byte E9, the Latin-1 é, so the program gets a
    // name that is not valid UTF-8. Reading it back prints é in a UTF-8 terminal and ? where only
    // ASCII can be shown.
    ASSERT_EQ(run("write latin1 \"$(printf 'L\\351a')\" Zo"), 0) << output;
    const std::pair<const char*, const char*> cases[] = {
        {"LC_ALL=C.UTF-8", "Patient Léa, Zo\n"},
        {"LC_ALL=C", "Patient L?a, Zo\n"},
    };
    for (const auto& [environment, line] : cases) {
        ASSERT_EQ(run("read latin1", environment), 0) << output;
        EXPECT_THAT(output, HasSubstr(line)) << environment;
    }
}

TEST_F(Krohost, ExplainsItselfAndItsFailures)
{
    // Help has to work with no display set, while the last case shows that reading does not.
    EXPECT_EQ(run("--help", "DISPLAY="), 0);
    EXPECT_THAT(output, HasSubstr("Usage: krohost"));
    // Wrong usage exits with 2, a failed operation with 1.
    EXPECT_EQ(run("copy one"), 2);
    EXPECT_EQ(run("read absent"), 1);
    EXPECT_THAT(output, HasSubstr("krohost: Warning during loading : Cannot read"));
    EXPECT_EQ(run("read absent", "DISPLAY="), 1);
    EXPECT_THAT(output, HasSubstr("need a display"));
}

} // namespace
