/*
 * Turns a patient with its organs, studies and parameters into one record tree, and such a tree
 * back into a model patient. Both directions deal with the dictionary before the studies, which
 * are handed to StudyWrapper together with the patient they belong to. The half-made result stays
 * in a smart pointer until the last step, so that an exception on the way destroys it.
 */
#include <dbkro/wrappers/DictionaryWrapper.hpp>
#include <dbkro/wrappers/ParamWrapper.hpp>
#include <dbkro/wrappers/PatientWrapper.hpp>
#include <dbkro/wrappers/StudyWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <kro/adopt.hpp>

namespace dbkro {

using detail::build;
using detail::items;
using detail::text;

ns1__WSPatient* PatientWrapper::getWSPatient(kro::CPatient* patient)
{
    auto record = build<ns1__WSPatient>();
    record->ObjectID = detail::identifier(patient->dbID);
    record->Name = &patient->name;
    record->Firstname = &patient->firstname;
    record->IDDicom = &patient->idDicom;
    record->Birthday = &patient->birthdate;
    record->HospitalDatabase = &patient->parentBase;
    record->Sex = patient->sex;
    // Before the studies, whose reconstructions refer to its organs.
    DictionaryWrapper::getWSDico(record.get());
    // getWSDico only sets the field; owning the dictionary here is what frees it together with the
    // patient record.
    record->own(record->Dictionary);
    record->fill(record->Studies, patient->studies, StudyWrapper::getWSStudy, record.get());
    detail::setParameters(*record, *patient);
    return record.release();
}

kro::CPatient* PatientWrapper::getKROPatient(ns1__WSPatient* record)
{
    DictionaryWrapper::getKRODico(record);
    detail::UnfoldingBudget::charge(sizeof(kro::CPatient));
    // The model holds the sex as a flag: 1 gives true, and 0, 2 or any other number gives false.
    auto patient = std::make_unique<kro::CPatient>(text(record->Name), text(record->Firstname),
                                                   text(record->IDDicom), text(record->Birthday),
                                                   record->Sex == 1, text(record->HospitalDatabase));
    patient->dbID = detail::identifier(record->ObjectID);
    for (ns1__WSStudy* study : items(record->Studies))
        kro::adopt(patient->studies, StudyWrapper::getKROStudy(study, patient.get()));
    ParamWrapper::setKROParam(record->ParamElements, patient.get());
    return patient.release();
}

} // namespace dbkro
