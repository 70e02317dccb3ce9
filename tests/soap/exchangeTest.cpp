/*
 * Plays prepared answers to the client stubs and compares the error code, the fault text or the
 * request sent with what is expected. MemoryContext supplies an answer from memory where only its
 * reading matters; RawResponder serves a real connection where the endpoint, the chunk framing or
 * a dropped connection counts. A context reused across calls carries state from one to the next,
 * and two tests depend on that: one to catch a stale fault text, the other to see a response
 * header shape the next request. Environment variables belong to the whole process, so the tests
 * that set them unset them again.
 */
#include <soap/envelopes.hpp>

#include <dbkro/soap/detail/hooks.hpp>
#include <dbkro/soap/detail/refusals.hpp>
#include <support/RawResponder.hpp>

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <tuple>

namespace {

using testing::HasSubstr;
using testing::Not;

// `rest` is raw XML put behind the code, so a row can add a reason, a detail, SOAP 1.1 children or
// nothing, in the order it wants them read. The fault decides the error, not the status:
// `e:Sender` under 500 gives SOAP_CLI_FAULT, while `<html/>` under 500 gives 500.
std::string fault(const std::string& code, const std::string& rest)
{
    return RawResponder::http(
        envelope(element("e:Fault", element("e:Code", element("e:Value", code)) + rest)), 500);
}

TEST(Exchange, FailuresAndTheirTexts)
{
    const std::string reason =
        "<e:Reason><e:Text xml:lang='fr'>premier</e:Text><e:Text>second</e:Text></e:Reason>";
    // A null `text` means that no fault text may exist, as for a sender fault without a reason.
    // Otherwise the fault text need only contain it.
    const struct {
        std::string response;
        int error;
        const char* text;
    } cases[] = {
        {fault("e:Receiver", reason), SOAP_SVR_FAULT, "premier"},
        {fault("e:Sender", ""), SOAP_CLI_FAULT, nullptr},
        {fault("x:Other", reason + "<e:Detail/>"), SOAP_FAULT, "premier"},
        // The children of a SOAP 1.1 fault: their text stands for a missing or empty reason only.
        {RawResponder::http(envelope("<e:Fault><faultcode>e:Server</faultcode><faultstring>ancien"
                                     "</faultstring></e:Fault>"),
                            500),
         SOAP_FAULT, "ancien"},
        {fault("e:Receiver", "<e:Reason><e:Text/></e:Reason><faultstring>ancien</faultstring>"),
         SOAP_SVR_FAULT, "ancien"},
        {fault("e:Receiver", "<faultstring>ancien</faultstring>" + reason), SOAP_SVR_FAULT, "premier"},
        {fault("e:Sender", "<e:Reason ref='r'/><e:Detail ref='r'/>"), SOAP_HREF, "r"},
        {RawResponder::http(envelope("")), SOAP_NO_TAG, "tag"},
        {RawResponder::http(envelope("<EnableLogResponse/>")), SOAP_TAG_MISMATCH, "mismatch"},
        {RawResponder::http("<CloseSessionResponse xmlns='" SERVICE_NAMESPACE "'/>"), SOAP_TAG_MISMATCH,
         "mismatch"},
        {RawResponder::http("<Envelope xmlns='http://schemas.xmlsoap.org/soap/envelope/'/>"),
         SOAP_VERSIONMISMATCH, "version"},
        {RawResponder::http("<html/>", 404), 404, "404"},
        {RawResponder::http("<html/>", 500), 500, "500"},
        {"", SOAP_EOF, "End of file"},
        // Where the runtime's buffer holds no whole line.
        {"HTTP/1.1 2", SOAP_EOF, "End of file"},
        {"H", SOAP_EOF, "End of file"},
    };
    MemoryContext context; // Shared: no text may survive into the next call.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.response);
        context.answer(row.response);
        _ns1__CloseSessionResponse response;
        EXPECT_EQ(call(soap_call___ns2__CloseSession, context, response), row.error);
        if (row.text)
            EXPECT_THAT(*soap_faultstring(&context), HasSubstr(row.text));
        else
            EXPECT_EQ(*soap_faultstring(&context), nullptr);
    }
}

// envelope() binds `x` to the XML Schema namespace, so `x:int` is a known type and the 5 arrives
// as an int. `Odd` announces no type and stays as markup.
TEST(Exchange, FaultDetailIsTypedWhenKnownAndLiteralOtherwise)
{
    MemoryContext context(
        fault("e:Sender", "<e:Detail><n i:type='x:int'>5</n><Odd>x</Odd><More/></e:Detail>"));
    _ns1__CloseSessionResponse response;
    ASSERT_EQ(call(soap_call___ns2__CloseSession, context, response), SOAP_CLI_FAULT);
    const SOAP_ENV__Detail& detail = *context.fault->SOAP_ENV__Detail;
    // Fatal on a mismatch, since the cast below is valid only for an int.
    ASSERT_EQ(detail.__type, 1);
    EXPECT_EQ(*static_cast<int*>(detail.fault), 5);
    // The empty `More` leaves no trace here.
    EXPECT_STREQ(detail.__any, "<Odd>x</Odd>");
}

