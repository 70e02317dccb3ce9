#pragma once

#include <kro/CParam.hpp>

#include <limits>

namespace kro {

class CAcquisition;

/// One image frame of an acquisition. Its position is the largest float until it is known.
class CFrame : public CParam {
public:
    CFrame(bool littleEndian, std::string fullPath, CAcquisition* parent)
        : littleEndian(littleEndian), parent(parent), fullPath(std::move(fullPath))
    {
    }
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;
    ~CFrame() override { delete[] buffer; }

    unsigned char* buffer = nullptr; ///< Owned.
    double positionX = std::numeric_limits<float>::max();
    double positionY = std::numeric_limits<float>::max();
    double positionZ = std::numeric_limits<float>::max();
    bool littleEndian;
    CAcquisition* parent;
    std::string fullPath;
};

} // namespace kro
