#pragma once

#include <memory>
#include <vector>

namespace kro {

struct DeleteWithEntries {
    template <class Entry>
    void operator()(std::vector<Entry*>* list) const
    {
        for (Entry* entry : *list)
            delete entry;
        delete list;
    }
};

/// Holds a new vector of new objects, such as the database client returns, and frees them all.
template <class Entry>
using OwnedList = std::unique_ptr<std::vector<Entry*>, DeleteWithEntries>;

} // namespace kro
