/*
 * Sends patients and acquisitions to the database over SOAP, and has ManageFiles upload their
 * files. A whole patient is converted and sent as one record. To add, update or delete one
 * acquisition, the stored patient is read first, altered in memory and sent back whole through
 * updateDB, with the LaboIDs concerned. The record goes before the files, and a transaction
 * session is closed with true only once the steps before it have succeeded. Refusals and SOAP
 * failures reach the caller as dbkroException.
 */
#include <dbkro/ManageFiles.hpp>
#include <dbkro/dbkro.hpp>
#include <dbkro/detail/Session.hpp>
#include <dbkro/wrappers/AcquisitionWrapper.hpp>
#include <dbkro/wrappers/DictionaryWrapper.hpp>
#include <dbkro/wrappers/PatientWrapper.hpp>
#include <dbkro/wrappers/StudyWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <dbkro/wrappers/detail/receivedPipeline.hpp>
#include <dbkro/wrappers/freeAdditions.hpp>
#include <kro/adopt.hpp>

#include <algorithm>
#include <memory>
#include <optional>

namespace dbkro {
namespace {

using detail::created;
using detail::items;
using detail::present;
using detail::text;

/// Frees, when it goes, what an operation has added to a received record.
using Additions = std::unique_ptr<ns1__WSPatient, decltype(&freeAdditions)>;

// Looks in the first study only: when that one has no acquisition, those of a second study are not
// considered.
kro::CAcquisition* firstAcquisition(const kro::CPatient& patient)
{
    return present(present(patient.studies).at(0)->acquisitions).at(0);
}

// Tests from the top down, so a patient whose dbID is 0 is answered before its studies are looked
// at. Only the first study and its first acquisition count: dbIDs of 12, 5 and 0 give false.
bool comesFromDatabase(const kro::CPatient& patient)
{
    return patient.dbID > 0 && present(patient.studies).at(0)->dbID > 0 &&
           firstAcquisition(patient)->dbID > 0;
}

/// Where an acquisition stands in a patient record.
struct Place {
    ns1__WSStudy* study;
    // Points into the list of `study`, so adding to that list or erasing from it ends its
    // validity.
    std::vector<ns1__WSAcquisition*>::iterator entry;
};

// Stops at the first match, in the order of the record. Null entries are passed over, which lets
// `matches` take a reference.
template <class Predicate>
std::optional<Place> findStoredAcquisition(const ns1__WSPatient& patient, Predicate matches)
{
    for (ns1__WSStudy* study : items(patient.Studies)) {
        if (!study->Acquisitions)
            continue;
        // Has to be a reference: callers replace or erase through the iterator, which must belong
        // to the record's own list and not to a copy.
        auto& acquisitions = study->Acquisitions->items;
        for (auto entry = acquisitions.begin(); entry != acquisitions.end(); ++entry)
            if (*entry && matches(**entry))
                return Place{study, entry};
    }
    return std::nullopt;
}

// Lets addAcquisition avoid a second entry with the same LaboID in one study.
bool holdsAcquisition(const ns1__WSStudy& study, unsigned int laboID)
{
    const auto acquisitions = items(study.Acquisitions);
    return std::any_of(acquisitions.begin(), acquisitions.end(),
                       [&](const ns1__WSAcquisition* stored) { return stored->LaboID == laboID; });
}

} // namespace

// One LaboID of 0 in the patient is enough to refuse it, before a session is opened.
void dbkro::addPatient(kro::CPatient* patient, std::string root)
{
    if (findAcquisitionInPatient(patient, 0))
        throw dbkroException("addPatient : Au-moins une acquisition dans la patient a son LaboID \340 0. "
                             "Veuillez corriger cela");

    Session session(*this, Session::Transaction);
    session.run("dbkro addPatient : erreur SOAP : ", [&] {
        // The request only borrows the record, which therefore has to live until the call is over.
        const std::unique_ptr<ns1__WSPatient> record(PatientWrapper::getWSPatient(patient));
        _ns1__AddPatientToDB request;
        request.wsPatient = record.get();
        session.call(soap_call___ns2__AddPatientToDB, request, {"Add patient.......Succeeded "});
    });
    // The upload stands outside session.run, so its failure is handled here: the session is closed
    // with false before the caller hears of the error.
    try {
        ManageFiles(this, root, ManageFiles::UPLOAD).manage_all_files(patient);
    } catch (const dbkroException& error) {
        std::cout << "addPatient : Erreur wrapper : " << error.what() << std::endl;
        try {
            session.close(false);
        } catch (const dbkroException& closeError) {
            // The close failed too. A new exception carries both messages, since rethrowing either
            // one would lose the other.
            throw dbkroException(std::string("addPatient : erreur : ") + error.what() + " ; " +
                                 closeError.what());
        }
        // Reached when the close succeeded, and passes on the upload's own exception unchanged.
        throw;
    }
    session.close(true);
}

// Takes a patient with exactly one study and one acquisition, whose LaboID is neither 0 nor
// already in the database. When the patient itself is not stored yet, the work goes to addPatient.
void dbkro::addAcquisition(kro::CPatient* patient, std::string root)
{
    if (findAcquisitionInPatient(patient, 0))
        throw dbkroException("addAcquisition : le LaboID de l'acquisition est \340 0 !");
    const auto studies = present(patient->studies);
    if (studies.size() != 1)
        throw dbkroException("dbkro addAcquisition : ne patient ne peut avoir qu'un seul study");
    if (present(studies[0]->acquisitions).size() != 1)
        throw dbkroException("dbkro addAcquisition : ne patient ne peut avoir qu'une seule acquisition");
    kro::CAcquisition* acquisition = firstAcquisition(*patient);
    if (LaboIDExiste(acquisition->laboID))
        throw dbkroException(
            "dbkro addAcquisitino : cette acquisition existe d\351j\340 dans la base de donn\351es");

    ns1__WSPatient* stored =
        readStoredPatient(*patient, "addAcquisition : Getting Patient.......Succeeded ",
                          "dbkro addAcquisition : erreur SOAP durant r\351cup\351ration du patient : ");
    // Has to come before the session below, because addPatient opens a transaction of its own.
    if (!stored)
        return addPatient(patient, std::move(root));

    // Stands before the first addition, so that a throw further down frees them too, and before
    // the session, so that it is destroyed after it.
    const Additions additions(stored, freeAdditions);
    DictionaryWrapper::updateDictionary(stored);
    Session session(*this, Session::Transaction);
    session.run("addAcquisition : impossible d'ajouter l'acquisition. Cause : ", [&] {
        ns1__WSStudy* study = nullptr;
        // False means that the study was missing and has just been built from studies[0] and put
        // into `stored`; nothing is added to it here. A study that was found receives the
        // acquisition unless it already holds that LaboID.
        if (findStudyInRetrievedPatient(stored, studies[0], &study) &&
            !holdsAcquisition(*study, acquisition->laboID)) {
            auto& acquisitions = created(study->Acquisitions).items;
            kro::adopt(acquisitions, AcquisitionWrapper::getWSAcquisition(acquisition, stored));
        }
        // Sends the list {0} with bDeleteAcqs false. It cannot name the new acquisition, whose
        // LaboID was checked above not to be 0.
        updateDBAcquisition(stored, false, 0);
        // A throw from the update or from the upload leaves close(true) unreached.
        ManageFiles(this, root, ManageFiles::UPLOAD).manage_all_acquisition_files(acquisition);
        session.close(true);
    });
}

void dbkro::updatePatient(kro::CPatient* patient, std::string root)
{
    if (!comesFromDatabase(*patient))
        throw dbkroException(
            "Impossible de mettre \340 jour le patient : celui-ci n'est pas issu de la base de donn\351es. "
            "Veuillez utiliser la fonction d'ajout de patient ou d'acquisition");

    Session session(*this, Session::Transaction);
    session.run("updatePatient : impossible de mettre \340 jour le patient. Cause : ", [&] {
        // The temporary pointer lasts until the end of the full expression, so the record outlives
        // the call and is freed right after it.
        updateDBPatient(std::unique_ptr<ns1__WSPatient>(PatientWrapper::getWSPatient(patient)).get());
        ManageFiles(this, root, ManageFiles::UPLOAD).manage_all_files(patient);
        session.close(true);
    });
}

// Only the first study's first acquisition is updated. More studies or acquisitions are not
// refused, as addAcquisition does, but are left out.
void dbkro::updateAcquisition(kro::CPatient* patient, std::string root)
{
    if (findAcquisitionInPatient(patient, 0))
        throw dbkroException("updateAcquisition : le LaboID de l'acquisition est \340 0 !");
    if (!comesFromDatabase(*patient))
        throw dbkroException(
            "Impossible de mettre \340 jour l'acquisition : celle-ci n'est pas issue de la base de "
            "donn\351es. Veuillez utiliser la fonction d'ajout de patient ou d'acquisition");
    kro::CAcquisition* acquisition = firstAcquisition(*patient);

    ns1__WSPatient* stored = readStoredPatient(*patient, "Getting new Patient.......Succeeded ",
                                               "dbkro updateAcquisition : erreur SOAP : ");
    if (!stored)
        throw dbkroException("dbkro updateAcquisition : Impossible de trouver le patient de cette "
                             "acquisition dans la base de donn\351es.");
    // The lookup goes by name, first name and birthdate, which another record may share. With a
    // dbID of 12, a record whose ObjectID is 15 is refused.
    if (stored->ObjectID != patient->dbID)
        throw dbkroException("dbkro updateAcquisition : le patient trouv\351 dans la base ne correspond pas "
                             "\340 celui fourni !");

    const Additions additions(stored, freeAdditions);
    DictionaryWrapper::updateDictionary(stored);
    // Both identifiers have to agree, so an acquisition whose LaboID was changed since it was
    // stored is not found and the update is refused.
    const auto place = findStoredAcquisition(*stored, [&](const ns1__WSAcquisition& record) {
        return record.ObjectID == acquisition->dbID && record.LaboID == acquisition->laboID;
    });
    if (!place)
        throw dbkroException("dbkro updateAcquisition : l'acquisition \340 mettre \340 jour n'existe pas "
                             "dans la base de donn\351es");
    *place->entry = AcquisitionWrapper::getWSAcquisition(acquisition, stored);

    Session session(*this, Session::Transaction);
    session.run("updateAcquisition : impossible de mettre \340 jour l'acquisition. Cause : ", [&] {
        // The same call as in deleteAcquisition; the difference is that the record still holds the
        // acquisition, in its new version.
        updateDBAcquisition(stored, true, acquisition->laboID);
        ManageFiles(this, root, ManageFiles::UPLOAD).manage_all_acquisition_files(acquisition);
        session.close(true);
    });
}

// Only the LaboID of the argument is used. The stored patient is read in a plain session, closed
// before the transaction that sends the record back begins.
void dbkro::deleteAcquisition(kro::CAcquisition* acquisition)
{
    const unsigned int laboID = acquisition->laboID;
    Session reading(*this, Session::Plain);
    ns1__WSPatient* stored = reading.run("dbkro deleteAcquisition : erreur SOAP : ", [&] {
        _ns1__GetAcquisitionFromDB request;
        request.ui32UID = laboID;
        // The record will be sent back whole, so it is requested with its children and all
        // acquisitions, not just the one to delete.
        request.bWithChilds = true;
        request.bAllAcquisitions = true;
        const CallLines lines = {"Getting Acq.......Succeeded ", "Getting Acq.......Failed "};
        return reading.call(soap_call___ns2__GetAcquisitionFromDB, request, lines).GetAcquisitionFromDBResult;
    });
    reading.close(true);

    const auto hasLaboID = [&](const ns1__WSAcquisition& record) { return record.LaboID == laboID; };
    // No record and a record without this LaboID both end in the exception below.
    const auto place = stored ? findStoredAcquisition(*stored, hasLaboID) : std::nullopt;
    if (!place)
        throw dbkroException("Erreur : l'acquisition \340 supprimer n'existe pas sur le serveur !");
    // Takes the pointer out of the list without freeing the acquisition. From here on place->entry
    // is invalid, while place->study still serves for the hospital's name.
    place->study->Acquisitions->items.erase(place->entry);

    Session writing(*this, Session::Transaction);
    writing.run("dbkro deleteAcquisition : impossible de mettre \340 jour la DB. Cause : ",
                [&] { updateDBAcquisition(stored, true, laboID); });
    // A second run gives a failure with the files its own message. The transaction is closed with
    // true only after both the record and the files are dealt with.
    writing.run("dbkro deleteAcquisition : supprimer les fichiers de l'acquisition. Cause : ", [&] {
        deleteAcqDataFiles(laboID, text(place->study->Hopital));
        writing.close(true);
    });
}

// The patient is identified by name, first name and birthdate; dbID plays no part. The request
// points at the caller's own strings, which must stay unchanged during the call.
void dbkro::deletePatient(kro::CPatient* patient)
{
    Session session(*this, Session::Transaction);
    session.run("dbkro deletePatient : erreur SOAP : ", [&] {
        _ns1__DeletePatientFromDB2 request;
        request.Name = &patient->name;
        request.FirstName = &patient->firstname;
        request.Birthdate = &patient->birthdate;
        session.call(soap_call___ns2__DeletePatientFromDB2, request,
                     {"Deleting Patient.......Succeeded ", "Deleting Patient.......Failed "});
    });
    session.close(true);
}

// Returns null when the call succeeds without delivering a patient, and leaves the meaning to the
// caller: addAcquisition then adds the patient, updateAcquisition throws. A failed call is an
// exception instead.
ns1__WSPatient* dbkro::readStoredPatient(const kro::CPatient& patient, const char* successLine,
                                         const char* failurePrefix)
{
    return Session::read(*this, failurePrefix, [&](Session&) {
        ns1__WSPatient* stored = nullptr;
        if (CallWSGetPatientFromDB(patient.name, patient.firstname, patient.birthdate, &stored) != SOAP_OK)
            throw dbkroException(get_soap_error());
        progress(successLine);
        return stored;
    });
}

// Names every acquisition of the record: studies holding 101 and 102, then 205, give {101, 102,
// 205}.
void dbkro::updateDBPatient(ns1__WSPatient* patient)
{
    std::vector<unsigned int> laboIDs;
    for (const ns1__WSStudy* study : items(patient->Studies))
        for (const ns1__WSAcquisition* acquisition : items(study->Acquisitions))
            laboIDs.push_back(acquisition->LaboID);
    updateDB(patient, false, std::move(laboIDs));
}

void dbkro::updateDBAcquisition(ns1__WSPatient* patient, bool bDeleteAcqs, unsigned int laboID)
{
    // The braces make a list of one element: 7 gives {7}, not seven zeros.
    updateDB(patient, bDeleteAcqs, {laboID});
}

void dbkro::updateDB(ns1__WSPatient* patient, bool bDeleteAcqs, std::vector<unsigned int> laboIDs)
{
    // The record goes out whole, so the pipelines of all its acquisitions are prepared, not only
    // those that laboIDs names.
    for (const ns1__WSStudy* study : items(patient->Studies))
        for (const ns1__WSAcquisition* acquisition : items(study->Acquisitions))
            if (acquisition->Pipeline)
                detail::prepareToSendBack(*acquisition->Pipeline);

    // The request holds only the address of this local list, as of the session's identifier, so
    // both must outlive the call.
    ns1__ArrayOfUnsignedInt identifiers;
    identifiers.items = std::move(laboIDs);
    _ns1__UpdateDB request;
    request.sSessionId = &m_sessionId;
    request.wsPatient = patient;
    request.bDeleteAcqs = bDeleteAcqs;
    request.arUIDs = &identifiers;
    _ns1__UpdateDBResponse response;
    TransientStorage failedResponse(m_soap, TransientStorage::ASuccess);
    if (soap_call___ns2__UpdateDB(&m_soap, nullptr, nullptr, &request, &response) != SOAP_OK) {
        // Comes before get_soap_error, so drop must leave the error held by m_soap readable.
        failedResponse.drop();
        throw dbkroException("Impossible d'updater la DB. Cause : " + get_soap_error());
    }
    progress("update DB.......Succeeded ");
}

// `hospital` is taken by value because the request needs the address of a modifiable string that
// lasts for the call.
void dbkro::deleteAcqDataFiles(unsigned int laboID, std::string hospital)
{
    _ns1__DeleteAcquisitionDataFromDB request;
    request.sSessionId = &m_sessionId;
    request.ui32UID = laboID;
    request.sHopital = &hospital;
    _ns1__DeleteAcquisitionDataFromDBResponse response;
    TransientStorage failedResponse(m_soap, TransientStorage::ASuccess);
    if (soap_call___ns2__DeleteAcquisitionDataFromDB(&m_soap, nullptr, nullptr, &request, &response) !=
        SOAP_OK) {
        failedResponse.drop();
        progress("deleteAcqDataFiles.......Failed ");
        throw dbkroException("dbkro deleteAcqDataFiles : erreur SOAP : " + get_soap_error());
    }
}

// A study matches when hospital, acquisition zone and modality are all equal; dbID is not
// compared. Without a match, one is built and added to `patient`, so the caller must have the
// additions freed. On return `*found` is set either way, and the result tells whether the study
// was already there.
bool dbkro::findStudyInRetrievedPatient(ns1__WSPatient* patient, kro::CStudy* study, ns1__WSStudy** found)
{
    *found = nullptr;
    for (ns1__WSStudy* stored : items(patient->Studies)) {
        if (text(stored->Hopital) == study->hospital &&
            text(stored->Acquisition_Zo) == study->acquisitionZone &&
            text(stored->Modality) == study->modality) {
            *found = stored;
            return true;
        }
    }
    // A study with a dbID should have matched. Adding it would store it a second time under its
    // changed hospital, zone or modality.
    if (study->dbID > 0)
        throw dbkroException("findStudyInRetrievedPatient : un study non trouv\351 dans un patient issu de "
                             "la base a un ID diff\351rent de 0 !");
    auto& studies = created(patient->Studies).items;
    *found = kro::adopt(studies, StudyWrapper::getWSStudy(study, patient));
    return false;
}

} // namespace dbkro
