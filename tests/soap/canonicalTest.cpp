// What the runtime reads of a response is the canonical XML that the gate writes: every spelling of a text
// reads as its characters do, wherever the bytes are cut, and what XML does not hold is refused.
#include <dbkro/soap/detail/refusals.hpp>
#include <soap/envelopes.hpp>

#include <gmock/gmock.h>

#include <cstdio>
#include <optional>
#include <sstream>

namespace {

namespace refusal = dbkro::detail::refusal;

/// An acquisition whose UID is `markup`, and a field after it.
std::string acquisitionOf(const std::string& markup)
{
    return resultOf("GetAllAcquisitionsOfStudy",
                    element("WSAcquisition", "<UID>" + markup + "</UID><ImageType>m</ImageType>"));
}

/// `body` in two chunks, the first of `split` bytes, their sizes in three hexadecimal digits.
std::string chunkedAt(const std::string& body, std::size_t split)
{
    const auto chunk = [](const std::string& data) {
        char size[8];
        std::snprintf(size, sizeof size, "%03zx", data.size());
        return size + ("\r\n" + data + "\r\n");
    };
    return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(body.substr(0, split)) +
           chunk(body.substr(split)) + "0\r\n\r\n";
}

/// Reads `context`'s response into `read`: "fault: " and the fault that refuses it, or nothing.
std::optional<std::string> refusalOf(MemoryContext& context, _ns1__GetAllAcquisitionsOfStudyResponse& read)
{
    if (call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, read) == SOAP_OK)
        return std::nullopt;
    const char* fault = *soap_faultstring(&context);
    return std::string("fault: ") + (fault ? fault : "");
}

/// The UID that `response` reads as, or the fault that refuses it.
std::string uidOf(const std::string& response, std::size_t slice = std::string::npos)
{
    MemoryContext context(response);
    context.slice = slice;
    _ns1__GetAllAcquisitionsOfStudyResponse read;
    if (auto refusal = refusalOf(context, read))
        return *refusal;
    const ns1__WSAcquisition* acquisition = read.GetAllAcquisitionsOfStudyResult->items.at(0);
    EXPECT_EQ(*acquisition->ImageType, "m");
    return acquisition->UID ? *acquisition->UID : "";
}

TEST(Canonical, EverySpellingOfATextReadsAsItsCharactersWhereverTheBytesAreCut)
{
    const std::pair<std::string, std::string> cases[] = {
        // Beyond what the runtime reads exactly: as the character sent raw, Latin-1 or "?".
        {"&#x448;", "?"},
        {"\xD1\x88", "?"},
        {"&#x1F600;&#128512;\xF0\x9F\x98\x80", "???"},
        {"&#xE9;&#233;\xC3\xA9", "\351\351\351"},
        {"&#x0000044;&#000065;", "DA"},
        {"&lt;&#60;&#x3C;&gt;&amp;&#38;&quot;&apos;&#39;", "<<<>&&\"''"},
        {"a&#9;b&#10;c&#13;d", "a\tb\nc\rd"},
        // Markup that the runtime does not see.
        {"a<!-- <b> -- -->b", ""},
        {"a<!----->b<!---->c", ""},
        {"a<?p x?>b", "ab"},
        {"<![CDATA[a<b&c>]]]]>d", "a<b&c>]]d"},
        {"a]]b]", "a]]b]"},
    };
    for (const auto& [markup, text] : cases) {
        if (text.empty()) {
            EXPECT_THAT(uidOf(acquisitionOf(markup)), testing::HasSubstr(refusal::why::doubleDashInComment))
                << markup;
            continue;
        }
        const std::string response = acquisitionOf(markup);
        for (const std::size_t slice : {std::string::npos, std::size_t{1}, std::size_t{3}})
            EXPECT_EQ(uidOf(response, slice), text) << markup << " by " << slice;
        const std::size_t begin = response.find("<UID>");
        for (std::size_t split = begin; split <= begin + 5 + markup.size() + 6; ++split)
            EXPECT_EQ(uidOf(chunkedAt(response, split)), text) << markup << " cut at " << split - begin;
    }
}

/// What `response` reads as, written back, or the fault that refuses it.
std::string readBack(const std::string& response, std::size_t slice = std::string::npos)
{
    MemoryContext context(response);
    context.slice = slice;
    _ns1__GetAllAcquisitionsOfStudyResponse read;
    if (auto refusal = refusalOf(context, read))
        return *refusal;
    std::ostringstream written;
    soap writer;
    writer.os = &written;
    EXPECT_EQ(soap_write__ns1__GetAllAcquisitionsOfStudyResponse(&writer, &read), SOAP_OK);
    soap_destroy(&writer);
    soap_end(&writer);
    return written.str();
}

