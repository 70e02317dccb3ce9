#pragma once

#include <memory>

namespace kro {

/// Appends a new object to a list that owns its entries, and deletes it if the list cannot grow.
template <class List, class Child>
Child* adopt(List& list, Child* child)
{
    std::unique_ptr<Child> owner(child);
    list.push_back(child);
    return owner.release();
}

/// Puts a new object in a field that owns it, and deletes the one it replaces.
template <class Child>
void replace(Child*& field, Child* child)
{
    delete field;
    field = child;
}

} // namespace kro
