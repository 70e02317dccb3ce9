// The HTTP head of a response, which the runtime reads before the envelope. Where it cannot read a head, or
// refuses what a head says, it reports the status of the response as the error: "Error 200: HTTP 200 OK" for
// a compressed body, a line too long or a length that is no number. Where it reads a head as it should not,
// it goes on: a first line that is no status line is taken for a request, and a body in a coding that it does
// not know is read as if it were plain. Here each of these is refused with a text that says what was wrong.

#include <dbkro/soap/detail/hooks.hpp>
#include <dbkro/soap/detail/refusals.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace dbkro::detail {
namespace {

/// What was wrong with the head that `context` read last.
struct Head {
    enum Fault { None, Coding, Length, TooLong, StatusLine };
    const soap* context = nullptr;
    Fault fault = None;
    char field[32] = {};
    char value[128] = {};
    ULONG64 announced = 0; ///< Head and body, when the head gives the body's length.
};
thread_local Head head;

/// The runtime's own readers of a head and of its fields.
struct Readers {
    decltype(soap::fparse) head;
    decltype(soap::fparsehdr) field;
};
const Readers runtime = [] {
    const soap plain;
    return Readers{plain.fparse, plain.fparsehdr};
}();

bool sameName(std::string_view name, std::string_view expected)
{
    return name.size() == expected.size() &&
           std::equal(name.begin(), name.end(), expected.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

/// Whether each coding of the list `value` is one of `accepted`. An empty element names none.
bool onlyCodings(std::string_view value, std::initializer_list<std::string_view> accepted)
{
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        std::string_view coding = value.substr(0, comma);
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        const std::size_t begin = coding.find_first_not_of(" \t");
        if (begin == std::string_view::npos)
            continue;
        coding = coding.substr(begin, coding.find_last_not_of(" \t") + 1 - begin);
        if (std::none_of(accepted.begin(), accepted.end(),
                         [&](std::string_view name) { return sameName(coding, name); }))
            return false;
    }
    return true;
}

/// "HTTP/", a version, a blank, the three digits of a status and, after a blank, its reason if any.
bool isStatusLine(const char* line)
{
    const auto digits = [&](std::size_t least, std::size_t most) {
        std::size_t count = 0;
        while (count < most && std::isdigit(static_cast<unsigned char>(*line))) {
            ++line;
            ++count;
        }
        return count >= least;
    };
    if (std::strncmp(line, "HTTP/", 5) != 0)
        return false;
    line += 5;
    if (!digits(1, 9) || *line++ != '.' || !digits(1, 9) || *line++ != ' ' || !digits(3, 3))
        return false;
    return !*line || *line == ' ';
}

int refuseField(soap* context, Head::Fault fault, const char* field, const char* value, int error)
{
    head.fault = fault;
    // Cut short where they are long.
    std::snprintf(head.field, sizeof head.field, "%.31s", field);
    std::snprintf(head.value, sizeof head.value, "%.127s", value);
    return context->error = error;
}

/// Each field of the head, before the runtime reads it.
int readField(soap* context, const char* field, const char* value)
{
    if (sameName(field, "Content-Encoding") && !onlyCodings(value, {"identity"}))
        return refuseField(context, Head::Coding, field, value, SOAP_ZLIB_ERROR);
    // The runtime recognises a chunked body only by this one word.
    if (sameName(field, "Transfer-Encoding") && !sameName(value, "chunked") &&
        !onlyCodings(value, {"identity"}))
        return refuseField(context, Head::Coding, field, value, SOAP_ZLIB_ERROR);
    if (ULONG64 length = 0; sameName(field, "Content-Length") && !readDecimal(value, length))
        return refuseField(context, Head::Length, field, value, SOAP_HTTP_ERROR);
    return runtime.field(context, field, value);
}

/// The head, and then its status line, which the runtime leaves in the context's buffer.
int readHead(soap* context)
{
    head = Head{context};
    const int error = runtime.head(context);
    // The head comes a line at a time, so that all that was received is the head itself.
    if (context->length && context->length <= ~ULONG64{0} - context->count)
        head.announced = context->count + context->length;
    if (head.fault != Head::None)
        return error;
    // A line of the head beyond the runtime's buffer fails with SOAP_HDR, and so does the status line, as if
    // a request's address were too long, with the status 414.
    if (error == SOAP_HDR || (error == 414 && context->status == 0)) {
        head.fault = Head::TooLong;
        return error;
    }
    if (error != SOAP_EOF && !isStatusLine(context->msgbuf)) {
        refuseField(context, Head::StatusLine, "", context->msgbuf, SOAP_HTTP_ERROR);
        return context->error;
    }
    return error;
}

} // namespace

void readHeadsStrictly(soap* context)
{
    if (head.context == context)
        head = Head{};
    if (context->fparse == runtime.head)
        context->fparse = readHead;
    if (context->fparsehdr == runtime.field)
        context->fparsehdr = readField;
}

ULONG64 announcedLength(const soap* context)
{
    return head.context == context ? head.announced : 0;
}

int refuseHead(soap* context)
{
    if (head.context != context)
        return SOAP_OK;
    const Head& seen = head;
    // The context's own buffer needs no memory.
    char* const text = context->msgbuf;
    const std::size_t size = sizeof context->msgbuf;
    switch (seen.fault) {
    case Head::Coding:
        std::snprintf(text, size, refusal::coding, seen.field, seen.value);
        break;
    case Head::Length:
        std::snprintf(text, size, refusal::lengthField, seen.field, seen.value);
        break;
    case Head::TooLong:
        std::snprintf(text, size, refusal::headLine);
        break;
    case Head::StatusLine:
        std::snprintf(text, size, refusal::statusLine, seen.value);
        break;
    case Head::None:
        // What the runtime reports, with the status as its code, for a success without a body.
        if (context->error != context->status || context->status < 200 || context->status >= 300)
            return SOAP_OK;
        std::snprintf(text, size, refusal::noBody, context->status);
        break;
    }
    return refuseResponse(context, text);
}

} // namespace dbkro::detail
