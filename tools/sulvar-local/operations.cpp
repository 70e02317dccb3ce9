// The 23 functions that the generated skeleton calls.
#include <dbkro/wrappers/detail/fields.hpp>
#include <sulvar-local/Operation.hpp>
#include <sulvar-local/Refusal.hpp>

using namespace sulvar;
using dbkro::detail::text;

namespace {

/// A request sent as nil reads as one without fields.
template <class Request>
Request fieldsOf(const Request* request)
{
    // The copy is shallow: its pointers still lead to the records of the sent request. For nil,
    // the pointers and lists read as absent, which required() and the loops over items then
    // handle.
    return request ? *request : Request();
}

// Turns a null record into a Refusal before anything reads through it. The handlers call it inside
// their steps, so the exception is raised while Operation::run is under way. The reference
// returned is to the caller's record, not to a copy.
template <class Record>
const Record& required(const Record* record)
{
    if (!record)
        throw Refusal("the request lacks its record");
    return *record;
}

/// A patient that has not been read from here is known by its identity.
Selection selectionOf(const ns1__WSPatient& patient)
{
    // Only a positive ObjectID counts as one: 42 selects patient 42, while 0 falls through to
    // name, first name and birthday.
    if (patient.ObjectID > 0)
        return Selection::ofPatient(patient.ObjectID);
    return Selection::ofIdentity(text(patient.Name), text(patient.Firstname), text(patient.Birthday));
}

// Appends one chunk to a file and keeps in uploads how far that file has come. For a size of 250
// sent as 100, 100 and 50 bytes, the starts are 0, 100 and 200, and bEnd is accepted only with the
// last, where the end is 250. A chunk that is refused or fails to be written leaves the entry as
// it was, since uploads changes last.
void receiveChunk(const _ns1__UploadFile& request, int granted, Database& database,
                  Sessions::Uploads& uploads)
{
    const FileKey file{request.ui32UID, text(request.sRelativeFilePath)};
    std::string_view bytes;
    if (request.arData && request.arData->__ptr)
        bytes = {reinterpret_cast<const char*>(request.arData->__ptr),
                 static_cast<std::size_t>(request.arData->__size)};
    // A negative grant counts as 0 and so admits only an empty chunk; cast directly to size_t, it
    // would become a huge limit.
    if (bytes.size() > static_cast<std::size_t>(std::max(granted, 0)))
        throw Refusal("a chunk of " + std::to_string(bytes.size()) + " bytes is larger than the " +
                      std::to_string(granted) + " granted");
    // A chunk does not say where it starts: it follows the one before.
    const std::int64_t start = uploads.count(file) ? uploads[file] : 0;
    const std::int64_t end = start + static_cast<std::int64_t>(bytes.size());
    // Reaching the full size without bEnd is allowed. The entry then stays, and an empty chunk
    // with bEnd can still finish the file.
    if (end > request.iTotalFileSize || (request.bEnd && end != request.iTotalFileSize))
        throw Refusal("the chunks do not add up to the size of " + file.path);

    FileStore(database).write(file, start, bytes);
    // Without an entry, the next chunk for the same file starts again at 0, so a finished file can
    // be sent anew.
    if (request.bEnd)
        uploads.erase(file);
    else
        uploads[file] = end;
}

} // namespace

void Service::serve(soap& context)
{
    // The handlers are free functions that receive only the context, so the service travels in its
    // user pointer, which has to be set before soap_serve calls them.
    context.user = this;
    soap_serve(&context);
    // Responses point to records and texts made in the archive, and soap_serve sends them before
    // it returns. Clearing any earlier would leave those pointers dangling.
    archive.clear();
}

// Sessions

int __ns2__EnableLog(soap* context, _ns1__EnableLog*, _ns1__EnableLogResponse*)
{
    // The flag belongs to the service and not to the call, so it stays set for later requests
    // until DisableLog resets it.
    return Operation(context, "EnableLog").run([](Operation& op) { op.service().logsCalls = true; });
}

int __ns2__DisableLog(soap* context, _ns1__DisableLog*, _ns1__DisableLogResponse*)
{
    return Operation(context, "DisableLog").run([](Operation& op) { op.service().logsCalls = false; });
}

int __ns2__GetSession(soap* context, _ns1__GetSession* sent, _ns1__GetSessionResponse* response)
{
    const auto request = fieldsOf(sent);
    return Operation(context, "GetSession").with(request.bCreateTransaction).run([&](Operation& op) {
        response->GetSessionResult =
            op.service().archive.createText(op.sessions().open(request.bCreateTransaction));
        // The same number is the limit that UploadFile passes to receiveChunk, so a client that
        // cuts its files by this size stays within the grant.
        response->iTransfertSize = op.chunkSizes().upload;
    });
}

