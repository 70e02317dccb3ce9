/*
 * Maps trees of patients, studies and acquisitions to three tables and back. Each row keeps its
 * own level as a serialized record, beside columns for searching. Reading joins the tables and
 * folds the ordered rows into a tree, cut off at the wanted depth. Writing goes from the top down,
 * since each level needs the row id of the one above. Refusals can come after rows have been
 * written and no transaction is opened here, so undoing a partial change is up to the caller.
 */
#include <dbkro/wrappers/detail/fields.hpp>
#include <sulvar-local/FileStore.hpp>
#include <sulvar-local/PatientStore.hpp>
#include <sulvar-local/Refusal.hpp>
#include <sulvar-local/numberOperators.hpp>

#include <map>

namespace sulvar {
namespace {

using dbkro::detail::items;
using dbkro::detail::text;

// The left joins keep a patient without studies, with NULL in the other columns. The order puts
// the rows of one patient, and within it of one study, next to each other, which recordOfRow
// needs. Conditions may use the aliases p, s and a.
Rows select(Database& database, const std::string& columns, const Selection& selection)
{
    return database.query("SELECT " + columns +
                              " FROM patients p LEFT JOIN studies s ON s.patient = p.id"
                              " LEFT JOIN acquisitions a ON a.study = s.id WHERE " +
                              selection.condition + " ORDER BY p.id, s.id, a.id",
                          selection.values);
}

/// The last item of `list` if it is the record whose identifier stands in `column`, else that record, read
/// from the next column and appended. Null when the row has none.
template <class List>
auto recordOfRow(const Rows& row, int column, List*& list, RecordArchive& archive)
{
    using Record = std::remove_pointer_t<typename decltype(list->items)::value_type>;
    // A NULL from the left join reads as 0, which AUTOINCREMENT does not hand out.
    const int id = static_cast<int>(row.number(column));
    if (id == 0)
        return static_cast<Record*>(nullptr);
    // Comparing with the last item is enough because the rows are sorted. Patient, study and
    // acquisition ids of 1 1 1, 1 1 2 and 1 2 3 give one patient with two studies, the first
    // holding two acquisitions. ObjectID is set from the column, since the record holds whatever
    // number the client sent.
    if (!list || list->items.empty() || list->items.back()->ObjectID != id)
        archive.append(list, archive.read<Record>(row.bytes(column + 1)))->ObjectID = id;
    return list->items.back();
}

/// The first organ of each structure type. Stored ones stay, since stored reconstructions name them.
ns1__WSDictionary* mergedDictionary(const ns1__WSPatient& sent, const ns1__WSPatient* stored,
                                    RecordArchive& archive)
{
    auto* merged = archive.create<ns1__WSDictionary>();
    std::set<std::string> known;
    // The sent dictionary goes first, so its organ wins for a type that both have. With A sent and
    // A and B stored, the result is the sent A and the stored B.
    for (const ns1__WSPatient* patient : {&sent, stored})
        if (patient && patient->Dictionary)
            for (ns1__WSDictionaryOrgan* organ : items(patient->Dictionary->Organs))
                if (known.insert(text(organ->StructureType)).second)
                    archive.append(merged->Organs, organ);
    return merged;
}

/// From LaboID to ObjectID.
std::map<unsigned int, std::int64_t> acquisitionsOf(Database& database, const Selection& selection)
{
    std::map<unsigned int, std::int64_t> found;
    // Patients or studies without acquisitions yield rows with a NULL id, which are passed over.
    for (Rows rows = select(database, "a.labo_id, a.id", selection); rows.next();)
        if (rows.number(1) != 0)
            found[static_cast<unsigned int>(rows.number(0))] = rows.number(1);
    return found;
}

} // namespace

ns1__ArrayOfWSPatient* PatientStore::find(const Selection& selection, Depth depth)
{
    auto* patients = m_archive.create<ns1__ArrayOfWSPatient>();
    for (Rows row = select(m_database, "p.id, p.record, s.id, s.record, a.id, a.record", selection);
         row.next();) {
        // Not null, since each row comes from a patient. The same patient returns for each of its
        // acquisitions, even at a lesser depth, and is then found at the end of the list.
        ns1__WSPatient* patient = recordOfRow(row, 0, patients, m_archive);
        ns1__WSStudy* study = depth >= Studies ? recordOfRow(row, 2, patient->Studies, m_archive) : nullptr;
        if (study && depth >= Acquisitions)
            recordOfRow(row, 4, study->Acquisitions, m_archive);
    }
    return patients;
}

ns1__WSPatient* PatientStore::findOne(const Selection& selection, Depth depth)
{
    // The list belongs to the archive, so the reference and the returned record do not depend on a
    // local object. Of several matches, the one with the lowest id is returned.
    const auto& patients = find(selection, depth)->items;
    return patients.empty() ? nullptr : patients.front();
}

bool PatientStore::has(const Selection& selection)
{
    return select(m_database, "1", selection).next();
}

ns1__ArrayOfWSHopital* PatientStore::hospitals()
{
    auto* list = m_archive.create<ns1__ArrayOfWSHopital>();
    for (Rows rows = m_database.query("SELECT id, name FROM hospitals ORDER BY id"); rows.next();) {
        ns1__WSHopital* hospital = m_archive.append(list, m_archive.create<ns1__WSHopital>());
        hospital->HopitalID = static_cast<int>(rows.number(0));
        hospital->Nom = m_archive.createText(rows.bytes(1));
    }
    return list;
}

// With no stored patient and nothing listed, every acquisition counts as new and is stored.
void PatientStore::add(const ns1__WSPatient& patient)
{
    putStudies(patient, putPatient(patient, nullptr), false, {});
}

void PatientStore::update(const ns1__WSPatient& patient, bool deleteListed,
                          const std::set<unsigned int>& listed)
{
    // Looked up before anything is written, both to refuse an unknown ObjectID and to supply the
    // stored dictionary for merging.
    const ns1__WSPatient* stored = findOne(Selection::ofPatient(patient.ObjectID), Patients);
    if (!stored)
        throw Refusal("unknown patient");
    putStudies(patient, putPatient(patient, stored), deleteListed, listed);
}

void PatientStore::remove(const Selection& patient)
{
    const ns1__WSPatient* stored = findOne(patient, Patients);
    if (!stored)
        throw Refusal("unknown patient");
    // The blocks table has no foreign key, so the files must go while the acquisitions can still
    // name them. Deleting the patient then takes its studies and acquisitions along by cascade.
    for (const auto& acquisition : acquisitionsOf(m_database, patient))
        FileStore(m_database).removeAll(acquisition.first);
    m_database.run("DELETE FROM patients WHERE id = ?", {stored->ObjectID});
}

std::int64_t PatientStore::putPatient(const ns1__WSPatient& patient, const ns1__WSPatient* stored)
{
    // The table's UNIQUE constraint covers the same three columns. Asking first gives the client a
    // refusal that it can understand instead of a database error.
    const ns1__WSPatient* namesake = findOne(
        Selection::ofIdentity(text(patient.Name), text(patient.Firstname), text(patient.Birthday)), Patients);
    // Patient 5 may keep its own identity, but may not take that of patient 8. A new patient may
    // not match anyone.
    if (namesake && !(stored && stored->ObjectID == namesake->ObjectID))
        throw Refusal("a patient of this name, first name and birthday is already stored");

    // The shallow copy drops the studies from the record while the sent patient keeps them for
    // putStudies.
    ns1__WSPatient alone = patient;
    alone.Studies = nullptr;
    alone.Dictionary = mergedDictionary(patient, stored, m_archive);
    // A NULL id makes SQLite assign one; a stored id leads to the update. INSERT OR REPLACE would
    // not do, since it deletes the old row and its studies with it by cascade. RETURNING yields a
    // row either way, so the optional holds a value.
    return *m_database.number(
        "INSERT INTO patients VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (id) DO UPDATE SET"
        " (name, firstname, birthday, birth_day_digits, id_dicom, record) = (?2, ?3, ?4, ?5, ?6, ?7) "
        "RETURNING id",
        {stored ? Value(stored->ObjectID) : Value(), text(patient.Name), text(patient.Firstname),
         text(patient.Birthday), dayDigits(text(patient.Birthday)), text(patient.IDDicom),
         Blob{m_archive.write(alone)}});
}

// If study 7 belongs to patient 2 but is sent with patient 3, the inner SELECT finds nothing and
// its NULL leads to a new row, so study 7 stays as it was.
std::int64_t PatientStore::putStudy(const ns1__WSStudy& study, std::int64_t patientID)
{
    // An empty name becomes NULL, which the NOT NULL column rejects, and a known name breaks
    // UNIQUE. OR IGNORE passes over both.
    m_database.run("INSERT OR IGNORE INTO hospitals (name) VALUES (nullif(?, ''))", {text(study.Hopital)});
    ns1__WSStudy alone = study;
    alone.Acquisitions = nullptr;
    // An ObjectID that is not of this patient means a new study.
    return *m_database.number(
        "INSERT INTO studies VALUES ((SELECT id FROM studies WHERE id = ?1 AND patient = ?2), ?2, ?3, ?4, "
        "?5, ?6)"
        " ON CONFLICT (id) DO UPDATE SET (hospital, modality, zone, record) = (?3, ?4, ?5, ?6) RETURNING id",
        {study.ObjectID, patientID, text(study.Hopital), text(study.Modality), text(study.Acquisition_Zo),
         Blob{m_archive.write(alone)}});
}

void PatientStore::putAcquisition(const ns1__WSAcquisition& acquisition, std::int64_t studyID, Value id)
{
    // Has to come before the record is written below, so that the numbers are stored with it. It
    // works on the caller's pipeline, not on a copy.
    if (acquisition.Pipeline)
        numberOperators(*acquisition.Pipeline, m_archive);
    // The conflict branch sets the study too, so an acquisition sent under another study moves
    // there and keeps its id.
    m_database.run("INSERT INTO acquisitions VALUES (?1, ?2, ?3, ?4, ?5)"
                   " ON CONFLICT (id) DO UPDATE SET (study, labo_id, day_digits, record) = (?2, ?3, ?4, ?5)",
                   {std::move(id), studyID, acquisition.LaboID, dayDigits(text(acquisition.Date)),
                    Blob{m_archive.write(acquisition)}});
}

// Take 10, 11 and 12 as stored, 10 and 13 as sent, and 10 and 11 as listed. With deleteListed, 10
// is rewritten without its files, 11 is deleted, 12 stays and 13 is not stored. Without it, 10 is
// rewritten and keeps its files, 13 is added, and 11 and 12 stay.
void PatientStore::putStudies(const ns1__WSPatient& patient, std::int64_t patientID, bool deleteListed,
                              const std::set<unsigned int>& listed)
{
    FileStore files(m_database);
    // Taken before the loop, so that acquisitions stored by this call do not pass for former ones.
    const auto stored = acquisitionsOf(m_database, Selection::ofPatient(patientID));
    std::set<unsigned int> sent;
    for (const ns1__WSStudy* study : items(patient.Studies)) {
        // Studies are stored whether or not one of their acquisitions is. Stored studies that were
        // not sent stay untouched.
        const std::int64_t studyID = putStudy(*study, patientID);
        for (const ns1__WSAcquisition* acquisition : items(study->Acquisitions)) {
            const unsigned int laboID = acquisition->LaboID;
            const auto former = stored.find(laboID);
            const bool isNew = former == stored.end();
            if (laboID == 0)
                throw Refusal("an acquisition has no LaboID");
            // A failed insert means the same LaboID twice in one request. A LaboID that is new to
            // this patient but found in the table belongs to another patient.
            if (!sent.insert(laboID).second || (isNew && has(Selection::ofAcquisition(laboID))))
                throw Refusal("LaboID already in use: " + std::to_string(laboID));

            if (listed.count(laboID) || (isNew && !deleteListed)) {
                // A new acquisition must not inherit blocks still kept under its number. An
                // ordinary update leaves the files alone.
                if (isNew || deleteListed)
                    files.removeAll(laboID);
                putAcquisition(*acquisition, studyID, isNew ? Value() : Value(former->second));
            }
        }
    }
    // Runs after the loop, because only then is it known which listed acquisitions were not sent.
    for (const auto& [laboID, id] : stored)
        if (deleteListed && listed.count(laboID) && !sent.count(laboID))
            m_database.run("DELETE FROM acquisitions WHERE id = ?", {id});
}

} // namespace sulvar
