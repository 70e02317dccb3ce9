#pragma once

#include <kro/ProcessObject.hpp>

#include <list>
#include <utility>
#include <vector>

namespace kro {

/// An operator, which is not owned, and one of its ports. The pipeline itself stands for its own ports.
using OperatorPort = std::pair<const ProcessObject*, int>;

/// First the consuming end, second the producing end.
using Link = std::pair<OperatorPort, OperatorPort>;

/// A stored pipeline: an operator that holds further operators and the links between their ports.
class Pipeline : public ProcessObject {
public:
    Pipeline();
    ~Pipeline() override;

    std::vector<ProcessObject*> operators; ///< Owned; an operator may itself be a pipeline.
    std::list<Link> links; ///< Unchecked: a link may repeat, or name an operator that is not listed.
    std::string structureType = "Undefined";
    bool isUsingROI = false;
    bool isOutputImageValidatedAsOrgan = false;
    int purpose = 0;
};

} // namespace kro

// Code written to the model's interface names both without namespace.
using kro::Link;
using kro::OperatorPort;
