// The runtime's table of identifiers and references, looked up in constant time while a response is read.
//
// The runtime keeps them in 1,999 chains, and walks a chain for each identifier and each reference that it
// meets: past about 2,000 of them, a response of n identifiers costs it n squared over 4,000 steps. While the
// gate reads a response, its look-ups go through an index of the entries instead, and the runtime's own
// functions, which the generated readers and the runtime itself call, find them there. The entries stay the
// runtime's, in its chains, which it walks once each to resolve the references and to free them.

#include <dbkro/soap/detail/canonical.hpp>
#include <dbkro/soap/detail/hooks.hpp>

#include <dlfcn.h>

#include <new>
#include <string_view>
#include <unordered_map>

namespace dbkro::detail {
namespace {

using Lookup = soap_ilist* (*)(soap*, const char*);
using Enter = soap_ilist* (*)(soap*, const char*, int, size_t);

template <class Function>
Function runtimeFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

const Lookup runtimeLookup = runtimeFunction<Lookup>("soap_lookup");
const Enter runtimeEnter = runtimeFunction<Enter>("soap_enter");

/// The entries of the response that `context` reads, by identifier.
struct Index {
    const soap* context = nullptr;
    std::unordered_map<std::string_view, soap_ilist*, KeyedHash> entries;
};
thread_local Index identifierIndex;

} // namespace

void indexIdentifiers(const soap* context)
{
    identifierIndex.entries = {};
    identifierIndex.context = context;
}

void forgetIdentifiers(const soap* context)
{
    if (identifierIndex.context == context) {
        identifierIndex.entries = {};
        identifierIndex.context = nullptr;
    }
}

} // namespace dbkro::detail

soap_ilist* soap_lookup(soap* context, const char* id)
{
    using namespace dbkro::detail;
    if (identifierIndex.context != context)
        return runtimeLookup(context, id);
    const auto found = identifierIndex.entries.find(id);
    return found == identifierIndex.entries.end() ? nullptr : found->second;
}

soap_ilist* soap_enter(soap* context, const char* id, int type, size_t size)
{
    using namespace dbkro::detail;
    soap_ilist* entry = runtimeEnter(context, id, type, size);
    if (entry && identifierIndex.context == context) {
        // The runtime finds the latest entry of an identifier first.
        try {
            identifierIndex.entries[entry->id] = entry;
        } catch (const std::bad_alloc&) {
            // Looked up the runtime's way from here on.
            identifierIndex.entries = {};
            identifierIndex.context = nullptr;
        }
    }
    return entry;
}
