#pragma once

#include <ioKro/selector/PatientSelectorObserver.hpp>

#include <vector>

namespace ioKro {

class PatientSelectorSubject {
public:
    virtual ~PatientSelectorSubject() = default;

    /// The observer is not owned and cannot be removed: it must be alive at every later notification.
    void registerObserver(PatientSelectorObserver& observer) { m_vectObservers.push_back(&observer); }

    /// One call per registration, in their order.
    void notifyObservers(PatientSelectorEvent& event)
    {
        for (PatientSelectorObserver* observer : m_vectObservers)
            observer->process(event);
    }

private:
    std::vector<PatientSelectorObserver*> m_vectObservers;
};

} // namespace ioKro