TEST(Canonical, EverySpellingOfAnAttributeAndAnIdentifierReadsAsItsPlainSpellingWhereverTheBytesAreCut)
{
    // The fields of an acquisition, and values that travel by reference behind the response.
    const struct {
        std::string fields;
        std::string after;
        std::string plain;
    } cases[] = {
        {"<UID a=\"x&quot;y\" i:nil=\"true\"/>", "", "<UID i:nil='true'/>"},
        // A quote within a value that a lenient reader would end early.
        {"<UID a=\"&quot; i:nil=&quot;true\">u</UID>", "", "<UID>u</UID>"},
        {"<UID a=\"&#34; i:nil=&#x22;true\">u</UID>", "", "<UID>u</UID>"},
        {"<UID a='&apos; i:nil=&#39;true'>u</UID>", "", "<UID>u</UID>"},
        {"<UID a='&apos;&#39;' b=\"&#34;&#x22;\" i:nil='tru&#x65;'/>", "", "<UID i:nil='true'/>"},
        {"<UID a=\"&#9;&#10;&#13;&lt;&gt;&amp;&#xE9;&#x1F600;\" i:nil=\"&#116;rue\"/>", "",
         "<UID i:nil='true'/>"},
        {"<UID c:ref=\"u&#49;\"/>", "<x:string id='u1'>u</x:string>", "<UID>u</UID>"},
        {"<UID href='#&#x75;1'/>", "<x:string id=\"u&#x31;\">u</x:string>", "<UID>u</UID>"},
        {"<UID c:ref='u&amp;&lt;'/><!-- id='u' -->", "<x:string id='u&#38;&#60;'><![CDATA[u]]></x:string>",
         "<UID>u</UID>"},
    };
    const auto response = [](const std::string& fields, const std::string& after) {
        return resultOf("GetAllAcquisitionsOfStudy",
                        element("WSAcquisition", fields + "<ImageType>m</ImageType>"), after);
    };
    for (const auto& row : cases) {
        const std::string plain = readBack(response(row.plain, ""));
        ASSERT_THAT(plain, testing::HasSubstr("<ns1:ImageType>m</ns1:ImageType>")) << row.plain;
        const std::string spelled = response(row.fields, row.after);
        for (const std::size_t slice : {std::string::npos, std::size_t{1}, std::size_t{3}})
            EXPECT_EQ(readBack(spelled, slice), plain) << row.fields << " by " << slice;
        const std::size_t begin = spelled.find("<WSAcquisition>");
        for (std::size_t split = begin; split <= spelled.rfind("</e:Body>"); ++split)
            EXPECT_EQ(readBack(chunkedAt(spelled, split)), plain)
                << row.fields << " cut at " << split - begin;
    }
}

TEST(Canonical, ANameAndACommentReadWhereverTheBytesAreCut)
{
    // A long name with a prefix on a field, and a comment that a lenient reader would end early.
    const std::string name(40, 'n');
    const std::string response =
        resultOf("GetAllAcquisitionsOfStudy",
                 "<WSAcquisition><" + name + ":UID xmlns:" + name + "='" SERVICE_NAMESPACE "'>u</" + name +
                     ":UID><!---> <ImageType>hidden</ImageType> --><ImageType>m</ImageType></WSAcquisition>");
    for (std::size_t split = response.find("<WSAcquisition>"); split <= response.find("</WSAcquisition>");
         ++split)
        EXPECT_EQ(uidOf(chunkedAt(response, split)), "u") << split;
}

TEST(Canonical, ANameIsReadUpToWhatTheRuntimeKeepsOfATag)
{
    // The longest name here is the declaration's, "xmlns:" and the prefix.
    const auto prefixed = [](std::size_t length) {
        const std::string prefix(length - 6, 'p');
        return "<" + prefix + ":UID xmlns:" + prefix + "='" SERVICE_NAMESPACE "'>u</" + prefix + ":UID>";
    };
    const auto read = [](const std::string& uid) {
        return uidOf(resultOf("GetAllAcquisitionsOfStudy",
                              element("WSAcquisition", uid + "<ImageType>m</ImageType>")));
    };
    char tooLong[128];
    std::snprintf(tooLong, sizeof tooLong, refusal::longName, std::size_t{1000});
    EXPECT_EQ(read(prefixed(1000)), "u");
    EXPECT_EQ(read(prefixed(1001)), std::string("fault: ") + tooLong);
    EXPECT_EQ(read("<UID " + std::string(1001, 'a') + "='1'>u</UID>"), std::string("fault: ") + tooLong);
    EXPECT_EQ(read("<UID>u</UID><" + std::string(1000, 'a') + "/>"), "u");
}

