/*
 * Turns a command line into one call on a host. The words after the program name are matched
 * against a table of commands by name and count, and the matching function receives the words
 * after its own name, so it can index them without checking. Each command makes its paths
 * absolute, creates its own host and lets failures escape as exceptions, which become a message
 * and an exit status in one place.
 */
#include <krohost/Host.hpp>
#include <krohost/describe.hpp>
#include <krohost/importPatient.hpp>
#include <krohost/readPixels.hpp>
#include <qxData/Acquisition.hpp>
#include <qxData/Study.hpp>
#include <terminal/Streams.hpp>

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <iostream>

namespace {

namespace fs = boost::filesystem;
using Arguments = std::vector<std::string>;

constexpr const char* usage = R"(Usage: krohost <command>

A minimal host: loads the ioKro bundle and drives its services. It needs a display;
without one, run it under xvfb-run.

Commands:
  read <folder>            Read a patient folder and print what it holds.
  copy <folder> <target>   Read a patient folder and save the patient into another.
  write <target> <name> <first name> [<image.inr.gz>]
                           Save a new patient with one acquisition of that image.
  select <downloads> <target>
                           Open the selection dialog on the service at DBKRO_ENDPOINT, load
                           the chosen acquisition below <downloads>, save its patient into
                           <target> and read that folder back.
  autoselect <downloads> <target> <criterion> <text> <screenshot.png>
                           The same unattended: search by that criterion ("Name", say) and
                           choose the first acquisition found.
  --help                   Print this text.

Exit status: 0 on success, 1 on failure, 2 for a wrong command line.
)";

// Expects the words of the write command: the target at 0, the names at 1 and 2 and perhaps an
// image file at 3. Without that file the acquisition is still added, but has no image set.
boost::shared_ptr<data::Patient> newPatient(const Arguments& arguments)
{
    const auto acquisition = boost::make_shared<data::Acquisition>();
    if (arguments.size() > 3) {
        acquisition->setImage(boost::make_shared<data::Image>());
        krohost::readPixels(acquisition->getImage(), arguments[3]);
    }
    const auto study = boost::make_shared<data::Study>();
    study->addAcquisition(acquisition);
    auto patient = boost::make_shared<data::Patient>();
    patient->setCRefName(arguments[1]);
    patient->setCRefFirstname(arguments[2]);
    patient->addStudy(study);
    return patient;
}

void save(const krohost::Host& host, const boost::shared_ptr<data::Patient>& patient, const fs::path& target)
{
    host.writeFolder(patient, target);
    std::cout << "Saved into " << target.string() << '\n';
}

void readCommand(const Arguments& arguments)
{
    // Relative paths are resolved here against the current directory, so a later change of
    // directory cannot give them another meaning.
    const fs::path folder = fs::absolute(arguments[0]);
    const krohost::Host host;
    krohost::describe(std::cout, *host.readFolder(folder));
}

void copyCommand(const Arguments& arguments)
{
    const fs::path folder = fs::absolute(arguments[0]);
    const fs::path target = fs::absolute(arguments[1]);
    const krohost::Host host;
    save(host, host.readFolder(folder), target);
}

void writeCommand(const Arguments& arguments)
{
    const fs::path target = fs::absolute(arguments[0]);
    // The patient is built before the host, so an unreadable image ends the command before any
    // service is loaded or the target is touched.
    const auto patient = newPatient(arguments);
    const krohost::Host host;
    save(host, patient, target);
}

void selectCommand(const Arguments& arguments)
{
    const fs::path downloads = fs::absolute(arguments[0]);
    const fs::path target = fs::absolute(arguments[1]);
    const krohost::Host host;
    // A null result means that the user left the dialog without a choice. That is a normal end,
    // with exit status 0.
    if (const auto patient = host.selectPatient(downloads))
        krohost::importPatient(host, *patient, downloads, target);
    else
        std::cout << "Cancelled: nothing was loaded.\n";
}

void autoselectCommand(const Arguments& arguments)
{
    using Driver = krohost::SelectorDriver;
    const fs::path downloads = fs::absolute(arguments[0]);
    const fs::path target = fs::absolute(arguments[1]);
    const fs::path screenshot = fs::absolute(arguments[4]);
    const krohost::Host host;
    // The steps depend on each other: the search needs its criterion and text, the selection needs
    // the results, and the screenshot has to be taken while the dialog is still open, before OK.
    // The captures by reference stay valid because the lambda is passed straight to this call.
    const auto patient = host.selectPatient(downloads, [&](Driver& driver) {
        driver.choose(Driver::FirstChoice, wxString::FromUTF8(arguments[2]));
        driver.type(Driver::FirstText, wxString::FromUTF8(arguments[3]));
        driver.click(Driver::Search);
        driver.select({0, 0, 0});
        driver.saveScreenshot(screenshot.string());
        driver.click(Driver::Ok);
    });
    // Nobody can cancel an unattended run, so a null result is a failure here, unlike in
    // selectCommand.
    if (!patient)
        throw std::runtime_error("The service no longer has the chosen acquisition.");
    krohost::importPatient(host, *patient, downloads, target);
    std::cout << "The dialog as it was before OK: " << screenshot.string() << '\n';
}

// One row of the command table. The argument counts leave out the command's own name, and both
// bounds are inclusive.
struct Command {
    std::string_view name;
    std::size_t minArguments;
    std::size_t maxArguments;
    void (*run)(const Arguments&);
};

constexpr Command commands[] = {
    {"read", 1, 1, readCommand},
    {"copy", 2, 2, copyCommand},
    {"write", 3, 4, writeCommand},
    {"select", 2, 2, selectCommand},
    {"autoselect", 5, 5, autoselectCommand},
};

// The function try block also covers building the word list, so a std::exception from any command
// ends as one line on the error stream and status 1.
int run(int argc, char** argv)
try {
    const Arguments words(argv + 1, argv + argc);
    // The option wins wherever it stands, even after a complete command, which is then not run.
    if (std::find(words.begin(), words.end(), "--help") != words.end()) {
        std::cout << usage;
        return 0;
    }
    for (const Command& command : commands) {
        // The words include the command's name, hence the shifted bounds: write takes 3 to 4
        // arguments, so 4 or 5 words pass. The count is tested first, which keeps words[0] from
        // being read in an empty list.
        if (words.size() > command.minArguments && words.size() <= command.maxArguments + 1 &&
            words[0] == command.name) {
            command.run({words.begin() + 1, words.end()});
            return 0;
        }
    }
    std::cerr << usage;
    return 2;
} catch (const std::exception& error) {
    std::cerr << "krohost: " << error.what() << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Lives until run has returned, so it also spans the error message written there.
    const terminal::Streams streams;
    return run(argc, argv);
}
