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

/// A value's copies, which the runtime makes after it has set every pointer.
struct Waiting {
    soap_ilist* entry;
    void* copy;
    soap_flist* values; ///< Of level 0, in their order.
};

/// The order in which the values' copies are made: each value's copies after every copy into it, so that a
/// copy takes the value whole. Kahn's order over the values that are copied, in time linear in the copies but
/// for a sort of the values. False when copies wait for one another in a cycle.
bool orderByDependencies(std::vector<Waiting>& waiting)
{
    const std::size_t count = waiting.size();
    std::vector<std::size_t> byAddress(count);
    for (std::size_t i = 0; i < count; ++i)
        byAddress[i] = i;
    const auto begin = [&](std::size_t i) { return static_cast<const char*>(waiting[i].entry->ptr); };
    std::sort(byAddress.begin(), byAddress.end(),
              [&](std::size_t a, std::size_t b) { return begin(a) < begin(b); });
    // The value whose bytes hold `target`, or count.
    const auto holder = [&](const void* target) {
        const auto* at = static_cast<const char*>(target);
        const auto after =
            std::upper_bound(byAddress.begin(), byAddress.end(), at,
                             [&](const char* address, std::size_t i) { return address < begin(i); });
        if (after == byAddress.begin())
            return count;
        const std::size_t i = *(after - 1);
        return at < begin(i) + waiting[i].entry->size ? i : count;
    };
    std::vector<std::size_t> waitsFor(count, 0);
    std::vector<std::vector<std::size_t>> before(count);
    const auto depends = [&](std::size_t from, const void* target) {
        const std::size_t into = holder(target);
        if (into != count) {
            before[from].push_back(into);
            ++waitsFor[into];
        }
    };
    for (std::size_t i = 0; i < count; ++i) {
        for (void* slot = waiting[i].copy; slot; slot = *static_cast<void**>(slot))
            depends(i, slot);
        for (const soap_flist* item = waiting[i].values; item; item = item->next)
            depends(i, item->ptr);
    }
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (waitsFor[i] == 0)
            order.push_back(i);
    for (std::size_t next = 0; next < order.size(); ++next)
        for (const std::size_t into : before[order[next]])
            if (--waitsFor[into] == 0)
                order.push_back(into);
    if (order.size() != count)
        return false;
    std::vector<Waiting> ordered;
    ordered.reserve(count);
    for (const std::size_t i : order)
        ordered.push_back(waiting[i]);
    waiting.swap(ordered);
    return true;
}

/// soap_end_recv. Its resolution of references looks, for each identifier that a copy waits for, through
/// the whole table for a copy into that identifier's value, which costs the square of their number. The
/// copies are made here instead, after the runtime has set every pointer, each value's once the copies into
/// it are made.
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
    const int error =
        orderByDependencies(waiting) ? soap_resolve(context) : refuseResponse(context, refusal::copyCycle);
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
    // What the scan refused in bytes that the runtime did not ask for, after the envelope.
    if (readToTheEnd(context) != SOAP_OK) {
        copies = Copies{};
        forgetIdentifiers(context);
        return context->error;
    }
    if (markup.context == context && markup.pending != Markup::None) {
        markup.refused = markup.pending;
        markup.pending = Markup::None;
    }
    if (markup.context == context && markup.refused != Markup::None) {
        copies = Copies{};
        forgetIdentifiers(context);
        return refuseMarkup(context);
    }
    // The references are resolved at the end of the message.
    const int error = endWithReferences(context);
    forgetIdentifiers(context);
    const bool refused = copies.context == context && copies.refused;
    copies = Copies{};
    if (markup.context == context)
        names = Names{}; // The envelope has been read.
    if (error)
        return error;
    if (refused)
        return refuseResponse(context, refusal::copies);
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
