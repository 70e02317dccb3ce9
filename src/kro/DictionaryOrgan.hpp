#pragma once

#include <kro/CParam.hpp>

#include <vector>

namespace kro {

/// An anatomical structure with its display, segmentation and tissue properties.
class DictionaryOrgan : public CParam {
public:
    /// The process-wide dictionary, in the order of arrival. A structure type may repeat, and then its
    /// first entry counts. There is no lock: one thread only may use it.
    static std::vector<DictionaryOrgan> m_vectAllOrgans;

    DictionaryOrgan();
    DictionaryOrgan(const DictionaryOrgan&);
    DictionaryOrgan& operator=(const DictionaryOrgan&);
    ~DictionaryOrgan() override;

    std::string structureType = "DefaultConstructorStructureType"; ///< The key of the dictionary.
    std::string structAnatLabel = "DefaultConstructorSaLabel";
    std::vector<std::string> belongsTo;
    bool isMedicalStructure = true;
    unsigned int allOrgansColor = 255;
    double avgVolume = 0;
    double volStdDeviation = 0;
    unsigned int examsNumber = 0;
    std::string position = "DefaultConstructorPosition";
    std::string iconPath = "DefaultConstructorIconPath";
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    std::string texturePath = "DefaultConstructorTexturePath";
    unsigned int avgTriangleNumber = 9000;
    double segmentationMin = -1024;
    double segmentationMax = 2000;
    std::string modality = "DefaultConstructorModality";
    double surfaceElasticity = 0;
    double surfaceRupture = 0;
    double interiorRupture = 0;
    std::string comment = "DefaultConstructorComment";
};

} // namespace kro
