#pragma once

#include <qxTools/Object.hpp>

#include <boost/core/demangle.hpp>

#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace kro::detail {

/// The elements of a host object's list, cast down. Throws std::invalid_argument for one of another type.
template <class Child>
std::vector<boost::shared_ptr<const Child>> hostChildren(const qxTools::ObjectRange& range)
{
    std::vector<boost::shared_ptr<const Child>> children;
    for (auto element = range.first; element != range.second; ++element) {
        if (!children.emplace_back(boost::dynamic_pointer_cast<const Child>(*element)))
            throw std::invalid_argument("Element " + std::to_string(element - range.first) +
                                        " of the host's list is not a " +
                                        boost::core::demangle(typeid(Child).name()));
    }
    return children;
}

} // namespace kro::detail