int __ns2__CloseSession(soap* context, _ns1__CloseSession* sent, _ns1__CloseSessionResponse*)
{
    const auto request = fieldsOf(sent);
    // The steps capture by reference, both here and in the other handlers. That holds because run
    // executes them before the handler returns, while request is still alive.
    const auto steps = [&](Operation& op) {
        op.sessions().close(text(request.sSessionId), request.bTransactionOK);
    };
    return Operation(context, "CloseSession").in(request.sSessionId).with(request.bTransactionOK).run(steps);
}

int __ns2__CloseAllSessions(soap* context, _ns1__CloseAllSessions*, _ns1__CloseAllSessionsResponse* response)
{
    return Operation(context, "CloseAllSessions").run([&](Operation& op) {
        // The identifiers are put in the response before any session is closed, so the answer
        // names the sessions that were open. The loop walks this list and not the sessions' own,
        // which close() changes.
        response->CloseAllSessionsResult = op.list(op.sessions().identifiers());
        // Passing false closes each session as CloseSession does for a request whose
        // bTransactionOK is false.
        for (const std::string& id : response->CloseAllSessionsResult->items)
            op.sessions().close(id, false);
    });
}

int __ns2__GetAllSessions(soap* context, _ns1__GetAllSessions*, _ns1__GetAllSessionsResponse* response)
{
    return Operation(context, "GetAllSessions").run([&](Operation& op) {
        response->GetAllSessionsResult = op.list(op.sessions().identifiers());
    });
}

// Reading

int __ns2__GetAllPatients(soap* context, _ns1__GetAllPatients* sent, _ns1__GetAllPatientsResponse* response)
{
    return Operation(context, "GetAllPatients").in(fieldsOf(sent).sSessionId).run([&](Operation& op) {
        response->GetAllPatientsResult = op.patients().find({});
    });
}

int __ns2__GetAllPatientsOnly(soap* context, _ns1__GetAllPatientsOnly* sent,
                              _ns1__GetAllPatientsOnlyResponse* response)
{
    return Operation(context, "GetAllPatientsOnly").in(fieldsOf(sent).sSessionId).run([&](Operation& op) {
        // Uses the same empty selection as GetAllPatients, but asks for the depth Patients instead
        // of the default one.
        response->GetAllPatientsOnlyResult = op.patients().find({}, PatientStore::Patients);
    });
}

int __ns2__GetSelectedPatients(soap* context, _ns1__GetSelectedPatients* sent,
                               _ns1__GetSelectedPatientsResponse* response)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        // Criteria sent as nil become an empty list here, so ofCriteria is called in either case.
        response->GetSelectedPatientsResult =
            op.patients().find(Selection::ofCriteria(fieldsOf(request.arCriterias).items));
    };
    return Operation(context, "GetSelectedPatients")
        .in(request.sSessionId)
        .with(request.arCriterias)
        .run(steps);
}

int __ns2__GetAllStudiesOfPatient(soap* context, _ns1__GetAllStudiesOfPatient* sent,
                                  _ns1__GetAllStudiesOfPatientResponse* response)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        // A request without its patient is refused, but a patient that is not found is no error:
        // the result is then left unset. The depth Studies is enough, because only the list of
        // studies is returned.
        if (const auto* patient =
                op.patients().findOne(selectionOf(required(request.wsPat)), PatientStore::Studies))
            response->GetAllStudiesOfPatientResult = patient->Studies;
    };
    return Operation(context, "GetAllStudiesOfPatient").in(request.sSessionId).with(request.wsPat).run(steps);
}

int __ns2__GetAllAcquisitionsOfStudy(soap* context, _ns1__GetAllAcquisitionsOfStudy* sent,
                                     _ns1__GetAllAcquisitionsOfStudyResponse* response)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        if (const auto* patient =
                op.patients().findOne(Selection::ofStudy(required(request.wsStudy).ObjectID)))
            response->GetAllAcquisitionsOfStudyResult = patient->Studies->items.front()->Acquisitions;
    };
    return Operation(context, "GetAllAcquisitionsOfStudy")
        .in(request.sSessionId)
        .with(request.wsStudy)
        .run(steps);
}

