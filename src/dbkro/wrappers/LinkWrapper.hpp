#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/Pipeline.hpp>

#include <string>
#include <vector>

namespace dbkro {

/// How the name of a placeholder operator begins.
extern const std::string SPECIAL_PO;

/// PatientWrapper states the rules of all wrappers.
/// An end that is no operator of the pipeline, such as one of its own ports, travels as a placeholder
/// operator on port 0 and is read as the pipeline itself.
class LinkWrapper {
public:
    /// Item i of `records` is the record of `operators[i]`. The result refers to them, and owns only its
    /// placeholders.
    static ns1__WSLink* getWSLink(ns1__WSProcessObject* pipeline, kro::Link& link,
                                  const std::vector<kro::ProcessObject*>& operators,
                                  ns1__ArrayOfWSProcessObject* records);
    /// An end's `ContainerIndex` is its position in `operators`; one outside it gives std::out_of_range.
    static kro::Link getKROLink(ns1__WSLink* record, const std::vector<kro::ProcessObject*>& operators,
                                const kro::ProcessObject* pipeline);
};

} // namespace dbkro
