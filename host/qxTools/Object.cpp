#include <qxTools/Object.hpp>

namespace qxTools {

Object::~Object() = default;

} // namespace qxTools
