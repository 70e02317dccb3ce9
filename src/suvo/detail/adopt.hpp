#pragma once

#include <memory>
#include <vector>

namespace suvo::detail {

/// Appends to a vector that owns its elements, without a leak when the vector cannot grow.
template <class Element, class T>
void adopt(std::vector<Element*>& owner, std::unique_ptr<T> element)
{
    owner.emplace_back();
    owner.back() = element.release();
}

} // namespace suvo::detail
