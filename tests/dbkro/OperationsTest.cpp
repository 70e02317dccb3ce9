/*
 * Runs the client's operations against a stocked service and compares the calls received, the
 * lines printed and the message of the exception. One table holds each action with the calls and
 * lines of its success. The fault test cuts those same call lists at the failing call to get what
 * it expects, and the refusal test spoils the local trees before it runs the same action. A change
 * to a row's calls therefore affects the success and the fault test together. The fixture tests at
 * the end cover returned values, ownership links, file system errors and lost connections.
 */
#include "ClientFixture.hpp"

namespace {

using testing::HasSubstr;

/// The service holds Dupont with the acquisitions 7 and 8. Every local image is newer than the stored one.
struct Stocked : Site {
    // The body runs after all members are initialised, so `stored` is already in the service when
    // the newer images are written. Each holds the three bytes "new", which are the sizes 3 3 in
    // the expected UploadFile calls.
    Stocked()
    {
        // Goes through pointers, since a braced list of the patients themselves would have to copy
        // them.
        for (const Patient* patient : {&stored, &extra, &newcomer})
            writeImages(*patient, "new");
    }

    const std::string root = source / "";
    // The tree as it stands after storing, with the database IDs that the update operations
    // demand. Tests that set a dbID to 0 or -1 undo just that.
    Patient stored = store(makePatient("Dupont", {7, 8}));
    // The same person as `stored`, with an acquisition that the service does not hold. This is the
    // input for adding to a known patient.
    Patient extra = makePatient("Dupont", {9});
    // Unknown to the service, so addAcquisition has to fall back on AddPatientToDB for it.
    Patient newcomer = makePatient("Martin", {10});
};
// GoogleTest builds a new fixture for each test, so each one starts from a freshly stocked
// service.
class Operations : public testing::Test, protected Stocked {};

using Action = std::function<void(Stocked&)>;

// The caller owns the lists that the client returns. The table needs only the calls and lines, so
// a result is released at once with its entries.
template <class Model>
void discard(std::vector<Model*>* list)
{
    kro::DeleteWithEntries()(list);
}

/// An operation with the calls and lines of its success. In `lines`, ( and ) are those of a session.
struct Operation {
    // The key for operation(), which returns the first match, so names must differ.
    const char* name;
    Action run;
    // Calls are separated by commas and their arguments by spaces. The fault test cuts at commas,
    // so no argument may contain one.
    std::string calls;
    std::string lines;
};

// These strings and `operations` are initialised in the order of their definition, so the pieces
// must stay above the table that is built from them.
const std::string study = "StudyWrapper::getKROStudy\n";
const std::string readDupont = "GetSession false, GetPatientFromDB Dupont Jean 19700131, ";
const std::string gotPatient = "Getting Patient.......Succeeded \n";
const std::string updated = "update DB.......Succeeded \n";

// The line for a file sent in one piece from offset 0: moved(7) names 7/image.
std::string moved(int laboID)
{
    return "Transfering file " + std::to_string(laboID) + "/image offset 0 .......Succeeded\n";
}

// GetSession carries true for a session that writes and false for one that reads. addAcquisition
// uses three sessions: one to look for the number, one to fetch the patient and one to write. Its
// lines therefore read "()(...)(...)". A session that wrote ends with CloseSession true; the
// reading session of deleteAcquisition is closed with true as well. updateAcquisition is given 7
// and 8 but sends only 7.
const Operation operations[] = {
    {"list", [](Stocked& s) { discard(s.client.getPatientsList()); },
     "GetSession false, GetAllPatients, CloseSession false",
     "(Avant GetAllPatients\nGetting all patients .... Succeeded\n" + study + ")"},
    {"search",
     [](Stocked& s) {
         // A field, an operator and a value. With a query, getPatientsList calls
         // GetSelectedPatients instead of GetAllPatients. The texts are passed by address, so they
         // must live until the call returns.
         Texts query = {"Name", "like", "Du%"};
         discard(s.client.getPatientsList(&query));
     },
     "GetSession false, GetSelectedPatients Name like Du%, CloseSession false",
     "(getPatientsList ... Successfull\n" + study + ")"},
    {"patients", [](Stocked& s) { discard(s.client.getPatientsOnlyList()); },
     "GetSession false, GetAllPatientsOnly, CloseSession false", "(Getting all patients .... Succeeded\n)"},
    {"studies", [](Stocked& s) { discard(s.client.getStudiesOnlyList(s.stored.get())); },
     "GetSession false, GetAllStudiesOfPatient Dupont, CloseSession false",
     "(Avant getStudiesOnlyList\nGetting all studies .... Succeeded\n" + study + ")"},
    {"acquisitions", [](Stocked& s) { discard(s.client.getAcquisitionsOnlyList(s.stored->studies[0])); },
     "GetSession false, GetAllAcquisitionsOfStudy North, CloseSession false",
     "(Getting all acquisitions .... Succeeded\n)"},
    {"hospitals", [](Stocked& s) { discard(s.client.getAllHospitals()); }, "GetAllHospitals", ""},
    {"patientExiste", [](Stocked& s) { s.client.patientExiste(s.stored.get()); },
     "GetSession false, PatientExiste Dupont Jean 19700131, CloseSession false", "()"},
    {"LaboIDExiste", [](Stocked& s) { s.client.LaboIDExiste(7); },
     "GetSession false, UIDExiste 7, CloseSession false", "()"},
    {"getPatient",
     [](Stocked& s) { delete s.client.getPatient("Dupont", "Jean", "19700131", s.target / ""); },
     readDupont + "DownloadFile 7 7/image 0, DownloadFile 8 8/image 0, CloseSession false",
     "(" + gotPatient + "Getting new Patient.......Succeeded \n" + study + moved(7) + moved(8) + ")"},
    {"getAcquisition", [](Stocked& s) { delete s.client.getAcquisition(8, s.target / ""); },
     "GetSession false, GetAcquisitionFromDB 8 true false, DownloadFile 8 8/image 0, CloseSession false",
     "(Getting new acquisition.......Succeeded \n" + study + moved(8) + ")"},
    {"addPatient", [](Stocked& s) { s.client.addPatient(s.newcomer.get(), s.root); },
     "GetSession true, AddPatientToDB Martin, UploadFile 10 10/image 3 3 true, CloseSession true",
     "(Add patient.......Succeeded \n" + moved(10) + ")"},
    {"addAcquisition", [](Stocked& s) { s.client.addAcquisition(s.extra.get(), s.root); },
     "GetSession false, UIDExiste 9, CloseSession false, " + readDupont +
         "CloseSession false, GetSession true, UpdateDB Dupont false 0, UploadFile 9 9/image 3 3 true, "
         "CloseSession true",
     "()(" + gotPatient + "addAcquisition : Getting Patient.......Succeeded \n)(" + updated + moved(9) + ")"},
    {"addAcquisition of a new patient", [](Stocked& s) { s.client.addAcquisition(s.newcomer.get(), s.root); },
     "GetSession false, UIDExiste 10, CloseSession false, GetSession false, GetPatientFromDB Martin Jean "
     "19700131, CloseSession false, GetSession true, AddPatientToDB Martin, UploadFile 10 10/image 3 3 true, "
     "CloseSession true",
     "()(" + gotPatient +
         "addAcquisition : Getting Patient.......Succeeded \n)(Add patient.......Succeeded \n" + moved(10) +
         ")"},
    {"updatePatient", [](Stocked& s) { s.client.updatePatient(s.stored.get(), s.root); },
     "GetSession true, UpdateDB Dupont false 7 8, UploadFile 7 7/image 3 3 true, UploadFile 8 8/image 3 3 "
     "true, CloseSession true",
     "(" + updated + moved(7) + moved(8) + ")"},
    {"updateAcquisition", [](Stocked& s) { s.client.updateAcquisition(s.stored.get(), s.root); },
     readDupont + "CloseSession false, GetSession true, UpdateDB Dupont true 7, UploadFile 7 7/image 3 3 "
                  "true, CloseSession true",
     "(" + gotPatient + "Getting new Patient.......Succeeded \n)(" + updated + moved(7) + ")"},
    {"deleteAcquisition", [](Stocked& s) { s.client.deleteAcquisition(firstAcquisition(s.stored)); },
     "GetSession false, GetAcquisitionFromDB 7 true true, CloseSession true, GetSession true, UpdateDB "
     "Dupont true 7, DeleteAcquisitionDataFromDB 7 North, CloseSession true",
     "(Getting Acq.......Succeeded \n)(" + updated + ")"},
    {"deletePatient", [](Stocked& s) { s.client.deletePatient(s.stored.get()); },
     "GetSession true, DeletePatientFromDB2 Dupont Jean 19700131, CloseSession true",
     "(Deleting Patient.......Succeeded \n)"},
};

const Operation& operation(const std::string& name)
{
    for (const Operation& candidate : operations)
        if (candidate.name == name)
            return candidate;
    // A misspelt name in a table of cases fails loudly instead of dropping the case.
    throw std::invalid_argument(name);
}

// Puts the session texts in place of the parentheses: "()" becomes the opening line followed
// directly by the closing one. No expected line may therefore contain a parenthesis of its own.
std::string withSessionLines(const std::string& lines)
{
    std::string text;
    for (const char c : lines)
        text += c == '(' ? sessionOpened : c == ')' ? sessionClosed : std::string(1, c);
    return text;
}

TEST(Operation, EachMakesItsCallsAndWritesItsLines)
{
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        // A new site for each row, because the writing operations change what the service holds
        // and would alter the calls of later rows.
        Stocked site;
        const Outcome outcome = observe([&] { op.run(site); });
        // Joined so that a single check covers both: neither an exception nor a line on the error
        // output is accepted.
        EXPECT_EQ(outcome.message + outcome.err, "");
        EXPECT_EQ(joined(site.service.takeCallLines()), op.calls);
        EXPECT_EQ(outcome.out, withSessionLines(op.lines));
    }
}

