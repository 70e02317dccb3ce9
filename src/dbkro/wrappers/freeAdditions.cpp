/*
 * Removes from a received patient the records that wrappers added to it, recognised by their
 * RecordOwner base, and leaves the received ones in place.
 */
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/freeAdditions.hpp>

#include <algorithm>
#include <utility>

namespace dbkro {
namespace {

template <class Record>
void freeIfBuilt(Record*& record)
{
    // The pointer is cleared along with the deletion, which lets freeBuiltItems find the gaps.
    if (dynamic_cast<detail::RecordOwner*>(record))
        delete std::exchange(record, nullptr);
}

template <class List>
void freeBuiltItems(List*& list)
{
    if (!list)
        return;
    // The items go before the list, which could not be read once deleted.
    for (auto*& item : list->items)
        freeIfBuilt(item);
    list->items.erase(std::remove(list->items.begin(), list->items.end(), nullptr), list->items.end());
    freeIfBuilt(list);
}

} // namespace

void freeAdditions(ns1__WSPatient* received)
{
    freeBuiltItems(received->Studies);
    // The studies still listed are received ones, but may hold added acquisitions.
    if (received->Studies)
        for (ns1__WSStudy* study : received->Studies->items)
            freeBuiltItems(study->Acquisitions);
    if (received->Dictionary)
        freeBuiltItems(received->Dictionary->Organs);
    freeIfBuilt(received->Dictionary);
}

} // namespace dbkro