int __ns2__GetPatientFromDB(soap* context, _ns1__GetPatientFromDB* sent,
                            _ns1__GetPatientFromDBResponse* response)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        // findOne gives null when nothing matches, and that null goes out as the result, so an
        // unknown identity is answered without a Refusal.
        response->GetPatientFromDBResult = op.patients().findOne(
            Selection::ofIdentity(text(request.Name), text(request.FirstName), text(request.Birthdate)));
    };
    return Operation(context, "GetPatientFromDB")
        .in(request.sSessionId)
        .with(request.Name, request.FirstName, request.Birthdate)
        .run(steps);
}

int __ns2__GetAcquisitionFromDB(soap* context, _ns1__GetAcquisitionFromDB* sent,
                                _ns1__GetAcquisitionFromDBResponse* response)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        // Both are functions that take the LaboID, so the flag only picks which one to call: the
        // patient holding the acquisition, or the acquisition's own selection.
        const auto selection =
            request.bAllAcquisitions ? Selection::ofPatientHolding : Selection::ofAcquisition;
        ns1__WSPatient* patient = op.patients().findOne(selection(request.ui32UID));
        // The response holds the same object that the loops below trim, so the order does not
        // matter to what is sent. The early return leaves the patient whole when the children are
        // wanted, and keeps the loops from reading through null.
        response->GetAcquisitionFromDBResult = patient;
        if (!patient || request.bWithChilds)
            return;
        for (const ns1__WSStudy* study : patient->Studies->items) {
            for (ns1__WSAcquisition* acquisition : dbkro::detail::items(study->Acquisitions)) {
                // Only the pointers in the record to be sent are cleared; the acquisitions
                // themselves stay in the answer, without frames, reconstructions and pipeline.
                acquisition->Frames = nullptr;
                acquisition->Reconstructions = nullptr;
                acquisition->Pipeline = nullptr;
            }
        }
    };
    return Operation(context, "GetAcquisitionFromDB")
        .in(request.sSessionId)
        .with(request.ui32UID, request.bWithChilds, request.bAllAcquisitions)
        .run(steps);
}

int __ns2__GetAllHospitals(soap* context, _ns1__GetAllHospitals*, _ns1__GetAllHospitalsResponse* response)
{
    return Operation(context, "GetAllHospitals").run([&](Operation& op) {
        // No session is named with in() for this call, so the store is built directly on
        // sessions().read() instead of being taken from op.patients().
        response->GetAllHospitalsResult =
            PatientStore(op.sessions().read(), op.service().archive).hospitals();
    });
}

int __ns2__PatientExiste(soap* context, _ns1__PatientExiste* sent, _ns1__PatientExisteResponse* response)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        // Looks up the same three fields as GetPatientFromDB, but asks only whether there is a
        // match, so no patient is put in the response.
        response->PatientExisteResult = op.patients().has(
            Selection::ofIdentity(text(request.sName), text(request.sFirstname), text(request.sBirthday)));
    };
    return Operation(context, "PatientExiste")
        .in(request.sSessionId)
        .with(request.sName, request.sFirstname, request.sBirthday)
        .run(steps);
}

int __ns2__UIDExiste(soap* context, _ns1__UIDExiste* sent, _ns1__UIDExisteResponse* response)
{
    const auto request = fieldsOf(sent);
    return Operation(context, "UIDExiste")
        .in(request.sSessionId)
        .with(request.ui32UID)
        .run([&](Operation& op) {
            // This is the same test that UploadFile makes before it accepts a chunk, so a LaboID
            // reported as present here passes there while the acquisition remains.
            response->UIDExisteResult = op.patients().has(Selection::ofAcquisition(request.ui32UID));
        });
}

// Writing

int __ns2__AddPatientToDB(soap* context, _ns1__AddPatientToDB* sent, _ns1__AddPatientToDBResponse*)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        // The store is handed over by changePatients and used only inside the callback. required()
        // runs there too, so a missing patient leaves changePatients by an exception before add is
        // reached.
        op.changePatients([&](PatientStore patients) { patients.add(required(request.wsPatient)); });
    };
    return Operation(context, "AddPatientToDB").in(request.sSessionId).with(request.wsPatient).run(steps);
}

int __ns2__UpdateDB(soap* context, _ns1__UpdateDB* sent, _ns1__UpdateDBResponse*)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        // The list is kept in a variable because begin and end must come from the same container;
        // two calls of fieldsOf would give iterators into two different temporaries. A nil arUIDs
        // gives an empty list.
        const auto listed = fieldsOf(request.arUIDs).items;
        op.changePatients([&](PatientStore patients) {
            patients.update(required(request.wsPatient), request.bDeleteAcqs, {listed.begin(), listed.end()});
        });
    };
    return Operation(context, "UpdateDB")
        .in(request.sSessionId)
        .with(request.wsPatient, request.bDeleteAcqs, request.arUIDs)
        .run(steps);
}

