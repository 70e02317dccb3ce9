#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

/// The reading of fields that may be absent, in records and in the model.
namespace dbkro::detail {

inline const std::string& text(const std::string* field)
{
    static const std::string empty;
    return field ? *field : empty;
}

/// The entries that are not null.
template <class Entries>
auto present(const Entries& entries)
{
    std::vector<typename Entries::value_type> found;
    found.reserve(entries.size());
    std::remove_copy(entries.begin(), entries.end(), std::back_inserter(found), nullptr);
    return found;
}

/// The items of a record list that are not nil.
template <class List>
auto items(const List* list)
{
    return list ? present(list->items) : decltype(list->items)();
}

/// On the wire, and in what comes from it, an object without database identifier has 0.
inline int identifier(int value)
{
    return std::max(value, 0);
}

} // namespace dbkro::detail
