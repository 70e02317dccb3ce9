// Searches the service at DBKRO_ENDPOINT by name, downloads the first acquisition that it finds, and
// prints the path of its volume, alone on standard output, for the next command to take.
#include <dbkro/dbkro.hpp>
#include <kro/OwnedList.hpp>
#include <kro/terminalText.hpp>

#include <clocale>
#include <iostream>

int main(int argc, char** argv)
try {
    std::setlocale(LC_CTYPE, ""); // The terminal's encoding, in which terminalText prints the client's texts.
    if (argc != 3)
        throw std::invalid_argument("usage: fetch <beginning of a name> <folder>");
    const std::string name = argv[1];
    const std::string folder = argv[2];
    // The client reports its steps on standard output: they go where the errors go.
    std::ostream path(std::cout.rdbuf());
    std::cout.rdbuf(std::cerr.rdbuf());

    dbkro::dbkro client;
    std::vector<std::string> query = {"Name", "like", name + '%'};
    const kro::OwnedList<kro::CPatient> found(client.getPatientsList(&query));

    for (const kro::CPatient* candidate : *found) {
        for (const kro::CStudy* study : candidate->studies) {
            for (const kro::CAcquisition* listed : study->acquisitions) {
                const std::unique_ptr<kro::CPatient> patient(client.getAcquisition(listed->laboID, folder));
                if (!patient)
                    continue; // Deleted since the search.
                path << folder << '/' << listed->image->path << '\n';
                return 0;
            }
        }
    }
    throw std::runtime_error("no acquisition of a patient named " + name);
} catch (const std::exception& error) {
    std::cerr << kro::terminalText(error.what()) << '\n';
    return 1;
}
