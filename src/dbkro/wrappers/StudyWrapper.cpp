/*
 * Converts a study with its acquisitions and parameters, as the step between PatientWrapper and
 * AcquisitionWrapper. The patient record is passed down on the way out, and the new study becomes
 * the parent of its acquisitions on the way in.
 */
#include <dbkro/wrappers/AcquisitionWrapper.hpp>
#include <dbkro/wrappers/ParamWrapper.hpp>
#include <dbkro/wrappers/StudyWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <kro/adopt.hpp>

#include <iostream>

namespace dbkro {

using detail::build;
using detail::items;
using detail::text;

ns1__WSStudy* StudyWrapper::getWSStudy(kro::CStudy* study, ns1__WSPatient* patient)
{
    auto record = build<ns1__WSStudy>();
    // A negative identifier is sent as 0, and one that is received is read as 0.
    record->ObjectID = detail::identifier(study->dbID);
    record->RisID = &study->risId;
    record->Hopital = &study->hospital;
    record->Modality = &study->modality;
    record->UID = &study->uid;
    record->Acquisition_Zo = &study->acquisitionZone;
    // `patient` is handed on unchanged to each acquisition, since its organ records are what the
    // records further down refer to.
    record->fill(record->Acquisitions, study->acquisitions, AcquisitionWrapper::getWSAcquisition, patient);
    detail::setParameters(*record, *study);
    return record.release();
}

kro::CStudy* StudyWrapper::getKROStudy(ns1__WSStudy* record, kro::CPatient* patient)
{
    std::cout << "StudyWrapper::getKROStudy" << std::endl;
    detail::UnfoldingBudget::charge(sizeof(kro::CStudy));
    auto study = std::make_unique<kro::CStudy>(text(record->Hopital), text(record->Modality),
                                               text(record->Acquisition_Zo), patient, text(record->RisID));
    // The constructor takes no UID, so it is set separately.
    study->uid = text(record->UID);
    study->dbID = detail::identifier(record->ObjectID);
    // The acquisitions may keep this pointer as their parent, because release() hands over the
    // same object without moving it.
    for (ns1__WSAcquisition* acquisition : items(record->Acquisitions))
        kro::adopt(study->acquisitions, AcquisitionWrapper::getKROAcquisition(acquisition, study.get()));
    ParamWrapper::setKROParam(record->ParamElements, study.get());
    return study.release();
}

} // namespace dbkro