int __ns2__DeletePatientFromDB(soap* context, _ns1__DeletePatientFromDB* sent,
                               _ns1__DeletePatientFromDBResponse*)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        op.changePatients(
            [&](PatientStore patients) { patients.remove(selectionOf(required(request.wsPatient))); });
    };
    return Operation(context, "DeletePatientFromDB")
        .in(request.sSessionId)
        .with(request.wsPatient)
        .run(steps);
}

int __ns2__DeletePatientFromDB2(soap* context, _ns1__DeletePatientFromDB2* sent,
                                _ns1__DeletePatientFromDB2Response*)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        op.changePatients([&](PatientStore patients) {
            // Selects by identity alone, with no record and no ObjectID, unlike
            // DeletePatientFromDB.
            patients.remove(
                Selection::ofIdentity(text(request.Name), text(request.FirstName), text(request.Birthdate)));
        });
    };
    return Operation(context, "DeletePatientFromDB2")
        .in(request.sSessionId)
        .with(request.Name, request.FirstName, request.Birthdate)
        .run(steps);
}

// Files

int __ns2__DownloadFile(soap* context, _ns1__DownloadFile* sent, _ns1__DownloadFileResponse* response)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        const FileKey file{request.ui32UID, text(request.sRelativeFilePath)};
        response->iTotalSize = static_cast<int>(op.files().size(file));
        // An index equal to the size is allowed, which also lets an empty file be asked for from
        // index 0.
        if (request.iCurIndex < 0 || request.iCurIndex > response->iTotalSize)
            throw Refusal("the index lies outside " + file.path);

        // The bytes live in a text of the archive because the chunk only points to them: they have
        // to outlast this function, until soap_serve has sent the response. A local string would
        // be gone by then.
        std::string& bytes = *op.service().archive.createText({});
        bytes = op.files().read(file, request.iCurIndex, op.chunkSizes().download);
        auto* chunk = response->DownloadFileResult = op.service().archive.create<xsd__base64Binary>();
        chunk->__ptr = reinterpret_cast<unsigned char*>(bytes.data());
        chunk->__size = static_cast<int>(bytes.size());
        // For a file of 250 bytes, index 200 with a chunk of 50 reaches 250 and sets bEnd; index
        // 100 with a chunk of 100 gives 200 and does not.
        response->bEnd = request.iCurIndex + chunk->__size == response->iTotalSize;
    };
    return Operation(context, "DownloadFile")
        .in(request.sSessionId)
        .with(request.ui32UID, request.sRelativeFilePath, request.iCurIndex)
        .run(steps);
}

int __ns2__UploadFile(soap* context, _ns1__UploadFile* sent, _ns1__UploadFileResponse*)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        // The acquisition has to be known first, so files cannot be stored under a LaboID that no
        // acquisition carries. The check comes before the write begins.
        if (!op.patients().has(Selection::ofAcquisition(request.ui32UID)))
            throw Refusal("unknown LaboID: " + std::to_string(request.ui32UID));
        // write hands over the uploads along with the database; receiveChunk takes them by
        // reference so that the next call continues where this one ended.
        op.sessions().write(text(request.sSessionId), [&](Database& database, Sessions::Uploads& uploads) {
            receiveChunk(request, op.chunkSizes().upload, database, uploads);
        });
    };
    return Operation(context, "UploadFile")
        .in(request.sSessionId)
        .with(request.ui32UID, request.sRelativeFilePath, request.arData, request.iTotalFileSize,
              request.bEnd)
        .run(steps);
}

// A LaboID is unique over all hospitals, so the hospital is not needed to find the files.
int __ns2__DeleteAcquisitionDataFromDB(soap* context, _ns1__DeleteAcquisitionDataFromDB* sent,
                                       _ns1__DeleteAcquisitionDataFromDBResponse*)
{
    const auto request = fieldsOf(sent);
    const auto steps = [&](Operation& op) {
        // Only the file store is called here, not the patient store. The uploads are passed in as
        // well but not used.
        op.sessions().write(text(request.sSessionId), [&](Database& database, auto&) {
            FileStore(database).removeAll(request.ui32UID);
        });
    };
    return Operation(context, "DeleteAcquisitionDataFromDB")
        .in(request.sSessionId)
        .with(request.ui32UID, request.sHopital)
        .run(steps);
}
