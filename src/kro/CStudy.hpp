#pragma once

#include <kro/CAcquisition.hpp>
#include <kro/CParam.hpp>

#include <vector>

namespace kro {

class CPatient;

class CStudy : public CParam {
public:
    CStudy(std::string hospital, std::string modality, std::string acquisitionZone, CPatient* parent,
           std::string risId)
        : hospital(std::move(hospital)), modality(std::move(modality)),
          acquisitionZone(std::move(acquisitionZone)), parent(parent), risId(std::move(risId))
    {
        acquisitions.reserve(20);
    }
    CStudy(const CStudy&) = delete;
    CStudy& operator=(const CStudy&) = delete;
    ~CStudy() override;

    std::string hospital;
    std::string modality;
    std::string acquisitionZone;
    CPatient* parent;
    std::string risId;
    std::string uid;
    int dbID = -1;                           ///< -1 when the record does not come from the database.
    std::vector<CAcquisition*> acquisitions; ///< Owned.
};

} // namespace kro
