#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

/// The reading of fields that may be absent, in records and in the model.
namespace dbkro::detail {

/// While one lives, converting received records may unfold them only as far as its grants allow:
/// references let a short response stand for a tree far larger than itself. What a record or text costs the
/// first time that it is converted is what it took to receive, so only the later times are charged, and what
/// a record declares, such as its ports. Without one, nothing is counted.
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
    /// The same, unless `received` is converted for the first time.
    static void chargeAgain(const void* received, unsigned long long bytes);

private:
    std::unordered_set<const void*> m_converted;
    UnfoldingBudget* m_former;
    unsigned long long m_left;
};

/// The text of a received field, charged to the UnfoldingBudget as the copy that its caller makes.
inline const std::string& text(const std::string* field)
{
    static const std::string empty;
    if (!field)
        return empty;
    UnfoldingBudget::chargeAgain(field, field->size() + sizeof(std::string));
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
