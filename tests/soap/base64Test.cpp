/*
 * Puts random bytes through dbkro's base64 writer and reader and through gSOAP's own, and expects
 * the same outcome from both. The encoded text is disturbed, wrapped in an element, sometimes cut
 * into HTTP chunks, and then decoded twice from identical responses. Errors, reported sizes and
 * unread bytes are compared along with the data, so the readers must also agree on how they fail
 * and where they stop.
 */
#include <soap/envelopes.hpp>

#include <dbkro/soap/detail/hooks.hpp>

#include <gtest/gtest.h>

#include <random>

namespace {

using Random = std::mt19937;

/// The error, the bytes, and what the reader left unread.
template <class Reader>
std::tuple<int, std::string, std::string, int> decode(Reader read, const std::string& response,
                                                      std::size_t slice, long maxlength = 0)
{
    MemoryContext context(response);
    context.slice = slice;
    context.maxlength = maxlength;
    // The || makes 1 of either call's error, so a failure in the header or in the opening tag
    // shows here.
    EXPECT_EQ(soap_begin_recv(&context) || soap_element_begin_in(&context, "v", 0, nullptr), SOAP_OK);
    // Stays -1 if the reader returns without setting a size.
    int size = -1;
    const unsigned char* bytes = read(&context, &size);
    std::string rest;
    for (soap_wchar c; (c = soap_get(&context)) != EOF;)
        rest += static_cast<char>(c);
    // The bytes are copied while the context still lives, as its destructor frees what it manages.
    return {context.error, bytes ? std::string(bytes, bytes + size) : "null", rest, size};
}

// Each chunk has 1 to `longest` bytes. An empty one would end the response early and keep the loop
// from advancing. Sizes are in hexadecimal: 40 bytes are announced as 28.
std::string chunked(const std::string& body, std::size_t longest, Random& random)
{
    std::ostringstream response;
    response << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" << std::hex;
    for (std::size_t at = 0; at < body.size();) {
        const std::string chunk = body.substr(at, 1 + random() % longest);
        response << chunk.size() << "\r\n" << chunk << "\r\n";
        at += chunk.size();
    }
    return response.str() + "0\r\n\r\n";
}

template <class Writer>
std::string encode(Writer write, const std::vector<unsigned char>& bytes)
{
    MemoryContext context;
    soap_begin_send(&context);
    write(&context, bytes.data(), bytes.size());
    // Flushes what is still buffered, so `sent` is complete only after this call.
    soap_end_send(&context);
    return context.sent;
}

TEST(Base64, AgreesWithTheRuntime)
{
    // "Q" is itself a base64 digit: it shifts the grouping of the digits behind it instead of
    // standing out as foreign.
    const char* const intruders[] = {
        " ",    "\r\n", "=", "&#65;", "&#10;", "&#321;", "<!--c-->", "<![CDATA[QUJD]]>",
        "<a/>", ">",    "'", "?",     "-",     "\xE9",   "Q"};
    const auto runtime = [](soap* context, int* size) { return soap_getbase64(context, size, 0); };
    // The fixed seed gives the same rounds on every run, so a failing round number can be
    // reproduced.
    Random random(1);
    for (int round = 0; round < 2000; ++round) {
        const bool large = round % 100 == 0; // Longer than the receive buffer.
        // The large sizes 150,000, 150,100 and 150,200 leave 0, 1 and 2 bytes over a group of
        // three, which covers each form of padding.
        std::vector<unsigned char> bytes(large ? 150'000 + round : random() % 60);
        // Passed by reference so that the generator advances; a copy would leave later draws
        // repeating these values.
        std::generate(bytes.begin(), bytes.end(), std::ref(random));
        std::string text = encode(dbkro::detail::writeBase64, bytes);
        ASSERT_EQ(text, encode(soap_putbase64, bytes));

        for (int count = random() % 3; count > 0; --count)
            text.insert(random() % (text.size() + 1), intruders[random() % std::size(intruders)]);
        // About one body in eight lacks its closing tag, so the data ends inside the element.
        const std::string body = "<v>" + text + (random() % 8 ? "</v>" : "");
        const std::size_t longest = large ? 200'000 : 40;
        const std::string response = random() % 2 ? chunked(body, longest, random) : body;
        const std::size_t slice = 1 + random() % longest;
        // Every third round draws a limit from 0 to 7 above the size, so it may fall short of the
        // data or leave room.
        const long maxlength = round % 3 ? 0 : static_cast<long>(random() % (bytes.size() + 8));
        const auto fast = decode(dbkro::detail::readBase64, response, slice, maxlength);
        const auto plain = decode(runtime, response, slice, maxlength);
        // Past the limit both stop and say how far they got, each after a block of its own size; the
        // runtime may meet a refused character first.
        const auto passed = [&](const auto& result) {
            return std::get<0>(result) == SOAP_LENGTH && std::get<3>(result) > maxlength;
        };
        // The fast reader stops within what one receive brings.
        ASSERT_TRUE(fast == plain || (passed(fast) && std::get<0>(plain) != SOAP_OK &&
                                      std::get<3>(fast) <= maxlength + SOAP_BUFLEN))
            << "round " << round << ", limit " << maxlength << ": " << text.substr(0, 200) << "\n"
            << std::get<0>(fast) << " " << std::get<3>(fast) << " " << std::get<2>(fast).substr(0, 50) << "\n"
            << std::get<0>(plain) << " " << std::get<3>(plain) << " " << std::get<2>(plain).substr(0, 50);
    }
}

} // namespace
