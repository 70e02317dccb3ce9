#pragma once

/// The messages of the patient-database service: their classes, serializers and call stubs, generated
/// from Records.gsoap and Elements.gsoap.
///
/// A call is `soap_call___ns2__GetSession(context, endpoint, action, &request, &response)` and its like, on
/// any context that `soap_init` or `soap_new` made. A null endpoint stands for the environment variable
/// DBKRO_ENDPOINT, else for the built-in one; a null action for the operation's own. The result is 0, or
/// the context's error code with its text in `*soap_faultstring(context)` until the next call.
///
/// No destructor follows a pointer. What a request points to belongs to whoever built it, and must hold no
/// cycle; what a response points to belongs to the context, which frees it in `soap_destroy` followed by
/// `soap_end` (its destructor does neither). After a failed call the response must not be read. A response
/// may refer to its own records, so they can be shared or form a cycle.
///
/// The items of every list are in its member `items`. Texts are bytes, one per character.

#include <dbkro/soap/soapH.h>

/// For every type X that a context can allocate: `soap_copy_X` assigns the X at `q` to the X at `p` and reads
/// no other argument; `soap_delete_X` deletes the object that the context holds at `p`, or all its objects.
#define DBKRO_ALLOCATED_TYPE(name, Type)                                                                     \
    void soap_copy_##name(struct soap*, int st, int tt, void* p, size_t len, const void* q, size_t n);       \
    void soap_delete_##name(struct soap*, Type* p);
#include <dbkro/soap/allocatedTypes.inc>
#undef DBKRO_ALLOCATED_TYPE

/// The dateTime functions under the name of their C type.
#define SOAP_TYPE_time SOAP_TYPE_dateTime
void soap_default_time(struct soap*, time_t* value);
int soap_out_time(struct soap*, const char* tag, int id, const time_t* value, const char* type);
int soap_put_time(struct soap*, const time_t* value, const char* tag, const char* type);
time_t* soap_in_time(struct soap*, const char* tag, time_t* value, const char* type);
time_t* soap_get_time(struct soap*, time_t* value, const char* tag, const char* type);
