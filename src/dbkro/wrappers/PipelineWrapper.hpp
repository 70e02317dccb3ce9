#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/Pipeline.hpp>

namespace dbkro {

/// PatientWrapper states the rules of all wrappers.
class PipelineWrapper {
public:
    /// The pipeline's own `parameters` are not sent.
    static ns1__WSPipeline* getWSPipeline(kro::Pipeline* pipeline);
    /// Its output images are default ones, and `upToDate` is not read. A record that contains itself is
    /// refused.
    static kro::Pipeline* getKROPipeline(ns1__WSPipeline* record);
};

} // namespace dbkro
