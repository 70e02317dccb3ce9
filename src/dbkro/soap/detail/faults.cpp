// The accessors of the current fault, which the runtime and the client call to set and read it.
//
// Each part of a fault is made in the context's storage. When memory has run out, that fails, and a caller
// that has no address to store its text in would follow a null pointer: then a spare part stands in. The
// spares belong to the thread, so that reporting a call that ran out of memory takes none. Two contexts of
// one thread that both run out share them, which can mix their texts but never reach freed memory: the
// runtime frees no part of a fault by itself, and the spares hold only what the runtime and the client
// store into them.

#include <dbkro/soap/detail/hooks.hpp>

namespace {

struct SpareFault {
    SOAP_ENV__Fault fault;
    SOAP_ENV__Code code;
    SOAP_ENV__Code subcode;
    SOAP_ENV__Reason reason;
    SOAP_ENV__Detail detail;
};
thread_local SpareFault spare;

/// `made`, or else the spare `part`, with its defaults.
template <class Part>
Part* madeOrSpare(soap* context, Part* made, Part& part, void (*defaults)(soap*, Part*))
{
    if (made)
        return made;
    defaults(context, &part);
    return &part;
}

} // namespace

void soap_fault(soap* context)
{
    if (!context->fault)
        context->fault = madeOrSpare(context, soap_new_SOAP_ENV__Fault(context, -1), spare.fault,
                                     soap_default_SOAP_ENV__Fault);
    if (context->version != 2)
        return;
    SOAP_ENV__Fault* fault = context->fault;
    if (!fault->SOAP_ENV__Code)
        fault->SOAP_ENV__Code = madeOrSpare(context, soap_new_SOAP_ENV__Code(context, -1), spare.code,
                                            soap_default_SOAP_ENV__Code);
    if (!fault->SOAP_ENV__Reason)
        fault->SOAP_ENV__Reason = madeOrSpare(context, soap_new_SOAP_ENV__Reason(context, -1), spare.reason,
                                              soap_default_SOAP_ENV__Reason);
}

const char** soap_faultcode(soap* context)
{
    soap_fault(context);
    if (context->version == 2)
        return const_cast<const char**>(&context->fault->SOAP_ENV__Code->SOAP_ENV__Value);
    return const_cast<const char**>(&context->fault->faultcode);
}

const char** soap_faultsubcode(soap* context)
{
    soap_fault(context);
    if (context->version != 2)
        return const_cast<const char**>(&context->fault->faultcode);
    SOAP_ENV__Code* code = context->fault->SOAP_ENV__Code;
    if (!code->SOAP_ENV__Subcode)
        code->SOAP_ENV__Subcode = madeOrSpare(context, soap_new_SOAP_ENV__Code(context, -1), spare.subcode,
                                              soap_default_SOAP_ENV__Code);
    return const_cast<const char**>(&code->SOAP_ENV__Subcode->SOAP_ENV__Value);
}

const char** soap_faultstring(soap* context)
{
    soap_fault(context);
    if (context->version == 2)
        return const_cast<const char**>(&context->fault->SOAP_ENV__Reason->SOAP_ENV__Text);
    return const_cast<const char**>(&context->fault->faultstring);
}

const char** soap_faultdetail(soap* context)
{
    soap_fault(context);
    SOAP_ENV__Detail*& detail =
        context->version == 2 ? context->fault->SOAP_ENV__Detail : context->fault->detail;
    if (!detail)
        detail = madeOrSpare(context, soap_new_SOAP_ENV__Detail(context, -1), spare.detail,
                             soap_default_SOAP_ENV__Detail);
    return const_cast<const char**>(&detail->__any);
}
