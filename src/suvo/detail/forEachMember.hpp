#pragma once

#include <set>

namespace suvo::detail {

/// Visits a set in its order. `visit` may change the set, as an observer that detaches itself does.
template <class T, class Visitor>
void forEachMember(const std::set<T*>& members, Visitor visit)
{
    for (auto position = members.begin(); position != members.end();) {
        T* const member = *position;
        visit(*member);
        position = members.upper_bound(member);
    }
}

} // namespace suvo::detail
