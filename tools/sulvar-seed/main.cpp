/*
 * Seeds a service with a fixed set of made-up CT acquisitions and reports the outcome in its exit
 * status. run first asks which LaboIDs the service holds, then walks the exams table. For each one
 * lacking, perform builds a patient with a single study and acquisition, seed::scanPhantom writes
 * the images to disk, and the client sends them. The lists held and added, and the number in
 * adding, carry the progress into the closing message or the error report.
 */
#include <dbkro/dbkro.hpp>
#include <kro/adopt.hpp>
#include <sulvar-seed/phantom.hpp>
#include <terminal/Streams.hpp>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* usage = R"(Usage: sulvar-seed <folder>

Adds a few made-up patients to the service at DBKRO_ENDPOINT: each of their acquisitions
that the service lacks, so that a run that stopped part-way is completed by the next. A
service that has them all is left as it is, with exit status 1. Their images are
generated below <folder> and uploaded from there.
)";

// The texts are UTF-8, the form in which the selection dialog searches for them.

struct Person {
    const char* name;
    const char* firstname;
    const char* idDicom;
    const char* birthdate;
    bool isMale;
};
constexpr Person helene = {"Lefèvre", "Hélène", "DEMO-1958-000417", "19580312", false};
constexpr Person joerg = {"Müller", "Jörg", "DEMO-1971-002093", "19711130", true};
constexpr Person ines = {"Nuñez", "Inés", "DEMO-1984-000856", "19840607", false};
constexpr Person francois = {"Noël", "François", "DEMO-1949-001275", "19491225", true};

struct Exam {
    const Person& person;
    const char* hospital;
    const char* zone;
    int study;
    unsigned int index;
    const char* date;
    const char* time;
    unsigned int width;
};
constexpr const char* hospital = "Hôpital des Érables";
constexpr const char* clinic = "Clinique du Pré-Fleuri";
// A row's place fixes its LaboID: the first is 1001, the seventh 1007. Reordering or inserting
// rows would tie numbers that a service already holds to other exams, so new rows belong at the
// end.
constexpr Exam exams[] = {
    {helene, hospital, "Abdomen", 0, 0, "20240115", "093000", 256},
    {helene, hospital, "Abdomen", 0, 1, "20240115", "094500", 128},
    {helene, hospital, "Région hépatique", 1, 0, "20240722", "141000", 128},
    {joerg, hospital, "Abdomen", 0, 0, "20231004", "081500", 96},
    {joerg, clinic, "Abdomen", 1, 0, "20240318", "110500", 96},
    {ines, clinic, "Région hépatique", 0, 0, "20240529", "160000", 128},
    {francois, hospital, "Abdomen", 0, 0, "20221109", "102000", 96},
};

/// The exam's patient, with that study and acquisition alone.
std::unique_ptr<kro::CPatient> perform(const Exam& exam, unsigned int laboID, const std::string& root)
{
    const Person& person = exam.person;
    auto patient = std::make_unique<kro::CPatient>(person.name, person.firstname, person.idDicom,
                                                   person.birthdate, person.isMale, exam.hospital);
    const std::string studyNumber = std::to_string(exam.study);
    const std::string index = std::to_string(exam.index);
    auto* study = kro::adopt(patient->studies, new kro::CStudy(exam.hospital, "CT", exam.zone, patient.get(),
                                                               "RIS-" + std::to_string(laboID)));
    // The year of birth keeps the studies of different persons apart: birthdate 19580312 with
    // study 1 gives 2.25.1958.1, so another person needs another year. The uid is set before the
    // acquisition is made, which takes it as its prefix.
    study->uid = "2.25." + std::string(person.birthdate, 4) + '.' + studyNumber;

    auto* acquisition =
        kro::adopt(study->acquisitions,
                   new kro::CAcquisition(exam.index, exam.date, study, "AXIAL", study->uid + '.' + index));
    acquisition->laboID = laboID;
    acquisition->time = exam.time;
    acquisition->imageFormat = "INR";
    // The path is relative to root, for example 0/1/image.inr.gz. It has to be set before
    // scanPhantom, which writes there and derives the mask folders from it.
    acquisition->image->path = studyNumber + '/' + index + "/image.inr.gz";
    seed::scanPhantom(*acquisition, exam.width, root);
    return patient;
}

/// "acquisition 1001", "acquisitions 1001 and 1002", "acquisitions 1001, 1002 and 1003".
std::string acquisitions(const std::vector<unsigned int>& laboIDs)
{
    std::string text = laboIDs.size() == 1 ? "acquisition " : "acquisitions ";
    // The first place is tested before the last, so a single number gets no " and ". Callers make
    // sure the list is not empty.
    for (std::size_t i = 0; i < laboIDs.size(); ++i)
        text += (i == 0 ? "" : i + 1 == laboIDs.size() ? " and " : ", ") + std::to_string(laboIDs[i]);
    return text;
}

int run(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '-') {
        const bool isAsked = argc == 2 && argv[1] == std::string("--help");
        (isAsked ? std::cout : std::cerr) << usage;
        return isAsked ? 0 : 2;
    }
    constexpr unsigned int firstLaboID = 1001;
    constexpr unsigned int lastLaboID = firstLaboID + std::size(exams) - 1;
    std::vector<unsigned int> held;
    std::vector<unsigned int> added;
    // LaboIDs start at 1001, so 0 tells the handler below that the failure came before any adding
    // began.
    unsigned int adding = 0;
    try {
        dbkro::dbkro client;
        // All are looked for before any is added, so that a run that stopped part-way, even after the service
        // stored an acquisition whose answer was lost, is completed by the next one.
        for (unsigned int laboID = firstLaboID; laboID <= lastLaboID; ++laboID)
            if (client.LaboIDExiste(laboID))
                held.push_back(laboID);
        if (held.size() == std::size(exams)) {
            std::cerr
                << "sulvar-seed: the service already holds the made-up patients (acquisitions " << firstLaboID
                << " to " << lastLaboID
                << "). Seed a new database: run sulvar-local with a --database file that does not exist "
                   "yet, or stop it and delete its database file.\n";
            return 1;
        }
        for (std::size_t index = 0; index < std::size(exams); ++index) {
            adding = firstLaboID + static_cast<unsigned int>(index);
            if (std::find(held.begin(), held.end(), adding) != held.end())
                continue;
            // The parentheses make '/' join a std::string first; argv[1] + '/' would move the
            // pointer instead.
            const std::string root = argv[1] + ('/' + std::to_string(adding));
            const auto patient = perform(exams[index], adding, root);
            // Asked anew for each exam, because an earlier turn may have added the person: on an
            // empty service the first row goes through addPatient and the next two, of the same
            // person, through addAcquisition.
            if (client.patientExiste(patient.get()))
                client.addAcquisition(patient.get(), root);
            else
                client.addPatient(patient.get(), root);
            // Recorded only once the call has returned, so the error report never counts the
            // acquisition it stopped at.
            added.push_back(adding);
        }
    } catch (const std::exception& error) {
        std::cerr << "sulvar-seed: " << error.what() << '\n';
        if (adding == 0)
            return 1;
        std::cerr << "sulvar-seed: stopped at acquisition " << adding << ", having added "
                  << (added.empty() ? std::string("none") : acquisitions(added))
                  << ". Run it again once the cause is mended: it adds only what the service lacks.\n";
        return 1;
    }
    // Not all were held, or run would have returned above, so added has at least one entry here.
    if (!held.empty())
        std::cout << "sulvar-seed: the service held " << acquisitions(held) << " already; added "
                  << acquisitions(added) << ".\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const terminal::Streams streams;
    return run(argc, argv);
}
