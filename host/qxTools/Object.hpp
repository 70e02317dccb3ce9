#pragma once

#include <boost/shared_ptr.hpp>

#include <utility>
#include <vector>

namespace qxTools {

/// Root of the host's objects, which travel as boost::shared_ptr.
class Object {
public:
    virtual ~Object();
};

using ObjectList = std::vector<boost::shared_ptr<Object>>;

/// Begin and end of an object's children; valid until that list changes.
using ObjectRange = std::pair<ObjectList::const_iterator, ObjectList::const_iterator>;

} // namespace qxTools
