#pragma once

#include <kro/CFrame.hpp>
#include <kro/CParam.hpp>
#include <kro/CReconstruction.hpp>
#include <kro/Image.hpp>
#include <kro/Pipeline.hpp>

#include <list>
#include <vector>

namespace kro {

class CStudy;

class CAcquisition : public CParam {
public:
    /// The main image is a default one with the path "unknown".
    CAcquisition(unsigned int acquisitionIndex, const std::string& date, CStudy* parent,
                 const std::string& imageType, const std::string& uid);

    /// The main image is a default one with that path and spacing; the UID is "unknown".
    CAcquisition(const std::string& date, unsigned int acquisitionIndex, const std::string& imageType,
                 const std::string& imageFormat, const std::string& imagePath, bool isMain, bool isNormalDir,
                 float spacingX, float spacingY, float spacingZ, float sliceThickness, unsigned int laboID,
                 CStudy* parent)
        : CAcquisition(acquisitionIndex, date, parent, imageType, "unknown")
    {
        this->imageFormat = imageFormat;
        this->isMain = isMain;
        this->isNormalDir = isNormalDir;
        this->sliceThickness = sliceThickness;
        this->laboID = laboID;
        image->path = imagePath;
        image->spacing[0] = spacingX;
        image->spacing[1] = spacingY;
        image->spacing[2] = spacingZ;
    }

    CAcquisition(const CAcquisition&) = delete;
    CAcquisition& operator=(const CAcquisition&) = delete;
    ~CAcquisition() override;

    unsigned char pixelDepth = 8; ///< Not maintained: the depth in use is that of the main image.
    float sliceThickness = 0;
    unsigned char axe = 4;
    bool unsignedFlag = false;
    unsigned int acquisitionIndex;
    std::string imageType;
    std::string imageFormat = "unknown";
    std::string date;
    std::string time;
    bool isMain = true;
    bool isNormalDir = true;
    std::string uid;
    int dbID = -1;           ///< -1 when the record does not come from the database.
    unsigned int laboID = 0; ///< The key by which the service finds the acquisition; 0 when unset.
    unsigned int netID = 0;
    std::string sendToLaboAt;
    std::string receiveFromLaboAt;
    std::string sendToBDDAt;
    std::string disponibilityAt;
    double patientSize = 0;
    double patientWeight = 0;
    double radiations = 0;
    std::string printer;
    std::string printerCorp;
    std::string patientPosition;
    CStudy* parent;
    std::list<CFrame*> frames;                     ///< Owned.
    std::vector<CReconstruction*> reconstructions; ///< Owned.
    Image* image = nullptr;                        ///< Owned: the main image.
    Image* structAnat = nullptr;                   ///< Owned, optional: the structural-anatomy image.
    Pipeline* pipeline = nullptr;                  ///< Owned, optional.
};

} // namespace kro
