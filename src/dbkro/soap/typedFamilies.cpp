#include <dbkro/soap/Messages.hpp>

#define DBKRO_ALLOCATED_TYPE(name, Type)                                                                     \
    void soap_copy_##name(soap*, int, int, void* p, size_t, const void* q, size_t)                           \
    {                                                                                                        \
        *static_cast<Type*>(p) = *static_cast<const Type*>(q);                                               \
    }                                                                                                        \
    void soap_delete_##name(soap* context, Type* p)                                                          \
    {                                                                                                        \
        soap_delete(context, p);                                                                             \
    }
#include <dbkro/soap/allocatedTypes.inc>

void soap_default_time(soap* context, time_t* value)
{
    soap_default_dateTime(context, value);
}

int soap_out_time(soap* context, const char* tag, int id, const time_t* value, const char* type)
{
    return soap_out_dateTime(context, tag, id, value, type);
}

int soap_put_time(soap* context, const time_t* value, const char* tag, const char* type)
{
    return soap_put_dateTime(context, value, tag, type);
}

time_t* soap_in_time(soap* context, const char* tag, time_t* value, const char* type)
{
    return soap_in_dateTime(context, tag, value, type);
}

time_t* soap_get_time(soap* context, time_t* value, const char* tag, const char* type)
{
    return soap_get_dateTime(context, value, tag, type);
}
