/*
 * Copies organ descriptions field by field between the host's objects and the model's records, in
 * both directions. The way in builds a whole new list and exchanges it with
 * DictionaryOrgan::m_vectAllOrgans; the way out reads that same list and makes one host organ per
 * entry. The list is shared by the whole process, and the two directions are linked only through
 * it.
 */
#include <kro/convertDictionary.hpp>
#include <kro/detail/hostChildren.hpp>
#include <qxTools/Factory.hpp>

#include <memory>

namespace kro {

DictionaryOrgan* convertToKroDictionaryOrgan(boost::shared_ptr<const data::DictionaryOrgan> organ)
{
    // The smart pointer frees the record if copying a field throws; release at the end hands it to
    // the caller.
    auto result = std::make_unique<DictionaryOrgan>();
    result->structureType = organ->getCRefStructureType();
    result->structAnatLabel = organ->getCRefSALabel();
    result->belongsTo = organ->getCRefBelongsTo();
    result->isMedicalStructure = organ->getIsMedicalStructure();
    result->allOrgansColor = organ->getAOColor();
    result->avgVolume = organ->getAvgVolume();
    result->volStdDeviation = organ->getVolStdDeviation();
    result->examsNumber = organ->getNbExams();
    result->position = organ->getCRefPosition();
    result->iconPath = organ->getCRefIconPath().string();
    result->red = organ->getRed();
    result->green = organ->getGreen();
    result->blue = organ->getBlue();
    // A host alpha of 0.25 is kept as 0.75, and the way out returns 0.75 unchanged.
    result->alpha = 1.0 - organ->getAlpha();
    result->texturePath = organ->getCRefTexturePath().string();
    result->avgTriangleNumber = organ->getAvgTriangleNb();
    result->segmentationMin = organ->getSegMin();
    result->segmentationMax = organ->getSegMax();
    result->modality = organ->getCRefModality();
    result->surfaceElasticity = organ->getSurfaceElasticity();
    result->surfaceRupture = organ->getSurfaceRupture();
    result->interiorRupture = organ->getInteriorRupture();
    result->comment = organ->getCRefComment();
    return result.release();
}

void convertToKroDictionary(boost::shared_ptr<const data::Dictionary> dictionary)
{
    // Filled aside, so a throw while an element is checked or copied leaves the shared list
    // untouched.
    std::vector<DictionaryOrgan> organs;
    // Each record is copied into the vector by value, then the temporary smart pointer deletes the
    // original at the end of the statement.
    for (const auto& organ : detail::hostChildren<data::DictionaryOrgan>(dictionary->getDictionaryOrgans()))
        organs.push_back(*std::unique_ptr<DictionaryOrgan>(convertToKroDictionaryOrgan(organ)));
    // Swapping vectors does not throw. The former entries die with the local at the closing brace,
    // so pointers into the old list are invalid after the call.
    DictionaryOrgan::m_vectAllOrgans.swap(organs);
}

boost::shared_ptr<data::DictionaryOrgan> convertToDataDictionaryOrgan(const DictionaryOrgan* organ)
{
    auto host = qxTools::Factory::New<data::DictionaryOrgan>();
    host->setCRefStructureType(organ->structureType);
    host->setCRefSALabel(organ->structAnatLabel);
    host->setIsMedicalStructure(organ->isMedicalStructure);
    host->setAOColor(organ->allOrgansColor);
    host->setAvgVolume(organ->avgVolume);
    host->setVolStdDeviation(organ->volStdDeviation);
    host->setNbExams(organ->examsNumber);
    host->setCRefPosition(organ->position);
    host->setCRefIconPath(organ->iconPath);
    host->setRed(organ->red);
    host->setGreen(organ->green);
    host->setBlue(organ->blue);
    host->setAlpha(organ->alpha);
    host->setCRefTexturePath(organ->texturePath);
    host->setAvgTriangleNb(organ->avgTriangleNumber);
    host->setSegMin(organ->segmentationMin);
    host->setSegMax(organ->segmentationMax);
    host->setCRefModality(organ->modality);
    host->setSurfaceElasticity(organ->surfaceElasticity);
    host->setSurfaceRupture(organ->surfaceRupture);
    host->setInteriorRupture(organ->interiorRupture);
    host->setCRefComment(organ->comment);
    host->setCRefBelongsTo(organ->belongsTo);
    return host;
}

boost::shared_ptr<data::Dictionary> convertToDataDictionary()
{
    auto host = qxTools::Factory::New<data::Dictionary>();
    for (const DictionaryOrgan& organ : DictionaryOrgan::m_vectAllOrgans)
        host->setDictionaryOrgan(convertToDataDictionaryOrgan(&organ));
    return host;
}

} // namespace kro
