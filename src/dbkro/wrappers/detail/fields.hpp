#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

/// The reading of fields that may be absent, in records and in the model.
namespace dbkro::detail {

/// While one lives, converting received records may make only as many bytes of the model as its grants allow:
/// references let a short response stand for a tree far larger than itself, and a record may declare what it
/// does not hold, such as ports. Every text copied and every object made counts. Without one, nothing is
/// counted.
class UnfoldingBudget {
public:
    UnfoldingBudget();
    ~UnfoldingBudget();
    UnfoldingBudget(const UnfoldingBudget&) = delete;
    UnfoldingBudget& operator=(const UnfoldingBudget&) = delete;

    /// For a response of `received` bytes.
    static void grant(unsigned long long received);
    /// Throws dbkroException once the grants are spent.
    static void charge(unsigned long long bytes);

private:
    UnfoldingBudget* m_former;
    unsigned long long m_left;
};

/// The text of a received field, charged to the UnfoldingBudget as the copy that its caller makes.
inline const std::string& text(const std::string* field)
{
    static const std::string empty;
    if (!field)
        return empty;
    UnfoldingBudget::charge(field->size() + sizeof(std::string));
    return *field;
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
