#pragma once

#include <suvo/IObserver.hpp>
#include <suvo/Object.hpp>
#include <suvo/OperatorWatch.hpp>
#include <suvo/Parameter.hpp>
#include <suvo/PortData.hpp>
#include <suvo/PortProxy.hpp>

#include <ios>
#include <set>
#include <string>
#include <vector>

namespace suvo {

/// Base of every operator. A derived class declares its ports and parameters and implements generateData().
///
/// Invalidation is pushed downstream and data is pulled from upstream:
///
/// - An operator starts invalidated. A new parameter value, a changed connection or a requested region
///   invalidates it again, and with it every operator that reads its outputs. The walk stops at an
///   operator that is invalidated already, since all that lies beyond it is too. Nothing is computed.
/// - update() first updates the invalidated generators of its inputs, in the order of the inputs, and then
///   calls generateData() if the operator is invalidated itself. So each stale operator upstream runs once,
///   after those it depends on. Observers hear onStartComputingData and onDataHasBeenGenerated around a
///   computation, and onValidated after every successful update.
/// - A failed update throws std::ios_base::failure: for an input without data, for a std::exception out of
///   generateData(), or for an operator that depends on its own output. What was computed stays valid, and
///   the rest stays invalidated.
/// - A BasePipeline only forwards, so a pull goes straight to the operators inside it. Invalidation that
///   reaches one of its inputs goes on to the operators behind all its inputs. Invalidation that reaches
///   one of its outputs tells its observers and goes on to the readers of all its outputs.
/// - With Repercussion switched off, invalidation does nothing, and update() recomputes this one operator
///   from its inputs as they are and leaves the flag alone. This is how operators wired in a loop are run.
///
/// Both walks recurse, one level per operator, through the virtual operations of what they reach, and so do
/// the questions to nested pipelines and their destruction. So an override sees what is written above: once
/// a base update() returns, the operator has pulled its inputs and computed, or it has thrown; once a base
/// setToInvalidated() returns, what lies downstream is invalidated. When a level finds less than 128 KiB of
/// its stack left, it goes on on a new segment of 1 MiB with the siblings it has yet to visit, and comes back
/// with the result or the exception, the signal mask and the floating-point environment as the calls left
/// them, and with std::uncaught_exceptions() as a plain recursion gives it; a cancellation, pthread_exit() or
/// another language's exception there unwinds the segments and then the thread's stack, also while the
/// thread handles an exception. So a graph of any depth works on a thread of any stack size, as long as each
/// level (generateData(), an override, an observer) needs less than those 128 KiB. The stack is the thread's
/// own, as the system reports it, or one that a StackBounds names. Under the address sanitizer, segments
/// are of 512 KiB.
/// Operators, pipelines and data objects can be destroyed in any order, though not from a callback. A graph
/// belongs to one thread at a time.
class ProcessObject : public Object {
public:
    ProcessObject() = default;
    /// Invalidates the readers of its outputs. Its own observers are not told.
    ~ProcessObject() override;

    void update() override;
    virtual bool isComposite() { return false; }
    /// Gives each output the region requested for it, or else that of the first input if a sibling made it.
    virtual void generateOutputRegionOfInterest();
    virtual const std::string& getName() const { return m_name; }
    virtual void print() const;
    virtual bool isInvalidated() { return m_invalidated; }
    virtual void setToInvalidated();
    virtual void setToValidated();
    /// A type that DataObjectFactory does not know gives a port without data, which updates pass over.
    virtual void addOutput(const std::string& type);
    /// Reads the data objects of the inputs and fills those of the outputs.
    virtual void generateData() = 0;

    /// What update() does with Repercussion switched off. Also fails for an input without a pixel type.
    void updateWithNoRepercussion();
    /// Runs generateData(), timed and traced, whatever the state of the operator and its inputs.
    void updateOutputData();

