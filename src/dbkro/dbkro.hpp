#pragma once

#include <dbkro/Hopital.hpp>
#include <dbkro/dbkroException.hpp>
#include <dbkro/soap/Messages.hpp>
#include <kro/CPatient.hpp>

#include <string>
#include <vector>

namespace dbkro {

/// The client of the patient-database service, which it finds at DBKRO_ENDPOINT or at the built-in address.
///
/// Each operation blocks, without time-out, and writes its progress on standard output. It opens and
/// closes its own sessions; a write is committed only when all of it has succeeded. Failures are thrown as
/// dbkroException, except those of the local file system during a download, which pass unchanged; the
/// session is closed either way and the client stays usable.
///
/// Returned vectors and objects are new, belong to the caller (see kro::OwnedList) and outlive the client.
/// Every patient read appends its organs to kro::DictionaryOrgan::m_vectAllOrgans. `root` is the local folder
/// below which a patient's files lie (see ManageFiles). One client serves one thread at a time.
class dbkro {
public:
    dbkro();
    dbkro(const dbkro&) = delete;
    dbkro& operator=(const dbkro&) = delete;
    ~dbkro();

    // Reading

    std::vector<kro::CPatient*>* getPatientsList();
    /// `criteria` is read three at a time: database field, operator, value.
    std::vector<kro::CPatient*>* getPatientsList(std::vector<std::string>* criteria);
    std::vector<kro::CPatient*>* getPatientsOnlyList();
    /// The results name the argument as their parent but are not appended to it.
    std::vector<kro::CStudy*>* getStudiesOnlyList(kro::CPatient* patient);
    std::vector<kro::CAcquisition*>* getAcquisitionsOnlyList(kro::CStudy* study);
    std::vector<Hopital*>* getAllHospitals();

    /// By name, first name and birth date.
    bool patientExiste(kro::CPatient* patient);
    bool LaboIDExiste(unsigned int laboID);

    /// The stored patient with all its files downloaded, or null when the service has none.
    kro::CPatient* getPatient(std::string name, std::string firstname, std::string birthdate,
                              std::string root);
    /// The stored patient of that acquisition with the acquisition's files downloaded, or null.
    kro::CPatient* getAcquisition(unsigned int laboID, std::string root);

    /// The first acquisition of the tree with that identifier, or null. Asks nothing of the service.
    kro::CAcquisition* findAcquisitionInPatient(kro::CPatient* patient, unsigned int laboID);

    // Writing. The model and the local files are only read.

    /// Every acquisition needs a laboratory identifier.
    void addPatient(kro::CPatient* patient, std::string root);
    /// `patient` holds one study with one acquisition. It is added whole when the service does not have it.
    void addAcquisition(kro::CPatient* patient, std::string root);
    /// Replaces the stored patient by this tree, which came from the database. A tree without a first study
    /// or acquisition gives std::out_of_range.
    void updatePatient(kro::CPatient* patient, std::string root);
    /// The same for the first acquisition of the first study alone.
    void updateAcquisition(kro::CPatient* patient, std::string root);
    void deleteAcquisition(kro::CAcquisition* acquisition);
    /// By name, first name and birth date.
    void deletePatient(kro::CPatient* patient);

    // Sessions

    /// The identifier of the new session.
    std::string openSession(bool bCreateTransaction);
    /// True commits the session's transaction, false undoes it.
    void closeSession(bool bTransactionOK);
    /// Those of every client. Returns what the service answers.
    std::vector<std::string> closeAllSessions();

    /// The cause of the last call's failure, or an empty text when it succeeded. Here and on standard error
    /// the session's identifier, should the fault echo it, is masked.
    std::string get_soap_error();
    /// Prints the last call's fault on standard error and returns an empty text.
    std::string getLastError();

    // The steps that the operations are made of. Those that call the service need an open session.

    /// In chunks of the session's size. An empty file sends nothing; one of 2 GiB or more is refused.
    void upload(std::string relativePath, std::string localPath, unsigned int laboID);
    /// Replaces the local file only once the new one is complete. Creates the folders above it; a failure
    /// removes those of them that are still empty.
    void download(std::string relativePath, std::string localPath, unsigned int laboID);

    /// Returns the call's status. On success `*patient` is the record, or null; it lives as long as the
    /// client.
    int CallWSGetPatientFromDB(std::string name, std::string firstname, std::string birthdate,
                               ns1__WSPatient** patient);
    void updateDBPatient(ns1__WSPatient* patient);
    void updateDBAcquisition(ns1__WSPatient* patient, bool bDeleteAcqs, unsigned int laboID);
    void deleteAcqDataFiles(unsigned int laboID, std::string hospital);
    /// True when the received record has a study of the same hospital, zone and modality. Otherwise a record
    /// of `study` is appended, which freeAdditions frees.
    bool findStudyInRetrievedPatient(ns1__WSPatient* patient, kro::CStudy* study, ns1__WSStudy** found);

private:
    class Session;

    ns1__WSPatient* readStoredPatient(const kro::CPatient& patient, const char* successLine,
                                      const char* failurePrefix);
    void updateDB(ns1__WSPatient* patient, bool bDeleteAcqs, std::vector<unsigned int> laboIDs);

    std::string m_sessionId; ///< Of the session opened last. Never written to any output.
    int m_transferSize = 0;
    soap m_soap;
};

} // namespace dbkro