TEST(Exchange, HeaderOfTheLastResponseIsEchoedEmpty)
{
    MemoryContext context;
    // Returns a copy of the request, which goes out before `header` is read: a header given here
    // can show in the next request at the earliest.
    const auto requestAnsweredWith = [&](const char* header) {
        context.answer(envelope("<EnableLogResponse/>", header));
        _ns1__EnableLogResponse response;
        EXPECT_EQ(call(soap_call___ns2__EnableLog, context, response), SOAP_OK);
        return context.sent;
    };
    EXPECT_THAT(requestAnsweredWith("<e:Header><Token>1</Token></e:Header>"), Not(HasSubstr("Header")));
    // The answer before had a header, so this request carries one, without its Token. The answer
    // to this request has none, so the next request is bare again: the three expectations depend
    // on their order.
    EXPECT_THAT(requestAnsweredWith(""), HasSubstr("<SOAP-ENV:Header></SOAP-ENV:Header><SOAP-ENV:Body>"));
    EXPECT_THAT(requestAnsweredWith(""), Not(HasSubstr("Header")));
}

TEST(Exchange, EnvironmentReplacesOnlyANullEndpoint)
{
    const auto answer = [](const std::string&) {
        return RawResponder::http(envelope("<EnableLogResponse/>"));
    };
    const RawResponder deployed(answer);
    const RawResponder named(answer);
    // setenv copies the string, so the temporary may end with the statement.
    setenv("DBKRO_ENDPOINT", deployed.endpoint().c_str(), 1);
    soap context;
    _ns1__EnableLogResponse response;
    // Null has to be passed explicitly, as call() would otherwise give `anywhere`.
    EXPECT_EQ(call(soap_call___ns3__EnableLog, context, response, nullptr), SOAP_OK);
    EXPECT_EQ(call(soap_call___ns2__EnableLog, context, response, named.endpoint().c_str()), SOAP_OK);
    // Exactly one request: the second call named its endpoint and must not arrive here, although
    // the variable was still set.
    EXPECT_THAT(deployed.requests(), testing::ElementsAre(testing::StartsWith("POST /sulvar/Sulvar.asmx ")));
    EXPECT_EQ(named.requests().size(), 1u);
    soap_end(&context);
    unsetenv("DBKRO_ENDPOINT");
}

TEST(Exchange, AChunkedAnswerIsScannedAsTheRuntimeReadsIt)
{
    // Chunks of `piece` bytes each but the last, their sizes written with `format`.
    const auto answerWith = [](int attributes, const std::string& extension, std::size_t piece = 9,
                               const char* format = "%zx") {
        // An unknown element with that many attributes stands before the result, so the reading
        // has to get past it to find the 1.
        std::string tag = "<Odd";
        for (int i = 0; i < attributes; ++i)
            tag += " c" + std::to_string(i) + "='" + std::to_string(i) + "'";
        const std::string body =
            envelope(element("UIDExisteResponse", tag + "/><UIDExisteResult>1</UIDExisteResult>"));
        // The `<!--` in a header field, like the one in a chunk extension below, lies outside the
        // body and must not pass for the start of an XML comment.
        std::string all = "HTTP/1.1 200 OK\r\nX-Note: <!--\r\nTransfer-Encoding: chunked\r\n\r\n";
        // A body of 20 bytes cut by 9 would give chunks of 9, 9 and 2.
        for (std::size_t at = 0; at < body.size(); at += piece) {
            // The widest format writes 20 characters and a terminator, which fits.
            char size[24];
            std::snprintf(size, sizeof size, format, std::min(piece, body.size() - at));
            all += size + extension + "\r\n" + body.substr(at, piece) + "\r\n";
        }
        return all + "0\r\n\r\n";
    };
    // `bytes` before the size of the second chunk.
    const auto betweenChunks = [&](const std::string& bytes) {
        // The search starts behind the blank line that ends the headers, where the first size has
        // no line break before it any more. The first match is therefore the second chunk's size,
        // and the 2 steps over the line break that closes the first chunk's data.
        std::string answer = answerWith(3, "");
        return answer.insert(answer.find("\r\n9\r\n", answer.find("\r\n\r\n") + 4) + 2, bytes);
    };
    const std::pair<std::string, int> cases[] = {
        {answerWith(64, ";n=v"), SOAP_OK},
        {answerWith(65, ";n=v"), SOAP_OK},
        {answerWith(100, ";<!--"), SOAP_OK},
        // Sizes that begin with a letter.
        {answerWith(3, "", 0xa), SOAP_OK},
        {answerWith(3, "", 0xBC, "%zX"), SOAP_OK},
        {answerWith(3, ";n=v", 0xff), SOAP_OK},
        // Leading zeros, more than a size may have digits, and blanks before an extension.
        {answerWith(3, "", 9, "%020zx"), SOAP_OK},
        {answerWith(3, " \t;n=v"), SOAP_OK},
        // No framing: a size of 17 digits, bytes after a size, and bytes between a chunk and the next size.
        {answerWith(3, "", 9, "1%016zx"), SOAP_FAULT},
        {answerWith(3, "g"), SOAP_FAULT},
        {betweenChunks("z"), SOAP_FAULT},
        {betweenChunks(" \r\n"), SOAP_OK},
    };
    for (const auto& [answer, error] : cases) {
        const RawResponder service([&](const std::string&) { return answer; });
        soap context;
        _ns1__UIDExisteResponse response;
        EXPECT_EQ(call(soap_call___ns2__UIDExiste, context, response, service.endpoint().c_str()), error);
        // The answer holds 1, so the result is true once read and has to be false when the framing
        // is refused.
        EXPECT_EQ(response.UIDExisteResult, error == SOAP_OK);
        if (error != SOAP_OK) {
            EXPECT_STREQ(*soap_faultstring(&context), dbkro::detail::refusal::framing);
        }
        // Objects go first, because their destructors may still use memory that soap_end frees.
        soap_destroy(&context);
        soap_end(&context);
    }
}

