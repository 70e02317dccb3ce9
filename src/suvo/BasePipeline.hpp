#pragma once

#include <suvo/ProcessObject.hpp>

namespace suvo {

/// An operator made of operators; ProcessObject explains how updates and invalidation cross it.
///
/// All its ports are proxies. Inner operators connect their inputs to getInputPort(i), and the PortProxy
/// at getOutputPort(i) is connected to an inner output, or straight to one of the inputs.
class BasePipeline : public ProcessObject {
public:
    BasePipeline();
    ~BasePipeline() override;

    /// Updates the operators behind the connected outputs. The pipeline's observers are not told.
    void update() override;
    bool isComposite() override { return true; }
    void print() const override;
    /// True when one of the registered operators is invalidated, asked in order until one is.
    bool isInvalidated() override;
    /// Invalidates what is connected to the inputs.
    void setToInvalidated() override { invalidatePipelineInputs(); }
    void addOutput(const std::string& type) override;
    void generateData() override {}
    virtual void setInputPort(unsigned int i, const Port* port);

    /// Deletes the port if it is one of the pipeline's. Later ports move down by one.
    void removePort(Port* port);

    /// Shares the operator, becomes its parent and hands it the requested region. Throws
    /// std::invalid_argument for an empty pointer, and when the pipeline would come to contain itself.
    void registerOperator(boost::shared_ptr<ProcessObject> op);
    /// The operator's ports stay connected.
    void unRegisterOperator(boost::shared_ptr<ProcessObject> op);
    bool isContainingProcessObject(boost::shared_ptr<const ProcessObject> op) const;
    bool isContainingProcessObject(const ProcessObject* op) const;
    std::vector<ProcessObject*> getOperators() const;

    using ProcessObject::setRequestedRegionOfInterest;
    /// Hands the region to the operators at the entry: those behind an input, and those without inputs.
    void setRequestedRegionOfInterest(boost::shared_ptr<const RoiObject> roi);
    void manageResquestedROIassignation();
    /// Passes over the outputs that have no data or hold the requested region already.
    void assignResquestedROItoOperator(ProcessObject* op);

protected:
    boost::shared_ptr<const RoiObject> m_requestedROI;
    std::vector<boost::shared_ptr<ProcessObject>> m_operators;

private:
    bool isWithin(const ProcessObject& op) const;
};

} // namespace suvo