TEST(Canonical, AfterTheEnvelopeOnlyBlanksAndAnnouncedAttachmentsMayCome)
{
    const std::string whole = acquisitionOf("u");
    const std::string refused = std::string("fault: ") + refusal::afterEnvelope;
    const std::pair<std::string, std::string> cases[] = {
        {" \r\n\t ", "u"},
        {"x", refused},
        {" \r\n x", refused},
        {"<e:Envelope/>", refused},
        {std::string(1, '\0'), refused},
        {std::string(1 << 20, '\x01'), refused},
    };
    for (const auto& [after, read] : cases) {
        for (const std::size_t slice : {std::string::npos, std::size_t{1}}) {
            if (after.size() > 100 && slice == 1)
                continue;
            EXPECT_EQ(uidOf(whole + after, slice), read) << after.substr(0, 8) << " by " << slice;
        }
    }
}

/// Whether a read found no more bytes, where a connection kept open would have waited.
thread_local bool awaited = false;
thread_local decltype(soap::frecv) memoryReceive = nullptr;

TEST(Canonical, TheBytesAfterTheEnvelopeAreReadUpToTheAnnouncedLengthAndNoFurther)
{
    // On a connection kept open, what comes past the length is another response's, or never comes.
    const std::string whole = acquisitionOf("u");
    const std::string refused = std::string("fault: ") + refusal::afterEnvelope;
    const std::string awaits = "awaits";
    const struct {
        std::size_t announced;
        std::string after;
        std::string read;
    } cases[] = {
        {whole.size(), "x", "u"},        {whole.size() + 1, " x", "u"},  {whole.size() + 2, " x", refused},
        {whole.size() + 2, " ", awaits}, {whole.size() + 1, "", awaits},
    };
    for (const auto& row : cases) {
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(row.announced) + "\r\n\r\n";
        // A byte at a time, or the whole response in the first read and what comes after in the next.
        for (const std::size_t slice : {std::size_t{1}, head.size() + whole.size()}) {
            MemoryContext context(head + whole + row.after);
            context.slice = slice;
            memoryReceive = context.frecv;
            context.frecv = [](soap* self, char* bytes, std::size_t size) {
                const std::size_t count = memoryReceive(self, bytes, size);
                awaited = awaited || (count == 0 && size != 0);
                return count;
            };
            awaited = false;
            _ns1__GetAllAcquisitionsOfStudyResponse response;
            std::string read = "u";
            if (call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, response) != SOAP_OK)
                read = std::string("fault: ") + *soap_faultstring(&context);
            EXPECT_EQ(awaited ? awaits : read, row.read)
                << row.announced - whole.size() << ' ' << row.after << " by " << slice;
        }
    }
}

TEST(Canonical, ABodyInUtf16IsRefusedWithItsEncoding)
{
    const std::string plain = acquisitionOf("u");
    const auto refused = [](const char* encoding) {
        char text[160];
        std::snprintf(text, sizeof text, refusal::utf16, encoding);
        return std::string("fault: ") + text;
    };
    std::string little;
    for (const char c : plain)
        little += std::string{c, '\0'};
    EXPECT_EQ(uidOf("\xFF\xFE" + little), refused("UTF-16LE"));
    EXPECT_EQ(uidOf(little), refused("UTF-16LE"));
    const std::string big = '\0' + little.substr(0, little.size() - 1);
    EXPECT_EQ(uidOf("\xFE\xFF" + big), refused("UTF-16BE"));
    EXPECT_EQ(uidOf(big), refused("UTF-16BE"));
    std::string declared = plain;
    declared.replace(0, declared.find("?>"), "<?xml version='1.0' encoding='utf-16'");
    EXPECT_EQ(uidOf(declared), refused("utf-16"));
    declared.replace(0, declared.find("?>"), "<?xml version='1.0' encoding='ISO-8859-1'");
    EXPECT_EQ(uidOf(declared), "u");
}

} // namespace
