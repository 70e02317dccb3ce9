#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/CFrame.hpp>

namespace dbkro {

/// PatientWrapper states the rules of all wrappers.
class FrameWrapper {
public:
    static ns1__WSFrame* getWSFrame(kro::CFrame* frame);
    static kro::CFrame* getKROFrame(ns1__WSFrame* record, kro::CAcquisition* acquisition);
};

} // namespace dbkro
