/*
 * Gives the client's tests their data, their surroundings and their way of comparing. The builders
 * grow a tree of patient, studies, acquisitions and reconstructions in which the parent's list
 * adopts the new child, and outline() and its neighbours flatten such trees into short text. Site
 * joins a client to a local service and temporary folders, and checks on destruction what a test
 * left behind. observe() turns a call into its exception message and its two output streams.
 */
#pragma once

#include <dbkro/dbkro.hpp>
#include <kro/DictionaryOrgan.hpp>
#include <kro/OwnedList.hpp>
#include <kro/adopt.hpp>
#include <support/LocalService.hpp>

#include <gmock/gmock.h>

#include <functional>
#include <utility>

using Texts = std::vector<std::string>;
using Files = std::map<std::string, std::string>;
using Patient = std::unique_ptr<kro::CPatient>;

// These texts are compared as they stand, so the spaces before the line end count.
inline const std::string sessionOpened = "Getting Session .......Succeeded \n";
inline const std::string sessionClosed = "Close Session .......Succeeded \n";
inline const std::string openFailed = "dbkro openSession : erreur d'ouverture de session. Cause : ";
inline const std::string closeFailed = "dbkro closeSession : erreur de fermeture de session. Cause : ";

/// The client's messages are Latin-1; this lets a test spell them as they read.
inline std::string latin1(std::string_view utf8)
{
    std::string bytes;
    // Octal 303 is the UTF-8 lead byte C3 of the letters U+00C0 to U+00FF. For "é", C3 A9, the
    // lead is dropped and A9 + 40 gives E9, its Latin-1 byte. Other bytes are copied unchanged, so
    // the text must hold only ASCII and those letters, and must not end on the lead byte.
    for (std::size_t i = 0; i < utf8.size(); ++i)
        bytes += utf8[i] == '\303' ? static_cast<char>(utf8[++i] + 0x40) : utf8[i];
    return bytes;
}

// What one call let its caller see; a call that succeeds quietly leaves all three empty.
struct Outcome {
    std::string message; ///< Of the dbkroException; empty when there was none.
    std::string out;
    std::string err;
};

inline Outcome observe(const std::function<void()>& action)
{
    Outcome outcome;
    // A foreign exception waits here until both captures have ended. If it left at once, the
    // streams would stay captured and the next capture in the process would abort.
    std::exception_ptr other;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        action();
    } catch (const dbkro::dbkroException& error) {
        outcome.message = error.what();
    } catch (...) {
        other = std::current_exception();
    }
    outcome.err = testing::internal::GetCapturedStderr();
    outcome.out = testing::internal::GetCapturedStdout();
    if (other)
        std::rethrow_exception(other);
    return outcome;
}

/// Its one file is "<laboID>/image".
inline kro::CAcquisition* addAcquisitionTo(kro::CStudy* study, unsigned int laboID,
                                           const char* date = "20240115")
{
    // Acquisition 7 gets "7/image", so distinct numbers keep the files of a patient apart.
    const std::string path = std::to_string(laboID) + "/image";
    return kro::adopt(study->acquisitions, new kro::CAcquisition(date, 0, "type", "format", path, true, true,
                                                                 1, 1, 1, 1, laboID, study));
}

inline kro::CStudy* addStudyTo(kro::CPatient& patient, const char* hospital, const char* modality = "CT",
                               const char* zone = "abdomen")
{
    return kro::adopt(patient.studies, new kro::CStudy(hospital, modality, zone, &patient, "ris"));
}

inline kro::CReconstruction* addReconstructionTo(kro::CAcquisition* acquisition, const std::string& organ,
                                                 const std::string& meshPath, const std::string& imagePath)
{
    auto* added =
        kro::adopt(acquisition->reconstructions,
                   new kro::CReconstruction(true, 1, 0.5, 0, 1, "format", organ, acquisition, meshPath));
    // The organ goes into the constructor and again into this field, while the image's path is set
    // only here, after construction.
    added->structureType = organ;
    added->image->path = imagePath;
    return added;
}

