#pragma once

#include <kro/CParam.hpp>
#include <kro/Image.hpp>
#include <kro/ProcessObjectParameter.hpp>

#include <vector>

namespace kro {

/// The stored description of one operator of a pipeline. Nothing in the model runs it.
class ProcessObject : public CParam {
public:
    ProcessObject() = default;
    ProcessObject(const ProcessObject&) = delete;
    ProcessObject& operator=(const ProcessObject&) = delete;
    ~ProcessObject() override;

    /// Keeps one output image per port: new ports get a default image, the images of removed ones are
    /// deleted.
    void setOutputPortsNumber(unsigned int count);

    std::string operatorName = "NO_NAME";
    std::vector<ProcessObjectParameter*> parameters; ///< Owned.
    int reservedValue = 0;
    std::vector<Image*> outputImages; ///< Owned; one per output port.
    unsigned int inputPortsNumber = 0;
    unsigned int outputPortsNumber = 0;
    Image* roiImage = nullptr; ///< Owned, optional: the region of interest.
    unsigned short index = 0;  ///< The treatment index.
    bool upToDate = false;
};

} // namespace kro