    void addInput(const std::string& type);
    /// Null when there is no such port.
    PortProxy* getInputPort(unsigned int i) { return i < m_inputs.size() ? m_inputs[i] : nullptr; }
    const PortProxy* getInputPort(unsigned int i) const
    {
        return i < m_inputs.size() ? m_inputs[i] : nullptr;
    }
    Port* getOutputPort(unsigned int i) { return i < m_outputs.size() ? m_outputs[i] : nullptr; }
    const Port* getOutputPort(unsigned int i) const { return i < m_outputs.size() ? m_outputs[i] : nullptr; }
    /// Connects input `i` and invalidates. Throws std::out_of_range when there is no such input.
    void setInputPort(unsigned int i, const Port* port);
    void disconnectAllInputPorts();
    void disconnectAllOutputPorts();
    void disconnectAllPorts();

    void setName(const std::string& name) { m_name = name; }
    /// The enclosing pipeline, which is not owned; null once that is destroyed.
    const ProcessObject* getParent() const { return m_parent; }
    void setParent(const ProcessObject* parent);

    /// When set, an update leaves the regions of interest of the outputs as they are.
    bool isIgnorePreviousROI() const { return m_ignorePreviousROI; }
    void setIgnorePreviousROI(bool ignore) { m_ignorePreviousROI = ignore; }
    /// Throws std::out_of_range when there is no output `i`, and std::logic_error when it has no data.
    void setRequestedRegionOfInterest(unsigned int i, boost::shared_ptr<const RoiObject> roi);

    /// Takes ownership.
    void addParameter(Parameter* parameter);
    std::vector<Parameter*>& getParameters() { return m_parameters; }
    std::vector<const Parameter*> getParameters() const { return {m_parameters.begin(), m_parameters.end()}; }
    /// The value of the first parameter of that name, or Parameter::NoValueForIDName.
    const std::string& getParameterValue(const std::string& idName) const;
    /// Invalidates, even for the same value. False, with no effect, when there is no such parameter.
    bool setParameterValue(const std::string& idName, const std::string& value);

    /// The observer is not owned.
    void attachObserver(IObserver* observer) { m_observers.insert(observer); }
    void detachObserver(IObserver* observer) { m_observers.erase(observer); }
    void fireOnDataHasBeenGenerated() { fire(&IObserver::onDataHasBeenGenerated); }
    void fireOnStartComputingData() { fire(&IObserver::onStartComputingData); }
    void fireOnInvalidated() { fire(&IObserver::onInvalidated); }
    void fireOnValidated() { fire(&IObserver::onValidated); }
    void fireOnParameterHasBeenChanged() { fire(&IObserver::onParameterHasBeenChanged); }
    void notifyDataHasBeenGenerated() { fireOnDataHasBeenGenerated(); }

protected:
    /// Invalidates what lies behind the inputs, for a composite operator.
    void invalidatePipelineInputs();

    // The ports and the parameters are owned.
    std::vector<PortProxy*> m_inputs;
    std::vector<Port*> m_outputs;
    std::vector<Parameter*> m_parameters;
    std::string m_name;
    bool m_invalidated = true;
    const ProcessObject* m_parent = nullptr;
    bool m_ignorePreviousROI = false;
    std::set<IObserver*> m_observers;

private:
    friend class OperatorWatch;
    friend class PortProxy;
    friend class BasePipeline;

    void fire(void (IObserver::*callback)(ProcessObject*));
    Parameter* findParameter(const std::string& idName) const;
    void pullInputs();
    boost::shared_ptr<const RoiObject> inheritedRegionOfInterest() const;

    bool isPipelineOutput(const PortProxy& proxy);
    /// The base setToInvalidated() on a pipeline, reached from one of its outputs.
    void invalidatePipelineOutputs();
    static void invalidateOwner(PortProxy& reader);
    static bool leadsToValidResult(PortProxy& proxy);

    // The pipelines that hold this operator, once for each registration.
    std::vector<const ProcessObject*> m_containers;

    mutable OperatorWatch::List m_watches;
    OperatorWatch m_parentWatch{m_parent};
    // Raised while a walk is inside this operator, which is how it notices a cycle.
    bool m_updating = false;
    bool m_invalidatingInputs = false;
    bool m_invalidatingOutputs = false;
};

} // namespace suvo
