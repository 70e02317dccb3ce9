// The references of a response, resolved once the whole envelope has been read: what their copies may cost,
// and the copies that the runtime would make in passes over all identifiers.

#include <dbkro/soap/detail/gate.hpp>
#include <dbkro/soap/detail/refusals.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace dbkro::detail {

thread_local Copies copies;

/// Charges `bytes` to the response that `context` is reading; false once they pass its budget.
bool charge(const soap* context, ULONG64 bytes)
{
    if (copies.context != context)
        return true;
    copies.bytes += bytes;
    copies.refused = copies.refused || copies.bytes > unfoldingBudget(context->count);
    return !copies.refused;
}

namespace {

/// What a copy of the value `value` of `type` takes in memory, for the budget of the copies.
ULONG64 textSize(int type, const void* value)
{
    switch (type) {
    case SOAP_TYPE_std__string:
        return static_cast<const std::string*>(value)->size();
    case SOAP_TYPE_xsd__string:
        return static_cast<const xsd__string*>(value)->__item.size();
    case SOAP_TYPE_ns1__ArrayOfString: {
        ULONG64 size = 0;
        for (const std::string& item : static_cast<const ns1__ArrayOfString*>(value)->items)
            size += item.size() + sizeof item;
        return size;
    }
    case SOAP_TYPE_ns1__ArrayOfDouble:
        return static_cast<const ns1__ArrayOfDouble*>(value)->items.size() * sizeof(double);
    case SOAP_TYPE_ns1__ArrayOfUnsignedInt:
        return static_cast<const ns1__ArrayOfUnsignedInt*>(value)->items.size() * sizeof(unsigned);
    default:
        return 0;
    }
}

/// Whether a value that references copy from may itself still be waiting for a copy: then the order of the
/// copies matters, and only the runtime's own resolution keeps it.
bool copiesDependOnOneAnother(const std::vector<soap_ilist*>& entries)
{
    std::vector<const char*> targets;
    for (const soap_ilist* entry : entries) {
        for (void* const* slot = static_cast<void* const*>(entry->copy); slot;
             slot = static_cast<void* const*>(*slot))
            targets.push_back(reinterpret_cast<const char*>(slot));
        for (const soap_flist* forward = entry->flist; forward; forward = forward->next)
            targets.push_back(static_cast<const char*>(forward->ptr));
    }
    std::sort(targets.begin(), targets.end());
    return std::any_of(entries.begin(), entries.end(), [&](const soap_ilist* entry) {
        const char* begin = static_cast<const char*>(entry->ptr);
        const auto first = std::lower_bound(targets.begin(), targets.end(), begin);
        return begin && first != targets.end() && *first < begin + entry->size;
    });
}

/// What the runtime's resolution of copies that depend on one another costs at most: it makes them in passes
/// over all identifiers, at most one more than the values that wait, and in each pass looks, for each value
/// that still waits, through all identifiers and the copies that wait for them.
ULONG64 resolutionWork(const std::vector<soap_ilist*>& entries)
{
    ULONG64 waiting = 0;
    ULONG64 links = 0;
    for (const soap_ilist* entry : entries) {
        waiting += entry->copy || entry->flist;
        for (void* const* slot = static_cast<void* const*>(entry->copy); slot;
             slot = static_cast<void* const*>(*slot))
            ++links;
        for (const soap_flist* forward = entry->flist; forward; forward = forward->next)
            ++links;
    }
    return (waiting + 1) * (entries.size() + waiting * (entries.size() + links));
}

ULONG64 resolutionBudget(ULONG64 received)
{
    constexpr ULONG64 leastResolution = 1 << 22;
    return workPerByte * received + leastResolution;
}

/// A value's copies, which the runtime makes after it has set every pointer.
struct Waiting {
    soap_ilist* entry;
    void* copy;
    soap_flist* values; ///< Of level 0, in their order.
};

/// soap_end_recv. Its resolution of references looks, for each identifier that a copy waits for, through
/// the whole table for a copy into that identifier's value, which costs the square of their number. When no
/// copy lands in any value, the copies are made here instead, in the runtime's order, after the runtime has
/// set every pointer.
int endWithReferences(soap* context)
{
    constexpr std::size_t few = 64;
    std::vector<soap_ilist*> entries;
    for (soap_ilist* bucket : context->iht) {
        for (soap_ilist* entry = bucket; entry; entry = entry->next)
            entries.push_back(entry);
    }
    const auto neverCame = [](const soap_ilist* entry) { return !entry->ptr && *entry->id == '#'; };
    // The runtime refuses an identifier that never came before it copies anything.
    if (entries.size() <= few || std::any_of(entries.begin(), entries.end(), neverCame))
        return soap_end_recv(context);
    if (copiesDependOnOneAnother(entries)) {
        if (resolutionWork(entries) > resolutionBudget(context->count))
            return soap_receiver_fault(context, refusal::waitingCopies, nullptr);
        return soap_end_recv(context);
    }

    std::vector<Waiting> waiting;
    for (soap_ilist* entry : entries) {
        if (!entry->ptr)
            continue; // Its identifier never came: the runtime refuses it.
        Waiting values{entry, entry->copy, nullptr};
        soap_flist** kept = &entry->flist;
        soap_flist** taken = &values.values;
        while (soap_flist* item = *kept) {
            if (item->level == 0) {
                *kept = item->next;
                *taken = item;
                taken = &item->next;
                *taken = nullptr;
            } else {
                kept = &item->next;
            }
        }
        entry->copy = nullptr;
        if (values.copy || values.values)
            waiting.push_back(values);
    }
    // Sets the pointers, and refuses an identifier that never came.
    const int error = soap_resolve(context);
    for (const Waiting& values : waiting) {
        soap_ilist* entry = values.entry;
        if (error) {
            // Left for the runtime to free.
            entry->copy = values.copy;
            soap_flist** last = &entry->flist;
            while (*last)
                last = &(*last)->next;
            *last = values.values;
            continue;
        }
        for (void* slot = values.copy; slot;) {
            void* const next = *static_cast<void**>(slot);
            std::memcpy(slot, entry->ptr, entry->size);
            slot = next;
        }
        for (soap_flist* item = values.values; item;) {
            if (item->finsert)
                item->finsert(context, entry->type, item->type, item->ptr, item->index, entry->ptr,
                              &entry->smart);
            else
                std::memcpy(item->ptr, entry->ptr, entry->size);
            soap_flist* const next = item->next;
            std::free(item);
            item = next;
        }
    }
    return error ? error : soap_end_recv(context);
}

} // namespace

ULONG64 unfoldingBudget(ULONG64 received)
{
    // An honest response copies nothing; this leaves room for a few shared texts.
    constexpr ULONG64 perByteReceived = 4;
    constexpr ULONG64 atLeast = 1 << 20;
    return perByteReceived * received + atLeast;
}

int endReceiving(soap* context)
{
    // The references are resolved at the end of the message.
    const int error = endWithReferences(context);
    const bool refused = copies.context == context && copies.refused;
    copies = Copies{};
    if (markup.context == context)
        names = Names{}; // The envelope has been read.
    if (error)
        return error;
    if (refused)
        return soap_receiver_fault(context, refusal::copies, nullptr);
    return SOAP_OK;
}

} // namespace dbkro::detail

void soap_finsert(soap* context, int type, int targetType, void* target, size_t index, const void* value,
                  void** x)
{
    const ULONG64 size = dbkro::detail::textSize(type, value);
    if (size == 0 || dbkro::detail::charge(context, size + sizeof(std::string)))
        dbkro::detail::insertUnbounded(context, type, targetType, target, index, value, x);
}