TEST(Operation, AFaultGivesItsMessageAndChangesNothing)
{
    struct Case {
        const char* operation;
        // The first rule names the call that fails first and decides where the expected calls are
        // cut. A second rule hits the CloseSession of the rollback.
        std::vector<sulvar::FaultRule> faults;
        std::string prefix;        ///< The message, up to the reason of the last fault.
        // False when GetSession failed, as there is nothing to close, and when a lone CloseSession
        // failure is not followed by another attempt. updatePatient, updateAcquisition and the
        // others that wrap a failed closing do close again.
        bool thenRollsBack = true; ///< Whether a CloseSession follows the first failed call.
        // Compared with EndsWith, so the empty default accepts any output.
        std::string lastLines = "";
    };
    // Messages nest, each level adding its own "Cause". This one names 8/image, so getPatient must
    // fail at its second download, while getAcquisition, which fetches only 8, fails at its first.
    const std::string fetch = "Impossible d'obtenir le patient. Cause : dbkro download : erreur de "
                              "récupération du fichier 8/image. Cause : ";
    const std::string updateDB = "Impossible d'updater la DB. Cause : ";
    const std::string add = "addAcquisition : impossible d'ajouter l'acquisition. Cause : ";
    const std::string update = "updatePatient : impossible de mettre à jour le patient. Cause : ";
    const std::string updateOne = "updateAcquisition : impossible de mettre à jour l'acquisition. Cause : ";
    const std::string removeFiles =
        "dbkro deleteAcquisition : supprimer les fichiers de l'acquisition. Cause : ";
    const auto upload = [](const std::string& id) {
        return "dbkro upload : erreur de transfert du fichier " + id + "/image. Cause : ";
    };
    // The numbers count calls within one operation. In addAcquisition the writing session is the
    // third, hence {"GetSession", 3} and {"CloseSession", 3}. When the rollback fails too, "list"
    // reports only the failed closing, while addPatient reports both reasons, separated by a
    // semicolon.
    const Case cases[] = {
        {"list", {{"GetSession"}}, openFailed, false},
        {"list",
         {{"GetAllPatients"}},
         "dbkro::getAllPatients : impossible d'obtenir la liste des patients. Cause : "},
        {"list", {{"CloseSession"}}, closeFailed, false},
        {"list", {{"GetAllPatients"}, {"CloseSession"}}, closeFailed},
        {"search",
         {{"GetSelectedPatients"}},
         "dbkro getPatientsList : erreur SOAP : ",
         true,
         "()getPatientsList.......Failed \n"},
        {"patients",
         {{"GetAllPatientsOnly"}},
         "dbkro::GetAllPatientsOnly : impossible d'obtenir la liste des patients. Cause : "},
        {"studies",
         {{"GetAllStudiesOfPatient"}},
         "dbkro::getStudiesOnlyList : impossible d'obtenir la liste des studies. Cause : "},
        {"acquisitions",
         {{"GetAllAcquisitionsOfStudy"}},
         "dbkro::getAcquisitionsOnlyList : impossible d'obtenir la liste des acquisitions. Cause : "},
        {"hospitals", {{"GetAllHospitals"}}, "dbkro getAllHopitals : erreur SOAP : ", false},
        {"patientExiste", {{"PatientExiste"}}, "dbkro patientExiste : erreur SOAP : "},
        {"LaboIDExiste", {{"UIDExiste"}}, "dbkro LaboIDExiste : erreur SOAP : "},
        {"getPatient", {{"GetPatientFromDB"}}, "dbkro getPatient : erreur SOAP : "},
        {"getPatient", {{"DownloadFile", 2}}, fetch},
        {"getPatient", {{"CloseSession"}}, closeFailed, false},
        {"getAcquisition",
         {{"GetAcquisitionFromDB"}},
         "dbkro getAcquisition : erreur SOAP : ",
         true,
         "(Getting new acquisition.......Failed \n)"},
        {"getAcquisition", {{"DownloadFile"}}, fetch},
        {"addPatient", {{"AddPatientToDB"}}, "dbkro addPatient : erreur SOAP : "},
        {"addPatient",
         {{"UploadFile"}},
         upload("10"),
         true,
         "addPatient : Erreur wrapper : " + upload("10") + "injected fault\n)"},
        {"addPatient",
         {{"UploadFile"}, {"CloseSession"}},
         "addPatient : erreur : " + upload("10") + "injected fault ; " + closeFailed},
        {"addPatient", {{"CloseSession"}}, closeFailed, false},
        {"addAcquisition",
         {{"GetPatientFromDB"}},
         "dbkro addAcquisition : erreur SOAP durant récupération du patient : "},
        {"addAcquisition", {{"GetSession", 3}}, openFailed, false},
        {"addAcquisition", {{"UpdateDB"}}, add + updateDB},
        {"addAcquisition", {{"UploadFile"}}, add + upload("9")},
        {"addAcquisition", {{"CloseSession", 3}}, add + closeFailed},
        {"updatePatient", {{"UpdateDB"}}, update + updateDB},
        {"updatePatient", {{"UploadFile", 2}}, update + upload("8")},
        {"updatePatient", {{"CloseSession"}}, update + closeFailed},
        {"updatePatient", {{"CloseSession"}, {"CloseSession", 2}}, closeFailed},
        {"updateAcquisition", {{"GetPatientFromDB"}}, "dbkro updateAcquisition : erreur SOAP : "},
        {"updateAcquisition", {{"UploadFile"}}, updateOne + upload("7")},
        {"updateAcquisition", {{"CloseSession", 2}}, updateOne + closeFailed},
        {"deleteAcquisition",
         {{"GetAcquisitionFromDB"}},
         "dbkro deleteAcquisition : erreur SOAP : ",
         true,
         "(Getting Acq.......Failed \n)"},
        {"deleteAcquisition",
         {{"UpdateDB"}},
         "dbkro deleteAcquisition : impossible de mettre à jour la DB. Cause : " + updateDB},
        {"deleteAcquisition",
         {{"DeleteAcquisitionDataFromDB"}},
         removeFiles + "dbkro deleteAcqDataFiles : erreur SOAP : ",
         true,
         "deleteAcqDataFiles.......Failed \n)"},
        {"deleteAcquisition", {{"CloseSession", 2}}, removeFiles + closeFailed},
        {"deletePatient",
         {{"DeletePatientFromDB2"}},
         "dbkro deletePatient : erreur SOAP : ",
         true,
         "(Deleting Patient.......Failed \n)"},
        {"deletePatient", {{"CloseSession"}}, closeFailed, false},
    };
    // One site serves all the cases, unlike in the test of successes. Each case must leave the
    // service as it was, or the following ones would fail as well.
    Stocked site;
    const std::string before = site.service.state();
    for (const Case& c : cases) {
        const Operation& op = operation(c.operation);
        const sulvar::FaultRule& first = c.faults.front();
        SCOPED_TRACE(std::string(op.name) + " failing at " + first.operation);
        for (const sulvar::FaultRule& fault : c.faults)
            site.service.inject(fault);
        const Outcome outcome = observe([&] { op.run(site); });

        // The calls are those of a success, up to the one that fails.
        std::size_t end = 0;
        // Each pass moves `end` to the comma after the next call of that name. For
        // {"DownloadFile", 2} in getPatient, the first pass stops after "7/image 0" and the second
        // after "8/image 0". When the failing call is the last, as in "hospitals", find gives npos
        // and substr keeps the whole list.
        for (int i = 0; i < first.occurrence; ++i)
            end = op.calls.find(',', op.calls.find(first.operation, end));
        // The rollback is a CloseSession with false, also in sessions that were opened for
        // writing.
        EXPECT_EQ(joined(site.service.takeCallLines()),
                  op.calls.substr(0, end) + (c.thenRollsBack ? ", CloseSession false" : ""));
        // The prefix holds accented letters, so it is converted before the comparison. The reason
        // added by the service is plain ASCII.
        EXPECT_EQ(outcome.message, latin1(c.prefix) + "injected fault");
        EXPECT_THAT(outcome.out, testing::EndsWith(withSessionLines(c.lastLines)));
        EXPECT_EQ(site.service.state(), before);
        // Holds even for the cases where CloseSession itself is the call that failed.
        EXPECT_EQ(site.service.openSessions(), 0u);
    }
}

