#pragma once

#include <kro/CParam.hpp>
#include <kro/Image.hpp>
#include <kro/OrganLink.hpp>

namespace kro {

class CAcquisition;

/// One reconstructed organ of an acquisition.
class CReconstruction : public CParam {
public:
    CReconstruction(bool isVisible, double red, double green, double blue, double alpha,
                    std::string reconstructionFormat, std::string organName, CAcquisition* parent,
                    std::string path)
        : isVisible(isVisible), red(red), green(green), blue(blue), alpha(alpha),
          reconstructionFormat(std::move(reconstructionFormat)), organName(std::move(organName)),
          parent(parent), path(std::move(path))
    {
    }
    CReconstruction(const CReconstruction&) = delete;
    CReconstruction& operator=(const CReconstruction&) = delete;
    ~CReconstruction() override { delete image; }

    bool isVisible;
    double red;
    double green;
    double blue;
    double alpha;
    std::string reconstructionFormat;
    std::string organName;
    std::string structureType; ///< The key into the organ dictionary.
    CAcquisition* parent;
    bool isClosed = false;
    bool isAutomatic = true;
    double avgVolume = -1;
    double volStdDeviation = -1;
    double volPctConfidence = 0;
    std::string reconstructionTime;
    bool maskGenerated = true; ///< The file of `image` exists.
    unsigned char level = 0;
    unsigned short label = 0;
    bool isMT = false;
    bool generated3D = true; ///< The file at `path` exists.
    std::string type3D;
    std::string path;          ///< Relative to a local root folder.
    int dbID = -1;             ///< -1 when the record does not come from the database.
    OrganLink dictionaryOrgan; ///< Null until whoever sets `structureType` sets it.
    Image* image = new Image;  ///< Owned; may be null.
};

} // namespace kro
