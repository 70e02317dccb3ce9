/*
 * Converts a reconstruction with its display settings, volume figures, image and parameters. On
 * the way out, the record is tied to an organ record of the patient by comparing structure types,
 * so the patient's dictionary must be filled beforehand. On the way in, that organ record is not
 * read: the structure type alone makes the link to the dictionary.
 */
#include <dbkro/wrappers/ImageWrapper.hpp>
#include <dbkro/wrappers/ParamWrapper.hpp>
#include <dbkro/wrappers/ReconstructionWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <kro/adopt.hpp>

namespace dbkro {

using detail::build;
using detail::items;
using detail::text;

ns1__WSReconstruction* ReconstructionWrapper::getWSReconstruction(kro::CReconstruction* reconstruction,
                                                                  ns1__WSPatient* patient)
{
    auto record = build<ns1__WSReconstruction>();
    record->IsVisible = reconstruction->isVisible;
    record->R = reconstruction->red;
    record->G = reconstruction->green;
    record->B = reconstruction->blue;
    record->A = reconstruction->alpha;
    record->IsClosed = reconstruction->isClosed;
    record->IsAutomatic = reconstruction->isAutomatic;
    record->MaskGenerated = reconstruction->maskGenerated;
    record->Level = reconstruction->level;
    record->Label = reconstruction->label;
    record->MT = reconstruction->isMT;
    record->Generated3D = reconstruction->generated3D;
    record->AvgVolume = reconstruction->avgVolume;
    record->VolStdDeviation = reconstruction->volStdDeviation;
    record->VolPctConfidence = reconstruction->volPctConfidence;
    // From here on the record points at the model's own strings, so changing one of them also
    // changes what will be sent.
    record->ReconstructionFormat = &reconstruction->reconstructionFormat;
    record->OrganName = &reconstruction->organName;
    record->Path = &reconstruction->path;
    record->StructureType = &reconstruction->structureType;
    record->ReconstructionTime = &reconstruction->reconstructionTime;
    record->Type3D = &reconstruction->type3D;
    // The image record is new and therefore owned, unlike the organ record further down. Without
    // an image the field is left as it is.
    if (reconstruction->image)
        record->Image = record->own(ImageWrapper::getWSImage(reconstruction->image));
    detail::setParameters(*record, *reconstruction);
    // The loop does not stop at a match, so the last one wins: if organs 1 and 4 have the same
    // structure type, organ 4 is taken. The organ is not passed to own(), because it belongs to
    // the patient's tree and would otherwise be freed twice. Without a dictionary or a match, the
    // field stays unset.
    if (patient->Dictionary)
        for (ns1__WSDictionaryOrgan* organ : items(patient->Dictionary->Organs))
            if (text(organ->StructureType) == reconstruction->structureType)
                record->DictionaryOrgan = organ;
    return record.release();
}

kro::CReconstruction* ReconstructionWrapper::getKROReconstruction(ns1__WSReconstruction* record,
                                                                  kro::CAcquisition* acquisition)
{
    detail::UnfoldingBudget::charge(sizeof(kro::CReconstruction));
    // The acquisition is only passed to the constructor here; adding the result to its list is
    // left to the caller.
    auto reconstruction = std::make_unique<kro::CReconstruction>(
        record->IsVisible, record->R, record->G, record->B, record->A, text(record->ReconstructionFormat),
        text(record->OrganName), acquisition, text(record->Path));
    reconstruction->isClosed = record->IsClosed;
    reconstruction->isAutomatic = record->IsAutomatic;
    reconstruction->maskGenerated = record->MaskGenerated;
    // The casts keep the low 8 bits of the level and the low 16 bits of the label: a level of 300
    // would become 44, and a label of 70000 would become 4464.
    reconstruction->level = static_cast<unsigned char>(record->Level);
    reconstruction->label = static_cast<unsigned short>(record->Label);
    reconstruction->isMT = record->MT;
    reconstruction->generated3D = record->Generated3D;
    reconstruction->avgVolume = record->AvgVolume;
    reconstruction->volStdDeviation = record->VolStdDeviation;
    reconstruction->volPctConfidence = record->VolPctConfidence;
    reconstruction->structureType = text(record->StructureType);
    reconstruction->reconstructionTime = text(record->ReconstructionTime);
    reconstruction->type3D = text(record->Type3D);
    // Must follow the assignment of structureType, from which the link is made.
    reconstruction->dictionaryOrgan = kro::OrganLink(reconstruction->structureType);
    // A record without an image leaves the one that the constructor set.
    if (record->Image)
        kro::replace(reconstruction->image, ImageWrapper::getKROImageFile(record->Image));
    ParamWrapper::setKROParam(record->ParamElements, reconstruction.get());
    return reconstruction.release();
}

} // namespace dbkro
