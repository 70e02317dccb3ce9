#pragma once

#include <sulvar-local/RecordArchive.hpp>
#include <sulvar-local/Selection.hpp>

#include <set>

namespace sulvar {

/// The patient records. Patients, studies and acquisitions get an ObjectID when they are first stored and
/// keep it; a patient's name, first name and birthday together are unique, and so is a LaboID.
///
/// Returned records belong to the archive. A write that throws may be half done: the caller undoes it.
class PatientStore {
public:
    enum Depth { Patients, Studies, Acquisitions };

    PatientStore(Database& database, RecordArchive& archive) : m_database(database), m_archive(archive) {}

    /// In the order of arrival, each patient with only its selected studies and acquisitions.
    ns1__ArrayOfWSPatient* find(const Selection& selection, Depth depth = Acquisitions);
    /// Null when there is none.
    ns1__WSPatient* findOne(const Selection& selection, Depth depth = Acquisitions);
    bool has(const Selection& selection);
    /// Every hospital that a study has named. Their towns are not known.
    ns1__ArrayOfWSHopital* hospitals();

    void add(const ns1__WSPatient& patient);

    /// Brings the stored patient of that ObjectID up to date with `patient`, which may be stale or hold
    /// only some of its acquisitions. So of the stored acquisitions only those in `listed` change:
    /// - without `deleteListed` they are replaced, and acquisitions not yet stored are added;
    /// - with it they are replaced and lose their files, or are removed when `patient` lacks them. The
    ///   files of a removed one stay for DeleteAcquisitionDataFromDB.
    void update(const ns1__WSPatient& patient, bool deleteListed, const std::set<unsigned int>& listed);

    /// With its files. Throws Refusal when there is none.
    void remove(const Selection& patient);

private:
    std::int64_t putPatient(const ns1__WSPatient& patient, const ns1__WSPatient* stored);
    std::int64_t putStudy(const ns1__WSStudy& study, std::int64_t patientID);
    void putAcquisition(const ns1__WSAcquisition& acquisition, std::int64_t studyID, Value id);
    void putStudies(const ns1__WSPatient& patient, std::int64_t patientID, bool deleteListed,
                    const std::set<unsigned int>& listed);

    Database& m_database;
    RecordArchive& m_archive;
};

} // namespace sulvar
