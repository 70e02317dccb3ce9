#pragma once

#include <qxData/Object.hpp>

namespace data {

class Pipeline : public Object {};

} // namespace data