/// Jean `name`, born 19700131, with one study at "North" if there are acquisitions to put in it.
inline Patient makePatient(const std::string& name, std::initializer_list<unsigned int> laboIDs = {})
{
    auto patient = std::make_unique<kro::CPatient>(name, "Jean", "dicom-" + name, "19700131", true, "base");
    // The first number creates the study and the later ones find it at index 0. Without numbers
    // the loop does not run, and the patient has no study.
    for (const unsigned int laboID : laboIDs)
        addAcquisitionTo(patient->studies.empty() ? addStudyTo(*patient, "North") : patient->studies[0],
                         laboID);
    return patient;
}

inline kro::CAcquisition* firstAcquisition(const Patient& patient)
{
    // Throws std::out_of_range when the patient has no study or the first study has no
    // acquisition.
    return patient->studies.at(0)->acquisitions.at(0);
}

/// "Dupont North:7,8 South:9"
inline std::string outline(const kro::CPatient& patient)
{
    std::string text = patient.name;
    for (const kro::CStudy* study : patient.studies) {
        // The colon also serves as a mark: while it is the last character no acquisition has been
        // written, so 7 follows it directly and 8 gets a comma. A study without acquisitions ends
        // in its colon.
        text += ' ' + study->hospital + ':';
        for (const kro::CAcquisition* acquisition : study->acquisitions)
            text += (text.back() == ':' ? "" : ",") + std::to_string(acquisition->laboID);
    }
    return text;
}

inline std::string outlines(std::vector<kro::CPatient*>* patients)
{
    std::string text;
    // Takes over the list, so the caller must not use the pointer afterwards.
    const kro::OwnedList<kro::CPatient> owner(patients);
    for (const kro::CPatient* patient : *patients)
        text += (text.empty() ? "" : "; ") + outline(*patient);
    return text;
}

inline std::string joined(const Texts& texts)
{
    std::string text;
    for (const std::string& item : texts)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

/// A client, its service and two local folders. It ends with no session open and no half-written file.
struct Site {
    explicit Site(std::chrono::milliseconds patience = std::chrono::hours(1)) : service(patience)
    {
        // The list is a static member shared by the whole process, so entries from an earlier test
        // would otherwise show up in this one.
        organs.clear();
    }

    ~Site()
    {
        // The members are still alive in this body, so a session must have been closed by then;
        // one closed only by the client's destructor would be counted as open.
        EXPECT_EQ(service.openSessions(), 0u);
        for (const auto& file : target.files())
            EXPECT_THAT(file.first, testing::Not(testing::EndsWith(".part")));
    }

    /// Gives each acquisition its main image file in `source`.
    void writeImages(const Patient& patient, const std::string& bytes = "old")
    {
        for (const kro::CStudy* study : patient->studies)
            for (const kro::CAcquisition* acquisition : study->acquisitions)
                source.write(acquisition->image->path, bytes);
    }

    /// Adds the patient and returns it as the service lists it. The calls so far are forgotten.
    Patient store(const Patient& patient)
    {
        // The files must exist before addPatient(), which is given the folder that holds them.
        writeImages(patient);
        client.addPatient(patient.get(), source / "");
        const kro::OwnedList<kro::CPatient> listed(client.getPatientsList());
        // The new patient is taken to be the last one listed. Its place is filled with null so
        // that the list does not release what is returned.
        Patient stored(std::exchange(listed->back(), nullptr));
        // Drops the record of adding and listing, so that a test sees only the calls it makes
        // itself.
        service.takeCalls();
        return stored;
    }

    // Declared before the client, hence built before it and destroyed after it.
    support::LocalService service;
    support::TempFolder source;
    support::TempFolder target;
    dbkro::dbkro client;
    std::vector<kro::DictionaryOrgan>& organs = kro::DictionaryOrgan::m_vectAllOrgans;
};

// Each test gets a Site of its own, whose closing checks count toward that test. A test that needs
// no fixture, or a second client, can create a Site directly.
class ClientFixture : public testing::Test, protected Site {};