TEST(Operation, RefusesATreeThatTheServiceCannotTake)
{
    const std::string notStored = "Veuillez utiliser la fonction d'ajout de patient ou d'acquisition";
    const std::string patientNotStored =
        "Impossible de mettre à jour le patient : celui-ci n'est pas issu de la base de données. " +
        notStored;
    struct Case {
        const char* operation;
        // Changes only the local trees, so the service's state can be compared before and after.
        Action spoil;
        std::string message;
        // False when the tree alone is enough to refuse, in which case not a single call may be
        // made.
        bool needsTheService = false;
    };
    // A dbID of 0 or below counts as not stored, for the patient as well as for its study. A lone
    // null study is refused like two studies, since addAcquisition wants exactly one. Raising the
    // patient's dbID by one leaves the name intact, so the patient is found in the database and
    // then rejected for its different ID.
    const Case cases[] = {
        {"acquisitions", [](Stocked& s) { s.stored->studies[0]->parent = nullptr; },
         "dbkro::getAcquisitionsOnlyList : impossible d'obtenir la liste des acquisitions. Cause : le study "
         "n'appartient à aucun patient"},
        {"addPatient", [](Stocked& s) { addAcquisitionTo(s.newcomer->studies[0], 0); },
         "addPatient : Au-moins une acquisition dans la patient a son LaboID à 0. Veuillez corriger cela"},
        {"addAcquisition", [](Stocked& s) { firstAcquisition(s.extra)->laboID = 0; },
         "addAcquisition : le LaboID de l'acquisition est à 0 !"},
        {"addAcquisition", [](Stocked& s) { addStudyTo(*s.extra, "South"); },
         "dbkro addAcquisition : ne patient ne peut avoir qu'un seul study"},
        {"addAcquisition", [](Stocked& s) { kro::replace<kro::CStudy>(s.extra->studies[0], nullptr); },
         "dbkro addAcquisition : ne patient ne peut avoir qu'un seul study"},
        {"addAcquisition", [](Stocked& s) { addAcquisitionTo(s.extra->studies[0], 11); },
         "dbkro addAcquisition : ne patient ne peut avoir qu'une seule acquisition"},
        {"addAcquisition", [](Stocked& s) { firstAcquisition(s.extra)->laboID = 7; },
         "dbkro addAcquisitino : cette acquisition existe déjà dans la base de données", true},
        {"addAcquisition",
         [](Stocked& s) {
             // With another modality the study matches none of the stored patient's studies, so it
             // would be a new one. The ID 5 contradicts that, as a new study must have 0.
             s.extra->studies[0]->modality = "ct";
             s.extra->studies[0]->dbID = 5;
         },
         "addAcquisition : impossible d'ajouter l'acquisition. Cause : findStudyInRetrievedPatient : un "
         "study non trouvé dans un patient issu de la base a un ID différent de 0 !",
         true},
        {"updatePatient", [](Stocked& s) { s.stored->dbID = 0; }, patientNotStored},
        {"updatePatient", [](Stocked& s) { s.stored->studies[0]->dbID = -1; }, patientNotStored},
        {"updateAcquisition", [](Stocked& s) { addAcquisitionTo(s.stored->studies[0], 0); },
         "updateAcquisition : le LaboID de l'acquisition est à 0 !"},
        {"updateAcquisition", [](Stocked& s) { firstAcquisition(s.stored)->dbID = 0; },
         "Impossible de mettre à jour l'acquisition : celle-ci n'est pas issue de la base de données. " +
             notStored},
        {"updateAcquisition", [](Stocked& s) { s.stored->name = "Other"; },
         "dbkro updateAcquisition : Impossible de trouver le patient de cette acquisition dans la base de "
         "données.",
         true},
        {"updateAcquisition", [](Stocked& s) { ++s.stored->dbID; },
         "dbkro updateAcquisition : le patient trouvé dans la base ne correspond pas à celui fourni !", true},
        {"updateAcquisition", [](Stocked& s) { firstAcquisition(s.stored)->laboID = 8; },
         "dbkro updateAcquisition : l'acquisition à mettre à jour n'existe pas dans la base de données",
         true},
        {"deleteAcquisition", [](Stocked& s) { firstAcquisition(s.stored)->laboID = 99; },
         "Erreur : l'acquisition à supprimer n'existe pas sur le serveur !", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Spoiling damages the trees, so every case needs a site of its own.
        Stocked site;
        site.organs.emplace_back();
        const std::string before = site.service.state();
        c.spoil(site);
        EXPECT_EQ(observe([&] { operation(c.operation).run(site); }).message, latin1(c.message));
        // Compares two booleans, so a call that was not expected fails the case just as a missing
        // one does.
        EXPECT_EQ(!site.service.takeCalls().empty(), c.needsTheService);
        EXPECT_EQ(site.service.state(), before);
    }
}

TEST_F(Operations, AnUpdateWithoutStudyIsOutOfRange)
{
    const Patient empty = makePatient("Dupont");
    // Gives the patient a valid ID, so that it gets past the check for unstored patients and the
    // missing study is what stops the update.
    empty->dbID = stored->dbID;
    EXPECT_THROW(client.updatePatient(empty.get(), root), std::out_of_range);
    EXPECT_THROW(client.updateAcquisition(empty.get(), root), std::out_of_range);
    EXPECT_EQ(service.takeCallLines(), Texts());
}

TEST_F(Operations, ReadsReturnWhatIsStored)
{
    EXPECT_EQ(outlines(client.getPatientsOnlyList()), "Dupont");
    const kro::OwnedList<kro::CStudy> studies(client.getStudiesOnlyList(stored.get()));
    // The study points back to the patient passed in, which must outlive the list. The link goes
    // one way: the patient does not receive the study, as the outline check below confirms.
    EXPECT_EQ(std::tie(studies->at(0)->hospital, studies->at(0)->parent), std::tuple("North", stored.get()));
    const kro::OwnedList<kro::CAcquisition> acquisitions(client.getAcquisitionsOnlyList(stored->studies[0]));
    EXPECT_EQ(std::tie(acquisitions->at(1)->laboID, acquisitions->at(1)->parent),
              std::tuple(8u, stored->studies[0]));
    EXPECT_EQ(outline(*stored), "Dupont North:7,8") << "nothing is appended to the parents";
    EXPECT_EQ(kro::OwnedList<dbkro::Hopital>(client.getAllHospitals())->at(0)->nom, "North");

    EXPECT_TRUE(client.patientExiste(stored.get()) && client.LaboIDExiste(8));
    EXPECT_FALSE(client.patientExiste(newcomer.get()) || client.LaboIDExiste(9));
    // An unknown patient or acquisition gives a null pointer and no exception, and leaves no file
    // behind.
    EXPECT_EQ(client.getPatient("Martin", "Jean", "19700131", target / ""), nullptr);
    EXPECT_EQ(client.getAcquisition(9, target / ""), nullptr);
    EXPECT_EQ(target.files(), Files());
}

TEST_F(Operations, AnAddedAcquisitionJoinsItsStudyOrBringsANewOne)
{
    // The study of `extra` matches the stored one, so 9 joins 7 and 8 there.
    client.addAcquisition(extra.get(), root);
    // 9 is now taken, and adding it again would be refused.
    firstAcquisition(extra)->laboID = 11;
    // Another zone makes it a different study, so 11 arrives in a second "North" instead of
    // joining the first.
    extra->studies[0]->acquisitionZone = "thorax";
    organs.emplace_back().structureType = "Lung";
    client.addAcquisition(extra.get(), root);

    // Emptied before reading, so the "Lung" found afterwards can only have come back from the
    // service with the patients.
    organs.clear();
    EXPECT_EQ(outlines(client.getPatientsList()), "Dupont North:7,8,9 North:11");
    EXPECT_EQ(organs.at(0).structureType, "Lung");
}

TEST_F(Operations, AFileSystemErrorPassesUnchangedAndClosesTheSession)
{
    // 7/image needs a folder named 7, so this file makes its creation fail on the client's side.
    target.write("7", "a file where a folder is needed");
    EXPECT_THROW(client.getAcquisition(7, target / ""), boost::filesystem::filesystem_error);
    EXPECT_EQ(service.takeCallLines().back(), "CloseSession false");

    // The closing fails as well, but the file system error still comes through. A service error in
    // "list" is replaced by the failed closing instead.
    service.inject({"CloseSession"});
    EXPECT_THROW(client.getAcquisition(7, target / ""), boost::filesystem::filesystem_error);
}

TEST_F(Operations, AConnectionLostInAWriteUndoesIt)
{
    const std::string before = service.state();
    for (const auto action : {sulvar::FaultRule::Disconnect, sulvar::FaultRule::LoseAnswer}) {
        // The second upload is that of 8/image. By then 7/image has been sent, so an equal state
        // shows that a completed upload is undone too. The second round relies on the first having
        // restored everything.
        service.inject({"UploadFile", 2, action});
        EXPECT_THAT(observe([&] { client.updatePatient(stored.get(), root); }).message,
                    HasSubstr("8/image. Cause : End of file"));
        EXPECT_EQ(service.state(), before);
    }
}

} // namespace
