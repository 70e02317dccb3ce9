#pragma once

#include <qxTools/ClassName.hpp>

namespace qxServices {

class IConfigurer {};

/// Each source file that implements a service includes this header, and records the name as it loads.
static const bool configurerIsNamed =
    qxTools::ClassName::registration<IConfigurer>("::qxServices::IConfigurer");

} // namespace qxServices