TEST(Exchange, AnEmptyLengthSettingIsTheBuiltInLimit)
{
    using dbkro::detail::Awaited;
    for (const auto& [awaited, name, builtIn] :
         {std::tuple(Awaited::Message, "DBKRO_MAX_RESPONSE", ULONG64{DEFAULT_MAX_RESPONSE}),
          std::tuple(Awaited::Chunk, "DBKRO_MAX_CHUNK", ULONG64{DEFAULT_MAX_CHUNK})}) {
        // Set to 1 before each call, so that a length left untouched, or left over from the call
        // before, does not pass for the limit.
        ULONG64 length = 1;
        unsetenv(name);
        EXPECT_TRUE(dbkro::detail::maxResponseLength(awaited, length));
        EXPECT_EQ(length, builtIn) << name;
        length = 1;
        // Set but empty, which getenv tells apart from unset.
        setenv(name, "", 1);
        EXPECT_TRUE(dbkro::detail::maxResponseLength(awaited, length));
        EXPECT_EQ(length, builtIn) << name;
        unsetenv(name);
    }
}

TEST(Exchange, ConnectionDroppedDuringASendFailsTheCall)
{
    // The default action of SIGPIPE ends the process, so the test can finish only if the call
    // keeps the signal from taking effect.
    std::signal(SIGPIPE, SIG_DFL);
    const RawResponder service(nullptr);
    soap context;
    // A send raises the signal only once the peer has closed, so the first one waits for that.
    static const auto send = context.fsend;
    // Without captures the lambda converts to a plain function pointer, which is why `send` is
    // static.
    context.fsend = [](soap* self, const char* bytes, std::size_t size) {
        char byte = 0;
        // Blocks until the peer has sent something or closed. MSG_PEEK leaves any bytes in place
        // for later reading.
        recv(self->socket, &byte, 1, MSG_PEEK);
        return send(self, bytes, size);
    };
    std::vector<unsigned char> bytes(16 << 20);
    xsd__base64Binary chunk;
    // The request borrows the vector's 16 << 20 = 16777216 bytes; `bytes` keeps owning them and
    // outlives the call.
    chunk.__ptr = bytes.data();
    chunk.__size = bytes.size();
    _ns1__UploadFile request;
    request.arData = &chunk;
    // Not through call(), which would send an empty request.
    EXPECT_EQ(soap_call___ns2__UploadFile(&context, service.endpoint().c_str(), nullptr, &request, nullptr),
              SOAP_EOF);
    // signal() returns the previous disposition, so this checks that the call left the default one
    // in place.
    EXPECT_EQ(std::signal(SIGPIPE, SIG_DFL), SIG_DFL);
    soap_destroy(&context);
    soap_end(&context);
}

} // namespace

namespace {

// The gate hands the runtime no name longer than it keeps; the shortcut for end tags must not count on it.
TEST(Exchange, AnEndTagLongerThanTheRuntimesTagIsLeftToTheRuntime)
{
    // A short name, the longest that fits in `tag` with its terminator, and one 100 characters
    // longer than the whole array.
    for (const std::size_t length : {std::size_t{10}, sizeof(soap::tag) - 1, sizeof(soap::tag) + 100}) {
        MemoryContext context;
        soap_begin(&context);
        const std::string tag = "</" + std::string(length, 'a') + '>';
        // Placed as if just received: `bufidx` is the next byte to read and `buflen` the end of
        // the input, so no terminator is needed.
        std::memcpy(context.buf, tag.data(), tag.size());
        context.bufidx = 0;
        context.buflen = tag.size();
        context.level = 1;
        // A marker outside `tag`, which would show a long name written over it.
        std::strcpy(context.id, "kept");
        dbkro::detail::closeElement(&context, nullptr);
        EXPECT_STREQ(context.id, "kept") << length;
        // The terminator has to stand within the array even when the name is longer than it.
        EXPECT_LT(std::strlen(context.tag), sizeof context.tag) << length;
        EXPECT_EQ(std::string(context.tag).substr(0, 5), "aaaaa") << length;
        soap_end(&context);
    }
}

} // namespace
