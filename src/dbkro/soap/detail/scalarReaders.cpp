// The readers of numbers, booleans and times. The runtime's refuse texts that the service may send, such as
// an empty number.

#include <dbkro/soap/detail/hooks.hpp>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace {

/// An empty text is a zero, except to a strict reader.
template <class T>
int convertEmpty(soap* context, T* value)
{
    *value = {};
    // The value is zeroed in either case, so a strict reader's refusal leaves a zero behind too.
    return context->mode & SOAP_XML_STRICT ? SOAP_TYPE : SOAP_OK;
}

int convert(soap* context, const char* text, int* value)
{
    return *text ? soap_s2int(context, text, value) : convertEmpty(context, value);
}

int convert(soap* context, const char* text, bool* value)
{
    // An element without a body leaves the value as it was and passes even a strict reader.
    if (!context->body)
        return SOAP_OK;
    return *text ? soap_s2bool(context, text, value) : convertEmpty(context, value);
}

/// A negative number wraps around, as with a 32-bit strtoul.
int convert(soap* context, const char* text, unsigned* value)
{
    if (!*text)
        return convertEmpty(context, value);
    char* end = nullptr;
    // Read wider than the target, so that the range can be checked afterwards: "-1" gives
    // 4294967295, while "4294967296" is refused, as is text after the digits.
    const long long number = std::strtoll(text, &end, 10);
    *value = static_cast<unsigned>(number);
    return *end || number > UINT_MAX || number < -static_cast<long long>(UINT_MAX) ? SOAP_TYPE : SOAP_OK;
}

/// Whatever follows the number is ignored.
int convert(soap*, const char* text, double* value)
{
    // Made once and kept: the number's point must not depend on the locale that the program has
    // set.
    static const locale_t decimalPoint = newlocale(LC_ALL_MASK, "C", nullptr);
    char* end = nullptr;
    *value = strtod_l(text, &end, decimalPoint);
    return end == text ? SOAP_TYPE : SOAP_OK;
}

/// Seconds east of UTC for +hh:mm, +hhmm and their negatives; 0 for anything else.
int offsetOf(const char* zone)
{
    if (*zone != '+' && *zone != '-')
        return 0;
    int hours = 0;
    int minutes = 0;
    // The sign is read apart, so that it holds for the minutes too: "-05:30" gives -60 * 330 =
    // -19800.
    std::sscanf(zone + 1, std::strchr(zone, ':') ? "%2d:%2d" : "%2d%2d", &hours, &minutes);
    return (*zone == '-' ? -60 : 60) * (hours * 60 + minutes);
}

/// No text is refused: one that is no date gives 0.
int convert(soap*, const char* text, time_t* value)
{
    *value = 0;
    // Each form fits only its own shape, with or without dashes and colons. %n does not count as a
    // field, so that 6 means a full match and `length` is where the zone begins.
    for (const char* form :
         {"%9d-%9d-%9dT%9d:%9d:%9d%n", "%4d%2d%2dT%9d:%9d:%9d%n", "%4d%2d%2dT%2d%2d%2d%n"}) {
        // Fresh for each form, since one that fails midway has already filled some fields.
        std::tm date{};
        int length = 0;
        if (std::sscanf(text, form, &date.tm_year, &date.tm_mon, &date.tm_mday, &date.tm_hour, &date.tm_min,
                        &date.tm_sec, &length) != 6)
            continue;
        // The year 1 is how the service says "no date".
        date.tm_year = (date.tm_year == 1 ? 1970 : date.tm_year) - 1900;
        date.tm_mon -= 1;
        const char* zone = text + length;
        if (!*zone) {
            // Without a zone the time is local, and mktime finds out whether summer time applied.
            date.tm_isdst = -1;
            *value = std::mktime(&date);
        } else {
            // Fractions of a second are dropped: "10:15:00.250+02:00" becomes 08:15:00 UTC.
            if (*zone == '.')
                zone += 1 + std::strspn(zone + 1, "0123456789");
            *value = timegm(&date) - offsetOf(zone);
        }
        break;
    }
    return SOAP_OK;
}

