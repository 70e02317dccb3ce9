/*
 * Answers the client's queries: each one sends a request, turns the received records into new
 * model objects and hands those to the caller. Most queries put this into a lambda that
 * Session::read runs between opening and closing a session, so the result is released as a raw
 * pointer once that session has closed without error. The records belong to the soap context,
 * whereas the model objects are held by owning pointers until the return, so a failure on the way
 * frees them. Fetching one patient or acquisition also downloads its files before the session
 * closes.
 */
#include <dbkro/ManageFiles.hpp>
#include <dbkro/dbkro.hpp>
#include <dbkro/detail/Session.hpp>
#include <dbkro/wrappers/AcquisitionWrapper.hpp>
#include <dbkro/wrappers/PatientWrapper.hpp>
#include <dbkro/wrappers/StudyWrapper.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <kro/OwnedList.hpp>
#include <kro/adopt.hpp>

#include <memory>
#include <new>

namespace dbkro {
namespace {

using detail::items;
using detail::present;

// Shared by getPatient and getAcquisition for failures after the record has arrived, that is,
// during conversion or download. A failed request has its own prefix in each of them.
constexpr const char* fetchFailed = "Impossible d'obtenir le patient. Cause : ";

// Model appears in no parameter, so callers must name it; List and Convert are deduced. `convert`
// returns a new object, which the result takes over.
template <class Model, class List, class Convert>
kro::OwnedList<Model> convertAll(const List* records, Convert convert)
{
    // The list is owned from the start, so an exception from a later conversion does not leak the
    // vector. Three records reserve three places; a null list reserves none.
    kro::OwnedList<Model> results(new std::vector<Model*>);
    results->reserve(records ? records->items.size() : 0);
    for (auto* record : items(records))
        kro::adopt(*results, convert(record));
    return results;
}

kro::OwnedList<kro::CPatient> convertPatients(const ns1__ArrayOfWSPatient* records)
{
    return convertAll<kro::CPatient>(records, PatientWrapper::getKROPatient);
}

} // namespace

std::vector<kro::CPatient*>* dbkro::getPatientsList()
{
    const auto steps = [&](Session& session) {
        _ns1__GetAllPatients request;
        progress("Avant GetAllPatients");
        const auto response =
            session.call(soap_call___ns2__GetAllPatients, request, {"Getting all patients .... Succeeded"});
        return convertPatients(response.GetAllPatientsResult);
    };
    // release() runs after the session has closed. If that close throws, the list is still owned
    // here and is freed.
    return Session::read(
               *this, "dbkro::getAllPatients : impossible d'obtenir la liste des patients. Cause : ", steps)
        .release();
}

// `criteria` must not be null: it is copied without a check.
std::vector<kro::CPatient*>* dbkro::getPatientsList(std::vector<std::string>* criteria)
{
    const auto steps = [&](Session& session) {
        // The request merely points to this local list, so it has to live until the call returns.
        ns1__ArrayOfString triples;
        triples.items = *criteria;
        _ns1__GetSelectedPatients request;
        request.arCriterias = &triples;
        const auto response =
            session.call(soap_call___ns2__GetSelectedPatients, request, {"getPatientsList ... Successfull"});
        return convertPatients(response.GetSelectedPatientsResult);
    };
    // On failure the session is closed first, then the second text is printed, then the exception
    // with the first text is thrown. If the close itself fails, the second text is not printed.
    return Session::read(*this, "dbkro getPatientsList : erreur SOAP : ", steps,
                         "getPatientsList.......Failed ")
        .release();
}

std::vector<kro::CPatient*>* dbkro::getPatientsOnlyList()
{
    const auto steps = [&](Session& session) {
        _ns1__GetAllPatientsOnly request;
        const auto response = session.call(soap_call___ns2__GetAllPatientsOnly, request,
                                           {"Getting all patients .... Succeeded"});
        return convertPatients(response.GetAllPatientsOnlyResult);
    };
    return Session::read(
               *this,
               "dbkro::GetAllPatientsOnly : impossible d'obtenir la liste des patients. Cause : ", steps)
        .release();
}

std::vector<kro::CStudy*>* dbkro::getStudiesOnlyList(kro::CPatient* patient)
{
    const auto steps = [&](Session& session) {
        // Needed for the request alone and freed when the steps end. The studies get the caller's
        // `patient` as parent, not this record.
        const std::unique_ptr<ns1__WSPatient> record(PatientWrapper::getWSPatient(patient));
        _ns1__GetAllStudiesOfPatient request;
        request.wsPat = record.get();
        progress("Avant getStudiesOnlyList");
        const auto response = session.call(soap_call___ns2__GetAllStudiesOfPatient, request,
                                           {"Getting all studies .... Succeeded"});
        return convertAll<kro::CStudy>(response.GetAllStudiesOfPatientResult, [&](ns1__WSStudy* study) {
            return StudyWrapper::getKROStudy(study, patient);
        });
    };
    return Session::read(
               *this,
               "dbkro::getStudiesOnlyList : impossible d'obtenir la liste des studies. Cause : ", steps)
        .release();
}

std::vector<kro::CAcquisition*>* dbkro::getAcquisitionsOnlyList(kro::CStudy* study)
{
    constexpr const char* failed =
        "dbkro::getAcquisitionsOnlyList : impossible d'obtenir la liste des acquisitions. Cause : ";
    // Checked before a session is opened, so there is nothing to close on this path. \340 is the
    // Latin-1 byte of an accented a, as the messages are Latin-1.
    if (!study->parent)
        throw dbkroException(std::string(failed) + "le study n'appartient \340 aucun patient");
    const auto steps = [&](Session& session) {
        // Declared before the study's record, which is made from it, and therefore destroyed after
        // it.
        const std::unique_ptr<ns1__WSPatient> patient(PatientWrapper::getWSPatient(study->parent));
        const std::unique_ptr<ns1__WSStudy> record(StudyWrapper::getWSStudy(study, patient.get()));
        _ns1__GetAllAcquisitionsOfStudy request;
        request.wsStudy = record.get();
        const auto response = session.call(soap_call___ns2__GetAllAcquisitionsOfStudy, request,
                                           {"Getting all acquisitions .... Succeeded"});
        return convertAll<kro::CAcquisition>(
            response.GetAllAcquisitionsOfStudyResult, [&](ns1__WSAcquisition* acquisition) {
                return AcquisitionWrapper::getKROAcquisition(acquisition, study);
            });
    };
    return Session::read(*this, failed, steps).release();
}

std::vector<Hopital*>* dbkro::getAllHospitals()
{
    // This request carries no session identifier, so no session is opened and the error handling
    // of Session is repeated here.
    _ns1__GetAllHospitals request;
    _ns1__GetAllHospitalsResponse response;
    constexpr const char* failed = "dbkro getAllHopitals : erreur SOAP : ";
    // Freed before a message is made, when the call or its conversion fails: it may be what took the memory.
    TransientStorage received(m_soap, TransientStorage::Everything);
    if (soap_call___ns2__GetAllHospitals(&m_soap, nullptr, nullptr, &request, &response) != SOAP_OK) {
        // The fault survives this: drop() copies its texts into a new fault, which
        // get_soap_error() then reads.
        received.drop();
        throw dbkroException(failed + get_soap_error());
    }
    const auto convert = [](const ns1__WSHopital* record) {
        return new Hopital{record->HopitalID, detail::text(record->Nom), detail::text(record->Ville)};
    };
    try {
        return convertAll<Hopital>(response.GetAllHospitalsResult, convert).release();
    } catch (const std::bad_alloc&) {
        // The call had succeeded, so the context holds no fault for this failure. It is recorded
        // before the drop, which carries it over to the message.
        detail::outOfMemory(&m_soap);
        received.drop();
        throw dbkroException(failed + get_soap_error());
    }
}

bool dbkro::patientExiste(kro::CPatient* patient)
{
    return Session::read(*this, "dbkro patientExiste : erreur SOAP : ", [&](Session& session) {
        _ns1__PatientExiste request;
        // The request points straight at the patient's own strings, which must stay unchanged
        // during the call.
        request.sName = &patient->name;
        request.sFirstname = &patient->firstname;
        request.sBirthday = &patient->birthdate;
        return session.call(soap_call___ns2__PatientExiste, request).PatientExisteResult;
    });
}

bool dbkro::LaboIDExiste(unsigned int laboID)
{
    return Session::read(*this, "dbkro LaboIDExiste : erreur SOAP : ", [&](Session& session) {
        _ns1__UIDExiste request;
        request.ui32UID = laboID;
        return session.call(soap_call___ns2__UIDExiste, request).UIDExisteResult;
    });
}

// On failure `*patient` is left untouched, so callers set it to null beforehand. The request uses
// m_sessionId, hence a session must be open.
int dbkro::CallWSGetPatientFromDB(std::string name, std::string firstname, std::string birthdate,
                                  ns1__WSPatient** patient)
{
    _ns1__GetPatientFromDB request;
    request.sSessionId = &m_sessionId;
    request.Name = &name;
    request.FirstName = &firstname;
    request.Birthdate = &birthdate;
    _ns1__GetPatientFromDBResponse response;
    // A failed response is freed before its caller makes the message: it may be what took the memory.
    const TransientStorage failedResponse(m_soap, TransientStorage::ASuccess);
    const int status = soap_call___ns2__GetPatientFromDB(&m_soap, nullptr, nullptr, &request, &response);
    // The record belongs to the context, not to the local response, so it remains valid after the
    // return.
    if (status == SOAP_OK) {
        progress("Getting Patient.......Succeeded ");
        *patient = response.GetPatientFromDBResult;
    }
    return status;
}

kro::CPatient* dbkro::getPatient(std::string name, std::string firstname, std::string birthdate,
                                 std::string root)
{
    // The session is handled directly because the request and the later conversion and download
    // fail with different prefixes.
    Session session(*this, Session::Plain);
    ns1__WSPatient* record = nullptr;
    // The message is built as an argument, before fail() closes the session; that closing call
    // would reset the fault.
    if (CallWSGetPatientFromDB(std::move(name), std::move(firstname), std::move(birthdate), &record) !=
        SOAP_OK)
        session.fail("dbkro getPatient : erreur SOAP : " + get_soap_error());
    progress("Getting new Patient.......Succeeded ");

    // Stays null when the service has no such patient. Declared after the session, so on an
    // exception the patient is freed first and the session closed next.
    std::unique_ptr<kro::CPatient> patient;
    if (record)
        session.run(fetchFailed, [&] {
            // An exception other than dbkroException or bad_alloc, such as a file system error,
            // passes through run() unchanged; the destructors then clean up.
            patient.reset(PatientWrapper::getKROPatient(record));
            ManageFiles(this, root, ManageFiles::DOWNLOAD).manage_all_files(patient.get());
        });
    session.close(false);
    return patient.release();
}

kro::CPatient* dbkro::getAcquisition(unsigned int laboID, std::string root)
{
    Session session(*this, Session::Plain);
    // run() keeps what was received when its steps succeed, so the record can still be read in the
    // second run() below.
    ns1__WSPatient* record = session.run("dbkro getAcquisition : erreur SOAP : ", [&] {
        _ns1__GetAcquisitionFromDB request;
        request.ui32UID = laboID;
        request.bWithChilds = true;
        request.bAllAcquisitions = false;
        const CallLines lines = {"Getting new acquisition.......Succeeded ",
                                 "Getting new acquisition.......Failed "};
        return session.call(soap_call___ns2__GetAcquisitionFromDB, request, lines).GetAcquisitionFromDBResult;
    });

    std::unique_ptr<kro::CPatient> patient;
    if (record)
        session.run(fetchFailed, [&] {
            patient.reset(PatientWrapper::getKROPatient(record));
            // Looked up in the converted tree, so the files are handled for the very object that
            // the caller will receive.
            ManageFiles(this, root, ManageFiles::DOWNLOAD)
                .manage_all_acquisition_files(findAcquisitionInPatient(patient.get(), laboID));
        });
    // Closed while `patient` is still owned: a failing close frees the tree instead of leaking it.
    session.close(false);
    return patient.release();
}

// Searches study by study, in list order. With identifiers 12 and 15 in the first study and 15 in
// the second, looking for 15 gives the first study's acquisition. The result still belongs to
// `patient`, which must not be null.
kro::CAcquisition* dbkro::findAcquisitionInPatient(kro::CPatient* patient, unsigned int laboID)
{
    for (kro::CStudy* study : present(patient->studies))
        for (kro::CAcquisition* acquisition : present(study->acquisitions))
            if (acquisition->laboID == laboID)
                return acquisition;
    return nullptr;
}

} // namespace dbkro
