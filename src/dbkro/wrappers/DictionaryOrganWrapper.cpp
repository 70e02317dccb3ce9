#include <dbkro/wrappers/DictionaryOrganWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>

namespace dbkro {

using detail::build;
using detail::text;

ns1__WSDictionaryOrgan* DictionaryOrganWrapper::getWSDicoOrgan(kro::DictionaryOrgan& organ)
{
    auto record = build<ns1__WSDictionaryOrgan>();
    record->StructureType = record->copy(organ.structureType);
    record->SALabel = record->copy(organ.structAnatLabel);
    record->Position = record->copy(organ.position);
    record->IconPath = record->copy(organ.iconPath);
    record->TexturePath = record->copy(organ.texturePath);
    record->Modality = record->copy(organ.modality);
    record->Comment = record->copy(organ.comment);
    record->ExamsNumber = static_cast<int>(organ.examsNumber);
    record->AvgTriangleNumber = static_cast<int>(organ.avgTriangleNumber);
    record->AllOrgansColor = static_cast<int>(organ.allOrgansColor);
    record->AvgVolume = organ.avgVolume;
    record->VolStdDeviation = organ.volStdDeviation;
    record->R = organ.red;
    record->G = organ.green;
    record->B = organ.blue;
    record->A = organ.alpha;
    record->SegmentationMin = organ.segmentationMin;
    record->SegmentationMax = organ.segmentationMax;
    record->SurfaceElasticity = organ.surfaceElasticity;
    record->SurfaceRupture = organ.surfaceRupture;
    record->InteriorRupture = organ.interiorRupture;
    record->IsMedicalStructure = organ.isMedicalStructure;
    if (!organ.belongsTo.empty()) {
        record->ArrayBelongsTo = record->own(new ns1__ArrayOfString);
        record->ArrayBelongsTo->items = organ.belongsTo;
    }
    return record.release();
}

kro::DictionaryOrgan* DictionaryOrganWrapper::getKRODicoOrgan(ns1__WSDictionaryOrgan* record)
{
    detail::UnfoldingBudget::charge(sizeof(kro::DictionaryOrgan));
    auto organ = std::make_unique<kro::DictionaryOrgan>();
    organ->structureType = text(record->StructureType);
    organ->structAnatLabel = text(record->SALabel);
    organ->position = text(record->Position);
    organ->iconPath = text(record->IconPath);
    organ->texturePath = text(record->TexturePath);
    organ->modality = text(record->Modality);
    organ->comment = text(record->Comment);
    organ->examsNumber = record->ExamsNumber;
    organ->avgTriangleNumber = record->AvgTriangleNumber;
    organ->allOrgansColor = record->AllOrgansColor;
    organ->avgVolume = record->AvgVolume;
    organ->volStdDeviation = record->VolStdDeviation;
    organ->red = record->R;
    organ->green = record->G;
    organ->blue = record->B;
    organ->alpha = record->A;
    organ->segmentationMin = record->SegmentationMin;
    organ->segmentationMax = record->SegmentationMax;
    organ->surfaceElasticity = record->SurfaceElasticity;
    organ->surfaceRupture = record->SurfaceRupture;
    organ->interiorRupture = record->InteriorRupture;
    organ->isMedicalStructure = record->IsMedicalStructure;
    if (record->ArrayBelongsTo) {
        for (const std::string& group : record->ArrayBelongsTo->items)
            detail::UnfoldingBudget::charge(group.size() + sizeof group);
        organ->belongsTo = record->ArrayBelongsTo->items;
    }
    return organ.release();
}

} // namespace dbkro
