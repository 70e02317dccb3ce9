#pragma once

#include <ioKro/selector/PatientSelectorEvent.hpp>

namespace ioKro {

class PatientSelectorObserver {
public:
    virtual ~PatientSelectorObserver() = default;

    /// Called once per search, also after one that failed or found nothing.
    virtual void process(PatientSelectorEvent&) {}
};

} // namespace ioKro
