#pragma once

#include <sulvar-local/RecordArchive.hpp>

namespace sulvar {

/// Sets the ContainerIndex of every operator, at any depth, to its place in its pipeline, and makes each
/// link end that operator. An end arrives as a copy, so it is recognised by its content.
///
/// Throws for a pipeline that contains itself, and for an end that is neither a placeholder nor
/// equal to exactly one operator.
void numberOperators(ns1__WSPipeline& pipeline, RecordArchive& archive);

} // namespace sulvar
