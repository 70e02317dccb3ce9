#pragma once

#include <dbkro/soap/Messages.hpp>

/// References let a small response describe a pipeline that contains itself, or that is immense once it is
/// unfolded into a tree. Both functions refuse those with dbkroException.
namespace dbkro::detail {

/// Before a conversion, which unfolds the operators.
void checkNesting(ns1__WSPipeline& pipeline);

/// Before a request, which also unfolds the ends of the links. Nil output images become blank ones.
void prepareToSendBack(ns1__WSPipeline& pipeline);

} // namespace dbkro::detail