// Reads one element into `value`, or into a new object when `value` is null. Null means failure.
template <class T>
T* readScalar(soap* context, const char* tag, T* value, const char* type, int typeId,
              std::initializer_list<const char*> otherTypes)
{
    if (dbkro::detail::openElement(context, tag, 0, nullptr))
        return nullptr;
    const auto announces = [&](const char* name) {
        return soap_match_tag(context, context->type, name) == SOAP_OK;
    };
    // An element that announces no type is accepted; otherwise the type must be one of
    // `otherTypes` or the caller's `type`.
    if (*context->type && std::none_of(otherTypes.begin(), otherTypes.end(), announces) && !announces(type)) {
        // Puts the element back, so that it can still be read as something else.
        soap_revert(context);
        context->error = SOAP_TYPE;
        return nullptr;
    }
    // Noted before soap_id_enter replaces the null pointer. Only a new object is zeroed; a
    // caller's keeps what it holds.
    const bool isNew = !value;
    value = static_cast<T*>(soap_id_enter(context, dbkro::detail::idOf(context).c_str(), value, typeId,
                                          sizeof(T), nullptr, nullptr, nullptr, nullptr));
    if (!value)
        return nullptr;
    if (isNew)
        *value = {};
    // A reference has no text to convert: the value is complete only once the message's references
    // are resolved.
    if (*context->href == '#') {
        if (!soap_id_forward(context, context->href, value, 0, typeId, typeId, sizeof(T), 0, nullptr,
                             nullptr))
            return nullptr;
    } else {
        const char* text = soap_value(context);
        if (!text || (context->error = convert(context, text, value)))
            return nullptr;
    }
    // An element without a body has no end tag to read.
    return context->body && dbkro::detail::closeElement(context, tag) ? nullptr : value;
}

} // namespace

// Looks at the next element without consuming it. Its identifier clashes if it already has a
// value, or if references wait for it with another type; references waiting with the same type are
// no clash.
bool dbkro::detail::idClashes(soap* context, const char* tag, int typeId)
{
    if (dbkro::detail::openElement(context, tag, 1, nullptr))
        return false;
    soap_revert(context);
    const soap_ilist* known = *context->id ? soap_lookup(context, context->id) : nullptr;
    if (!known || (!known->ptr && known->type == typeId))
        return false;
    context->error = known->ptr ? SOAP_DUPLICATE_ID : SOAP_HREF;
    return true;
}

int* soap_in_int(soap* context, const char* tag, int* value, const char* type)
{
    // Only types whose whole range fits an int, so ":long" is refused whatever its number.
    return readScalar(context, tag, value, type, SOAP_TYPE_int, {":int", ":short", ":byte"});
}

unsigned* soap_in_unsignedInt(soap* context, const char* tag, unsigned* value, const char* type)
{
    return readScalar(context, tag, value, type, SOAP_TYPE_unsignedInt,
                      {":unsignedInt", ":unsignedShort", ":unsignedByte"});
}

double* soap_in_double(soap* context, const char* tag, double* value, const char* type)
{
    // Integers are welcome too, though beyond 2^53 a double may round them.
    return readScalar(context, tag, value, type, SOAP_TYPE_double,
                      {":double", ":float", ":decimal", ":integer", ":positiveInteger", ":negativeInteger",
                       ":nonPositiveInteger", ":nonNegativeInteger", ":long", ":int", ":short", ":byte",
                       ":unsignedLong", ":unsignedInt", ":unsignedShort", ":unsignedByte"});
}

bool* soap_in_bool(soap* context, const char* tag, bool* value, const char* type)
{
    return readScalar(context, tag, value, type, SOAP_TYPE_bool, {":boolean"});
}

time_t* soap_in_dateTime(soap* context, const char* tag, time_t* value, const char* type)
{
    // The announced type is still checked here, although the conversion refuses no text.
    return readScalar(context, tag, value, type, SOAP_TYPE_dateTime, {":dateTime"});
}
