#pragma once

#include <qxTools/Object.hpp>

namespace data {

/// Root of the host's data objects.
class Object : public qxTools::Object {};

} // namespace data
