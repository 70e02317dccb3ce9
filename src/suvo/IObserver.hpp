#pragma once

namespace suvo {

class ProcessObject;

/// Hears what happens to the operators it is attached to. Detach it before it is destroyed; it may do so
/// from a callback. onInvalidated() also runs when a neighbour is being destroyed, so it must not throw.
class IObserver {
public:
    virtual ~IObserver() = default;

    virtual void onDataHasBeenGenerated(ProcessObject*) {}
    virtual void onStartComputingData(ProcessObject*) {}
    virtual void onInvalidated(ProcessObject*) {}
    virtual void onValidated(ProcessObject*) {}
    /// Only fired by derived operators.
    virtual void onParameterHasBeenChanged(ProcessObject*) {}
};

} // namespace suvo
