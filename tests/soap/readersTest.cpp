/*
 * Feeds hand-written responses to the generated SOAP stubs through an in-memory context, then
 * checks which are read, with what values, and which are refused, with what error or fault text.
 * Most tests loop over a table of cases, and many repeat each case with the bytes arriving whole
 * and a few at a time, because the outcome must not depend on where a read ends. What a response
 * points to belongs to the context that read it, so values are looked at while that context is
 * alive. Later helpers wrap an envelope in HTTP chunks, MIME parts or DIME records, and the budget
 * tests work out the cost of a message themselves to probe the last size that fits and the one
 * below it.
 */
#include <dbkro/soap/detail/refusals.hpp>
#include <soap/envelopes.hpp>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

/// Reads a list of one acquisition.
struct Reading {
    // The stub runs while the object is being built, so a Reading is complete once constructed.
    // The fields go inside a single acquisition; what is passed as after goes behind the result,
    // where the tables put the independent elements that references point to.
    explicit Reading(const std::string& fields, const std::string& after = {})
        : context(resultOf("GetAllAcquisitionsOfStudy", element("WSAcquisition", fields), after)),
          error(call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, response))
    {
    }
    // Valid only when error is SOAP_OK: the result pointer is followed unchecked, and at throws
    // when the list came back empty. Callers test error first.
    const ns1__WSAcquisition& operator*() const
    {
        // The reference leads into memory that the context manages, so it must not outlive this
        // Reading.
        return *response.GetAllAcquisitionsOfStudyResult->items.at(0);
    }

    // The order of these members matters. They are initialised as declared, and the initialiser of
    // error hands both the context and the response to the call. Destruction runs the other way,
    // so the response goes while the context still holds what it points to.
    MemoryContext context;
    _ns1__GetAllAcquisitionsOfStudyResponse response;
    int error;
};

using A = const ns1__WSAcquisition&;

/// Reads a UIDExiste response `slice` bytes at a time: true, or else the fault `fault` when it is not empty.
void expectUIDExiste(const std::string& bytes, std::size_t slice, const std::string& fault,
                     const std::string& shown)
{
    MemoryContext context(bytes);
    // Has to be set before the call, which is what consumes the bytes. A slice of npos is larger
    // than any message and so leaves it uncut.
    context.slice = slice;
    _ns1__UIDExisteResponse response;
    const int error = call(soap_call___ns2__UIDExiste, context, response);
    // An empty fault doubles as the mark of success, so a row that expects a refusal has to spell
    // out its text.
    if (fault.empty()) {
        EXPECT_EQ(error, SOAP_OK) << shown;
        EXPECT_TRUE(response.UIDExisteResult) << shown;
    } else {
        EXPECT_EQ(error, SOAP_FAULT) << shown;
        // gSOAP returns the address of the fault string, and that string may be null. Comparing a
        // null pointer with a std::string is undefined, hence the substitute below, which also
        // makes a missing text fail the comparison.
        const char* text = *soap_faultstring(&context);
        EXPECT_EQ(text ? text : "", fault) << shown;
    }
}

// Covers what a lenient but typed reading has to give: blanks around numbers, elements without
// content, nil, foreign namespaces, declared subtypes and references, each checked on the record
// itself and not only by the error code.
TEST(Readers, AcceptedResponses)
{
    // Some rows need a second look. A repeated UID does not replace the first but lands as markup
    // in __item. IsMain from a namespace other than the service's is not the record's field, so it
    // stays 0. A LaboID of -1 wraps to 4294967295, the largest unsigned 32-bit value. A nil frame
    // keeps its place in the list as a null pointer, so the list still has three items, while the
    // unknown element among them takes no place.
    const struct {
        const char* fields;
        // A plain function pointer, so the lambdas of the table capture nothing and judge only the
        // record that they are given.
        bool (*holds)(A);
        // Stays empty unless the row refers to an element outside the record. Such an element
        // comes after the reference to it, so the reference is still open when the record ends.
        const char* after = "";
    } cases[] = {
        {"<UID>u</UID><Axe> 12 </Axe><ObjectID>-3</ObjectID>",
         [](A a) { return *a.UID == "u" && a.Axe == 12 && a.ObjectID == -3; }},
        {"<UID>1</UID><UID>2</UID><Odd><a/><b>x</b></Odd><Axe>1</Axe>",
         [](A a) { return *a.UID == "1" && a.__item == std::string("<UID>2</UID>") && a.Axe == 1; }},
        {"<Odd/><Axe>1</Axe>", [](A a) { return a.Axe == 1; }},
        {"<UID i:nil='true'/><Image i:nil='1'></Image><Date/>",
         [](A a) { return !a.UID && !a.Image && a.Date->empty(); }},
        {"<p:Axe xmlns:p='" SERVICE_NAMESPACE
         "' i:type='x:short'>1</p:Axe><q:IsMain xmlns:q='urn:q'>1</q:IsMain>",
         [](A a) { return a.Axe == 1 && a.IsMain == 0; }},
        {"<UID> \xC3\xA9&#233;&lt;&#xD;</UID>", [](A a) { return *a.UID == " \xE9\xE9<\r"; }},
        // Beyond Latin-1 is no other letter.
        {"<UID>C\xC5\x93ur &#339;\xF0\x9F\x98\x80&#195;&#169;</UID>",
         [](A a) { return *a.UID == "C?ur ??\xC3\xA9"; }},
        {"<Axe/><NetID></NetID><UnsignedFlag/><LaboID>-1</LaboID>",
         [](A a) { return a.Axe == 0 && a.LaboID == 4294967295; }},
        {"<UnsignedFlag>1</UnsignedFlag><Radiations>1.5mGy</Radiations>",
         [](A a) { return a.UnsignedFlag && a.Radiations == 1.5; }},
        {"<Frames><WSFrame/><WSFrame i:nil='true'/><Odd>x</Odd><WSFrame/></Frames>",
         [](A a) { return a.Frames->items.size() == 3 && !a.Frames->items[1] && a.Frames->items[2]; }},
        {"<Image i:type='WSROIImage'/><StructAnat i:type='WSLink'/>",
         [](A a) { return a.Image->soap_type() == 37 && a.StructAnat->soap_type() == 35; }},
        {"<Image id='m'/><StructAnat c:ref='m'/>", [](A a) { return a.Image && a.Image == a.StructAnat; }},
        {"<Image c:ref='m'/><StructAnat id='m'/>", [](A a) { return a.Image && a.Image == a.StructAnat; }},
        {"<Image href='#m'/><StructAnat id='m'/>", [](A a) { return a.Image && a.Image == a.StructAnat; }},
        {"<UID href='#s'/><Axe href='#n'/>", [](A a) { return *a.UID == "u" && a.Axe == 7; },
         "<x:string id='s'>u</x:string><x:int id='n'>7</x:int>"},
        {"<Frames><WSFrame ref='f'/></Frames><Axe ref='n'/>",
         [](A a) { return a.Frames->items.at(0)->PositionX == 2 && a.Axe == 7; },
         "<WSFrame id='f'><PositionX>2</PositionX></WSFrame><x:int id='n'>7</x:int>"},
    };
    for (const auto& row : cases) {
        const Reading reading(row.fields, row.after);
        // The error is tested first, and the short circuit keeps a failed reading from being
        // dereferenced.
        EXPECT_TRUE(reading.error == SOAP_OK && row.holds(*reading)) << row.fields << ": " << reading.error;
    }
}

// Text arrives as UTF-8 and is stored as one Latin-1 byte per character. Characters up to U+00FF
// keep their value, and each one above gives a single question mark, however many bytes it took.
TEST(Readers, WhatLatin1LacksIsAQuestionMark)
{
    // Several rows would go wrong if the code point were merely cut to its low byte: the bytes C5
    // 93 are U+0153, which would become 'S', and 256 would become a zero byte. In contrast 319 is
    // hexadecimal 13F, whose low byte happens to be a question mark. One literal is split before
    // "apek" because a hex escape takes all hex digits that follow it, and 'a' is one.
    const std::pair<const char*, const char*> cases[] = {
        {"\xC2\x80", "\x80"},
        {"\xC3\xBF", "\xFF"},
        {"\xC4\x80", "?"},
        {"\xC4\xBF", "?"},
        {"\xC5\x93", "?"},
        {"\xC4\x8C"
         "apek",
         "?apek"},
        {"&#255;&#256;&#319;", "\xFF??"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", "??"},
    };
    for (const auto& [received, read] : cases) {
        const Reading reading(element("UID", received));
        // Asserted, not merely expected, because the next line follows the result pointer, which a
        // failed call may have left null.
        ASSERT_EQ(reading.error, SOAP_OK) << received;
        EXPECT_EQ(*(*reading).UID, read) << received;
    }
}

// Pins the exact error code of each refusal, so that a value out of range, a wrong type, a broken
// reference and stray text stay distinguishable to a caller.
TEST(Readers, RefusedResponses)
{
    // The numeric rows sit one step past the range: 2147483648 is one more than a signed 32-bit
    // field holds, 4294967296 one more than an unsigned one. An empty element is fine for an
    // integer in the accepted cases but not for the floating-point Radiations. SOAP_HREF is the
    // case where the identifier exists but names a value of another type than the field wants.
    const std::pair<const char*, int> cases[] = {
        {"<Axe>2147483648</Axe>", SOAP_TYPE},
        {"<Axe>12abc</Axe>", SOAP_TYPE},
        {"<Axe i:type='x:string'>1</Axe>", SOAP_TYPE},
        {"<UID i:type='x:int'>1</UID>", SOAP_TYPE},
        {"<LaboID>4294967296</LaboID>", SOAP_TYPE},
        {"<Radiations/>", SOAP_TYPE},
        {"<Radiations>abc</Radiations>", SOAP_TYPE},
        {"<UnsignedFlag>TRUE</UnsignedFlag>", SOAP_TYPE},
        {"<UnsignedFlag>2</UnsignedFlag>", SOAP_TYPE},
        {"<Odd>x</Odd><Other e:mustUnderstand='1'/>", SOAP_MUSTUNDERSTAND},
        {"<Axe>1</IsMain>", SOAP_FAULT},               // Not well-formed.
        {"<Odd>x</Odd><e:Other/>", SOAP_SYNTAX_ERROR}, // Not a list without its acquisition.
        {"<Image ref='m'/>", SOAP_MISSING_ID},
        {"<Image id='m'/><StructAnat id='m'/>", SOAP_DUPLICATE_ID},
        {"<Frames id='m'/><Image ref='m'/>", SOAP_HREF},
        // Stray text, whether the record's literal child is still free or not.
        {"<UID>u</UID>stray<Axe>1</Axe>", SOAP_SYNTAX_ERROR},
        {"<Odd/>stray<Axe>1</Axe>", SOAP_SYNTAX_ERROR},
        {"<Odd>x</Odd>stray<Axe>1</Axe>", SOAP_SYNTAX_ERROR},
        {"<Frames><WSFrame/>stray<WSFrame/></Frames>", SOAP_SYNTAX_ERROR},
        {"<Image><FileName>f</FileName>stray</Image>", SOAP_SYNTAX_ERROR},
    };
    for (const auto& [fields, error] : cases)
        EXPECT_EQ(Reading(fields).error, error) << fields;
    // The record is in order here and the unknown element stands behind the result. Only failure
    // is required, not a particular code.
    EXPECT_NE(Reading("", "<Unknown/>").error, SOAP_OK);
}

// A type that contradicts the field has to be refused, and a proper value read, whether or not the
// message announces an encoding style, and wherever it does so.
TEST(Readers, AnAnnouncedEncodingStyleChangesNoReading)
{
    // Begins with a blank because it is inserted directly behind an element's name in its start
    // tag.
    const std::string style = " e:encodingStyle='http://www.w3.org/2003/05/soap-encoding'";
    // The context dies when the lambda returns. After that only the error and members held by
    // value, such as the boolean UIDExisteResult, may be looked at; pointers in the response would
    // dangle.
    const auto read = [](auto stub, auto& response, const std::string& text) {
        MemoryContext context(text);
        return call(stub, context, response);
    };
    // Where the attribute stands: on the envelope, the body or the response element.
    const auto spellings = [&](const std::string& text, const std::string& responseElement) {
        // The untouched text comes first, so each message is read four ways: without the
        // attribute, then with it at each of three places.
        std::vector<std::string> all{text};
        // The search finds the first occurrence of the opening tag, and the insertion goes right
        // after the name. The text must contain all three tags, for the result of the search is
        // used without a check.
        for (const std::string& start :
             {std::string("<e:Envelope"), std::string("<e:Body"), '<' + responseElement})
            all.push_back(std::string(text).insert(text.find(start) + start.size(), style));
        return all;
    };
    // The 17 characters replaced are the whole start tag of the result, its two angle brackets and
    // a name of 15 letters. The new tag declares an integer where the response has a boolean.
    for (const std::string& text :
         spellings(resultOf("UIDExiste", "1")
                       .replace(resultOf("UIDExiste", "1").find("<UIDExisteResult>"), 17,
                                "<UIDExisteResult i:type='x:int'>"),
                   "UIDExisteResponse")) {
        _ns1__UIDExisteResponse response;
        EXPECT_EQ(read(soap_call___ns2__UIDExiste, response, text), SOAP_TYPE) << text;
        // The refused value must not leak into the response either: 1 would otherwise read as
        // true.
        EXPECT_FALSE(response.UIDExisteResult) << text;
    }
    for (const std::string& text : spellings(resultOf("UIDExiste", "true"), "UIDExisteResponse")) {
        _ns1__UIDExisteResponse response;
        EXPECT_EQ(read(soap_call___ns2__UIDExiste, response, text), SOAP_OK) << text;
        EXPECT_TRUE(response.UIDExisteResult) << text;
    }
    // The type declared for the session is not the one its field is read as, and the well-formed
    // number behind it must not rescue the response.
    const std::string session = envelope("<GetSessionResponse><GetSessionResult i:type='x:base64Binary'>"
                                         "c2Vzc2lvbg==</GetSessionResult><iTransfertSize>7</iTransfertSize>"
                                         "</GetSessionResponse>");
    for (const std::string& text : spellings(session, "GetSessionResponse")) {
        _ns1__GetSessionResponse response;
        EXPECT_EQ(read(soap_call___ns2__GetSession, response, text), SOAP_TYPE) << text;
    }
    // The same contradiction one level deeper, on a field of a record in a list, so that the check
    // is seen to hold beyond a response's own members.
    const std::string record =
        resultOf("GetAllAcquisitionsOfStudy", element("WSAcquisition", "<Axe i:type='x:string'>1</Axe>"));
    for (const std::string& text : spellings(record, "GetAllAcquisitionsOfStudyResponse")) {
        _ns1__GetAllAcquisitionsOfStudyResponse response;
        EXPECT_EQ(read(soap_call___ns2__GetAllAcquisitionsOfStudy, response, text), SOAP_TYPE) << text;
    }
}

// The response refers to content by cid, once as an attribute of the result and once through an
// XOP Include, while the message carries no attachment. That has to be an error, since an OK with
// nothing in it could not be told from a chunk that really is empty.
TEST(Readers, MissingAttachmentIsNoEmptyChunk)
{
    for (const char* chunk :
         {"<DownloadFileResult href='cid:a'/>",
          "<DownloadFileResult><p:Include xmlns:p='http://www.w3.org/2004/08/xop/include' href='cid:a'/>"
          "</DownloadFileResult>"}) {
        MemoryContext context(envelope(element("DownloadFileResponse", chunk)));
        _ns1__DownloadFileResponse response;
        EXPECT_EQ(call(soap_call___ns2__DownloadFile, context, response), SOAP_DIME_HREF) << chunk;
    }
}

TEST(Readers, Zones)
{
    // POSIX writes the offset with its sign turned round: EAST-3 is a zone three hours ahead of
    // UTC. The tests need a zone other than UTC, or local and UTC readings would agree. The C
    // library takes up the changed variable with tzset.
    setenv("TZ", "EAST-3", 1);
    tzset();
    // This is 2009-05-12 10:20:30 UTC: 14,376 days of 86,400 seconds, plus 37,230 seconds into the
    // day.
    constexpr time_t instant = 1242123630;
    // A time without a zone is local, so 13:20:30 gives the same instant as 10:20:30Z, but one
    // with a fraction and no zone is taken as UTC. Offsets are subtracted: 09:50:30-00:30 is
    // 10:20:30 UTC. The fractions are dropped. Year 1 reads as midnight of 1 January 1970 in local
    // time, 10,800 seconds before the epoch, and text that is no date gives 0 without an error.
    const std::pair<const char*, time_t> cases[] = {
        {"2009-05-12T10:20:30Z", instant},        {"2009-05-12T12:20:30+02:00", instant},
        {"2009-05-12T12:20:30.25+0200", instant}, {"2009-05-12T09:50:30-00:30", instant},
        {"2009-05-12T10:20:30.5", instant},       {"2009-05-12T13:20:30", instant},
        {"20090512T10:20:30Z", instant},          {"20090512T102030Z", instant},
        {"0001-01-01T00:00:00", -3 * 3600},       {"never", 0},
    };
    for (const auto& [text, time] : cases) {
        const Reading reading(element("SendToBDDAt", text));
        ASSERT_EQ(reading.error, SOAP_OK) << text;
        EXPECT_EQ((*reading).SendToBDDAt, time) << text;
    }
}

// The count must not be negative, since the loop ends only when it reaches zero. A count of 0
// gives an empty text.
std::string repeated(const std::string& text, int count)
{
    std::string all;
    while (count--)
        all += text;
    return all;
}

// End tags are stressed for two things: names around and far beyond the size of the buffer that
// holds them, and blanks before the closing bracket, line breaks included.
TEST(Readers, EndTagsOfAnyLengthAndSpacing)
{
    // The context keeps a tag's name in 1,024 bytes, its last one the terminating zero.
    const auto endTag = [](std::size_t length) { return "<Axe>1</" + std::string(length, 'x') + '>'; };
    // A name of 1,023 bytes just fills the buffer with its terminating zero, 1,024 is the first
    // that does not fit, and 1,025 is one past that. They must all fail alike, because none closes
    // the open Axe; the names with trailing blanks do close it.
    const std::pair<std::string, int> cases[] = {
        {endTag(1023), SOAP_FAULT},
        {endTag(1024), SOAP_FAULT},
        {endTag(1025), SOAP_FAULT},
        {endTag(20'000), SOAP_FAULT},
        {"<Axe>1</Axe\n>", SOAP_OK},
        {"<Axe>1</Axe \t\r\n>", SOAP_OK},
        {"<UID>u</UID\r\n><Axe>1</Axe >", SOAP_OK},
    };
    // Carries a 2 where the rows carry a 1, so a value left over from the first response cannot
    // pass for this one.
    const std::string honest =
        resultOf("GetAllAcquisitionsOfStudy", element("WSAcquisition", "<Axe>2</Axe>"));
    for (const auto& [fields, error] : cases) {
        for (const std::size_t slice : {std::string::npos, std::size_t{1}, std::size_t{3}}) {
            // Shows only the first 40 characters together with the full size, so a failing name of
            // 20,000 bytes does not flood the log.
            const std::string shown = fields.substr(0, 40) + " of " + std::to_string(fields.size()) + " by " +
                                      std::to_string(slice);
            MemoryContext context(resultOf("GetAllAcquisitionsOfStudy", element("WSAcquisition", fields)));
            context.slice = slice;
            _ns1__GetAllAcquisitionsOfStudyResponse response;
            EXPECT_EQ(call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, response), error) << shown;
            if (error == SOAP_OK) {
                EXPECT_EQ(response.GetAllAcquisitionsOfStudyResult->items.at(0)->Axe, 1) << shown;
            }
            // The context that read it is whole.
            context.answer(honest);
            // A fresh response for the second call, so that what is checked below can only have
            // come from the honest message.
            _ns1__GetAllAcquisitionsOfStudyResponse next;
            ASSERT_EQ(call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, next), SOAP_OK) << shown;
            EXPECT_EQ(next.GetAllAcquisitionsOfStudyResult->items.at(0)->Axe, 2) << shown;
        }
    }
}

// Size alone is no reason to refuse. What counts is how much a message makes the reader build for
// the bytes it sends, and how deep its records nest.
TEST(Readers, ListsHaveNoBoundButNestingHas)
{
    const std::string frame = "<WSFrame><FullPath>0/0/frame.inr</FullPath><PositionX>1.5</PositionX>"
                              "<PositionY>2.5</PositionY><PositionZ>3.5</PositionZ></WSFrame>";
    // Each frame here takes 131 bytes, about 13 MB in all, whereas the empty frames of the next
    // reading take 10 bytes each. Both lists have the same number of items, so the difference in
    // outcome comes from the bytes per record.
    const Reading list(element("Frames", repeated(frame, 100'001)));
    ASSERT_EQ(list.error, SOAP_OK);
    EXPECT_EQ((*list).Frames->items.size(), 100'001u);
    // But records too small for what they cost are no list of honest length.
    const Reading empty(element("Frames", repeated("<WSFrame/>", 100'001)));
    EXPECT_EQ(empty.error, SOAP_FAULT);
    // The const is cast away because soap_faultstring takes a mutable context. The text is Latin-1
    // with octal escapes, which end after three digits; a hex escape would swallow the 'e' that
    // follows in the second word.
    EXPECT_STREQ(*soap_faultstring(const_cast<MemoryContext*>(&empty.context)),
                 "r\351ponse refus\351e : elle fait plus d'objets que sa taille ne permet");

    // Each step opens two elements, the list and an object in it that declares itself a pipeline
    // and can therefore hold the next list. The end tags are written in reverse order by a second
    // repetition.
    const auto nest = [](int depth) {
        return element("Pipeline", repeated("<ProcessObjects><WSProcessObject i:type='WSPipeline'>", depth) +
                                       repeated("</WSProcessObject></ProcessObjects>", depth));
    };
    EXPECT_EQ(Reading(nest(100)).error, SOAP_OK);
    // 4,000 steps exceed the nesting that is allowed for records, and the code has to say so,
    // rather than give some general fault.
    EXPECT_EQ(Reading(nest(4000)).error, SOAP_LEVEL);
    // The first unknown element takes the record's literal child, so the 100,000 nested ones
    // behind it are merely skipped. Skipping has no such bound on depth.
    EXPECT_EQ(Reading("<Odd>x</Odd>" + repeated("<a>", 100'000) + repeated("</a>", 100'000)).error, SOAP_OK);
}

TEST(Readers, ManyReferencesResolveEachToItsValue)
{
    // Numbers copied by value and inserted into lists, and records and texts reached through pointers.
    const auto acquisitions = [](int count) {
        // Acquisition i refers to number n and double d of its own index, to one of 7 shared texts
        // and one of 5 shared frames. Its Origin names doubles from both ends, so identifiers are
        // asked for in rising and falling order, and a literal 0.5 between two references shows
        // whether items keep their places.
        std::string all;
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            all += "<WSAcquisition><Axe c:ref='n" + n + "'/><Radiations c:ref='d" + n + "'/><UID href='#s" +
                   std::to_string(i % 7) + "'/><Frames><WSFrame c:ref='f" + std::to_string(i % 5) +
                   "'/></Frames><Image><Origin><double c:ref='d" + n +
                   "'/><double>0.5</double><double c:ref='d" + std::to_string(count - 1 - i) +
                   "'/></Origin></Image></WSAcquisition>";
        }
        return all;
    };
    // Placed behind the result, so that all the references above are met before the values that
    // they name and have to wait.
    std::string values;
    for (int i = 0; i < 500; ++i) {
        values += "<x:int id='n" + std::to_string(i) + "'>" + std::to_string(i * 3) + "</x:int>";
        values += "<x:double id='d" + std::to_string(i) + "'>" + std::to_string(i) + ".25</x:double>";
    }
    for (int i = 0; i < 7; ++i)
        values += "<x:string id='s" + std::to_string(i) + "'>u" + std::to_string(i) + "</x:string>";
    for (int i = 0; i < 5; ++i)
        values += "<WSFrame id='f" + std::to_string(i) + "'><PositionX>" + std::to_string(i) +
                  "</PositionX></WSFrame>";
    MemoryContext context(resultOf("GetAllAcquisitionsOfStudy", acquisitions(500), values));
    _ns1__GetAllAcquisitionsOfStudyResponse response;
    ASSERT_EQ(call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, response), SOAP_OK);
    const auto& items = response.GetAllAcquisitionsOfStudyResult->items;
    ASSERT_EQ(items.size(), 500u);
    // Traced for i = 12: Axe is 36, Radiations 12.25, the UID is u5, the frame's PositionX is 2,
    // and Origin holds 12.25, 0.5 and 487.25. Quarters and halves are exact in binary, so the
    // doubles can be compared for equality.
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(items[i]->Axe, i * 3);
        EXPECT_EQ(items[i]->Radiations, i + 0.25);
        EXPECT_EQ(*items[i]->UID, "u" + std::to_string(i % 7));
        EXPECT_EQ(items[i]->Frames->items.at(0)->PositionX, i % 5);
        EXPECT_EQ(items[i]->Image->Origin->items, (std::vector<double>{i + 0.25, 0.5, 499 - i + 0.25}));
    }

    // A value that is itself a copy of a later one is copied once that one is.
    std::string chain;
    // Each double carries both an identifier and a reference: c0 copies c1, which copies c2, up to
    // c100 with the 7.5. Copying c1 into c0 as soon as c1 appears would copy a value not yet
    // filled in.
    for (int i = 0; i < 100; ++i)
        chain += "<x:double id='c" + std::to_string(i) + "' c:ref='c" + std::to_string(i + 1) + "'/>";
    chain += "<x:double id='c100'>7.5</x:double>";
    MemoryContext chained(resultOf("GetAllAcquisitionsOfStudy",
                                   "<WSAcquisition><Radiations c:ref='c0'/>"
                                   "</WSAcquisition>",
                                   chain));
    _ns1__GetAllAcquisitionsOfStudyResponse copied;
    ASSERT_EQ(call(soap_call___ns2__GetAllAcquisitionsOfStudy, chained, copied), SOAP_OK);
    EXPECT_EQ(copied.GetAllAcquisitionsOfStudyResult->items.at(0)->Radiations, 7.5);

    // One identifier that never comes fails the whole response, however many others do come.
    MemoryContext missing(resultOf("GetAllAcquisitionsOfStudy", acquisitions(501), values));
    // The last of the 501 acquisitions asks for n500 and d500, while the values end at 499. The
    // first one asks for d500 too, as the far end of its Origin.
    _ns1__GetAllAcquisitionsOfStudyResponse refused;
    EXPECT_EQ(call(soap_call___ns2__GetAllAcquisitionsOfStudy, missing, refused), SOAP_MISSING_ID);
}

// The reverse of the test before: a single frame with tens of thousands of places waiting for it.
TEST(Readers, ManyReferencesToOneIdentifierAreRead)
{
    // The frame's identifier counts as well as the references to it.
    const auto read = [](const std::string& reference, int count, std::size_t slice) {
        MemoryContext context(resultOf(
            "GetAllAcquisitionsOfStudy",
            element("WSAcquisition", element("Frames", repeated("<WSFrame " + reference + "/>", count))),
            "<WSFrame id='f'><PositionX>2</PositionX></WSFrame>"));
        context.slice = slice;
        _ns1__GetAllAcquisitionsOfStudyResponse response;
        const int error = call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, response);
        // The look at the value happens inside the lambda because the context ends with it.
        // Reaching index count - 1 shows that the list has all its items, and the 2 shows that
        // even the last reference was resolved.
        if (error == SOAP_OK) {
            EXPECT_EQ(
                response.GetAllAcquisitionsOfStudyResult->items.at(0)->Frames->items.at(count - 1)->PositionX,
                2);
        }
        return error;
    };
    // The three spellings of a reference, one of them with blanks around the equals sign, and two
    // again in small slices, so that an attribute is cut between reads.
    const std::pair<const char*, std::size_t> cases[] = {
        {"c:ref='f'", std::string::npos},
        {"ref = 'f'", std::string::npos},
        {"href='#f'", std::string::npos},
        {"c:ref='f'", 3},
        {"href='#f'", 1},
    };
    for (const auto& [reference, slice] : cases) {
        // 32,768 is the first count that a signed 16-bit number cannot hold; with the frame's own
        // identifier there are 32,769. The larger count shows that this is not just the edge.
        EXPECT_EQ(read(reference, 32'768, slice), SOAP_OK) << reference << ' ' << slice;
        EXPECT_EQ(read(reference, 50'000, slice), SOAP_OK) << reference << ' ' << slice;
    }
}

TEST(Readers, AnElementMayCarryManyAttributes)
{
    // Names run a0, a1 and so on, and the two quote styles alternate. The values contain a '>' and
    // the other kind of quote, so a scan that ended the tag at the first '>' or paired quotes of
    // different kinds would go astray.
    const auto withAttributes = [](int count) {
        std::string attributes;
        for (int i = 0; i < count; ++i)
            attributes += " a" + std::to_string(i) + (i % 2 ? "='x=>y'" : "=\"x'>\"");
        return "<UID" + attributes + ">u</UID>";
    };
    // Past the 64 that the runtime once took; but it compares each with all those before, which the budget
    // of attribute names counts.
    EXPECT_EQ(Reading(withAttributes(60)).error, SOAP_OK);
    // By the sums of the budget test below, 100 names cost about 105 times 392, or 41,160, which
    // is under the least budget of 65,536. For 1,000 names it is about 1,005 times 4,892, or 4.9
    // million, far more than a tag of some 11,000 bytes earns at 16 a byte.
    EXPECT_EQ(Reading(withAttributes(100)).error, SOAP_OK);
    const Reading many(withAttributes(1000));
    EXPECT_EQ(many.error, SOAP_FAULT);
    EXPECT_STREQ(*soap_faultstring(const_cast<MemoryContext*>(&many.context)),
                 dbkro::detail::refusal::attributeNames);
    // The runtime gets the pieces of a long tag as they come: no more of it than the budget allows.
    {
        MemoryContext context(
            resultOf("GetAllAcquisitionsOfStudy", element("WSAcquisition", withAttributes(50'000))));
        // A slice of the buffer's own size lets each read fill the buffer. The tag is more than
        // 600,000 bytes long, so it comes in pieces and can be refused before its end is there.
        context.slice = sizeof context.buf;
        _ns1__GetAllAcquisitionsOfStudyResponse response;
        EXPECT_EQ(call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, response), SOAP_FAULT);
        EXPECT_STREQ(*soap_faultstring(&context), dbkro::detail::refusal::attributeNames);
        // Counts the attributes that the runtime had recorded in its list when the fault came.
        // Fewer than 2,000 of 50,000 shows that the refusal fell while the tag was still arriving.
        std::size_t met = 0;
        for (const struct soap_attribute* attribute = context.attributes; attribute;
             attribute = attribute->next)
            ++met;
        EXPECT_LT(met, 2'000u);
    }
    for (const std::size_t slice : {1, 2, 7}) {
        MemoryContext context(
            resultOf("GetAllAcquisitionsOfStudy", element("WSAcquisition", withAttributes(100))));
        context.slice = slice;
        _ns1__GetAllAcquisitionsOfStudyResponse response;
        EXPECT_EQ(call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, response), SOAP_OK) << slice;
    }
}

/// A UIDExiste response of `after` behind its result, and `padding` bytes of comment before it.
std::string answeredWith(const std::string& after, std::size_t padding)
{
    // The comment adds bytes received, and with them budget, but no names or declarations.
    // Changing the padding by one therefore moves the budget by 16 and leaves the work as it was.
    return envelope(element("UIDExisteResponse", "<!--" + std::string(padding, 'x') + "-->" +
                                                     element("UIDExisteResult", "1") + after));
}

/// The padding at which `after` just fits a budget of 16 per byte received and `least`, with the work that
/// it costs, counted up to the '>' of its last start tag.
std::size_t paddingOf(const std::string& after, unsigned long long work, unsigned long long least)
{
    const std::string unpadded = answeredWith(after, 0);
    // The last "/>" must belong to the text under test, which holds because what follows it are
    // end tags only. Adding 1 gives the number of bytes before that '>'.
    const std::size_t received = unpadded.rfind("/>") + 1;
    const unsigned long long needed = (work - least + 15) / 16;
    // The subtraction below is unsigned and would wrap to a huge padding if the message were
    // already longer than needed.
    EXPECT_GT(needed, received);
    return needed - received;
}

TEST(Readers, TheRuntimesWorkOnAMessageHasABudgetPerByteReceived)
{
    constexpr unsigned long long least = 1 << 16;
    // The five declarations of the envelope are its attributes; it, the body and the response element and
    // its result cost each name met so far twice.
    constexpr unsigned long long envelopeNames = 5 * (2 + 4 * 8 + 6) + 3 * 5 * 2;
    // The two sums come to 230 for names and 90 for scopes. In the first, the five declarations
    // count four names of 7 bytes and one of 5, each with one more byte, plus 2, times the 5 names
    // met. In the second, each name costs 2 instead of its length. The three elements without
    // attributes add 2 times 5 each.
    constexpr unsigned long long envelopeScopes = 5 * (2 + 2 * 5) + 3 * 5 * 2;

    // Elements of 64 attribute names that none before carried: each costs the names met so far, its own
    // among them, times the bytes of its names, each with one more, and 2.
    std::string newNames;
    // Repeats the reader's accounting step by step, since the rows need the exact figure. The 5 in
    // the loop stands for the envelope's own names, which remain counted.
    unsigned long long nameWork = envelopeNames;
    for (int element = 1; element <= 30; ++element) {
        newNames += "<Odd";
        unsigned long long bytes = 0;
        for (int i = 0; i < 64; ++i) {
            const std::string name = 'n' + std::to_string(element) + '_' + std::to_string(i);
            newNames += ' ' + name + "=''";
            bytes += name.size() + 1;
        }
        // For the first element the names run from n1_0 to n1_63, which makes 10 of 4 bytes and 54
        // of 5, or 374 with one more for each. Its cost is 69 times 376, or 25,944. As the names
        // met only grow, each later element costs more.
        newNames += "/>";
        nameWork += (5 + 64ULL * element) * (2 + bytes);
    }
    // Ten elements that declare the same 63 prefixes, and empty elements within that cost the declarations
    // in scope twice each.
    std::string declared;
    for (int prefix = 0; prefix < 63; ++prefix)
        declared += " xmlns:p" + std::to_string(prefix) + "='urn:p'";
    // The ten elements stay open around the thousand empty ones. A prefix declared again counts
    // again, so 5 + 630 declarations are in scope at the innermost level although only 63
    // different prefixes are added.
    const std::string scopes =
        repeated("<Odd" + declared + '>', 10) + repeated("<a/>", 1000) + repeated("</Odd>", 10);
    unsigned long long scopeWork = envelopeScopes;
    for (int level = 1; level <= 10; ++level)
        scopeWork += (5 + 63ULL * level) * (2 + 2 * 63);
    // The levels cost 449,920, the empty elements 1,270,000 and the envelope 90, together
    // 1,720,010. Less the 65,536 granted to any message, that needs 103,405 bytes.
    scopeWork += 1000 * (5 + 63ULL * 10) * 2;

    const struct {
        const char* name;
        std::string after;
        unsigned long long work;
        const char* fault;
    } cases[] = {
        {"attribute names", newNames, nameWork, dbkro::detail::refusal::attributeNames},
        {"namespaces", scopes, scopeWork,
         "r\351ponse refus\351e : elle d\351clare plus d'espaces de noms que sa taille ne permet"},
    };
    // Declarations cost nothing once their element has ended, but for the bytes of their names.
    expectUIDExiste(answeredWith(repeated("<Odd" + declared + "/>", 10) + repeated("<a/>", 500), 30'000),
                    std::string::npos, "", "declarations out of scope");
    // Each row is tried exactly at its limit and one byte below, so a change to the accounting in
    // either direction fails here. The small slice shows that the sum does not depend on how the
    // bytes arrive.
    for (const auto& row : cases) {
        const std::size_t padding = paddingOf(row.after, row.work, least);
        for (const std::size_t slice : {std::string::npos, std::size_t{7}}) {
            expectUIDExiste(answeredWith(row.after, padding), slice, "", row.name);
            expectUIDExiste(answeredWith(row.after, padding - 1), slice, row.fault, row.name);
        }
    }
}

// The check must not wait for the end of a tag. The long value of 4,000 bytes would earn another
// 64,000 units, so a count made only at the end would let the smaller padding through as well.
TEST(Readers, TheNamespacesInScopeAreCountedAsEachAttributeOfALongTagArrives)
{
    constexpr unsigned long long least = 1 << 16;
    constexpr unsigned long long envelopeScopes = 5 * (2 + 2 * 5) + 3 * 5 * 2;
    const std::string fault =
        "r\351ponse refus\351e : elle d\351clare plus d'espaces de noms que sa taille ne permet";
    // Elements that declare the same prefixes, and within them a tag whose attributes' names cost the
    // declarations in scope, its own among them, twice each, before a value long enough that the tag's end
    // alone would fit. The work is a multiple of 16 over the least budget, so that it just fits.
    const struct {
        // How many prefixes each of the surrounding elements declares, with levels giving the
        // number of those elements.
        int prefixes;
        int levels;
        std::string attributes;
        // Declarations that the inner tag makes itself, which count as in scope for its own names.
        // The field after it is the number of that tag's attribute names up to and including n: in
        // the second row xmlns:q, n1 to n8 and n make 10.
        int declaring;
        int count;
    } cases[] = {
        {31, 18, "", 0, 1},
        {32, 19, " xmlns:q='urn:q' n1='' n2='' n3='' n4='' n5='' n6='' n7='' n8=''", 1, 10},
    };
    for (const auto& row : cases) {
        std::string declared;
        for (int prefix = 0; prefix < row.prefixes; ++prefix)
            declared += " xmlns:p" + std::to_string(prefix) + "='urn:p'";
        const std::string after = repeated("<Odd" + declared + '>', row.levels) + "<a" + row.attributes +
                                  " n='" + std::string(4000, 'v') + "'/>" + repeated("</Odd>", row.levels);
        unsigned long long work = envelopeScopes;
        for (int level = 1; level <= row.levels; ++level)
            work += (5ULL + row.prefixes * level) * (2 + 2 * row.prefixes);
        // Only the names are charged here, without the 2 that a finished tag adds in the sum
        // above, because the tag is still open when the limit is met.
        work += (5ULL + row.prefixes * row.levels + row.declaring) * 2 * row.count;
        // No rounding takes place below, so the division has to be exact. The rows are chosen for
        // it: the first costs 346,240, which leaves 280,704 or 17,544 times 16, and the second
        // 419,920, which leaves 22,149 times 16.
        ASSERT_EQ((work - least) % 16, 0u);
        // Counted up to the '=' that ends the last name.
        const std::size_t received = answeredWith(after, 0).find(" n='") + 2;
        const std::size_t padding = (work - least) / 16 - received;
        for (const std::size_t slice : {std::string::npos, std::size_t{1}, std::size_t{7}}) {
            const std::string shown = std::to_string(row.levels) + " by " + std::to_string(slice);
            expectUIDExiste(answeredWith(after, padding), slice, "", "fits: " + shown);
            expectUIDExiste(answeredWith(after, padding - 1), slice, fault, "over: " + shown);
        }
    }
}

// Copies by value can be made only once their source is filled, so the order has to follow the
// references and not the text. A ring of references has no such order and is refused with a fault
// of its own.
TEST(Readers, CopiesThatWaitForOneAnotherAreMadeInTheirOrder)
{
    // Numbers, each a copy of the next or of the one before, and the field that copies the first.
    const std::string fields = "<Radiations c:ref='c0'/>";
    // Writes n copies and one last element: either the value 7.5 or, for a cycle, a reference back
    // to c0. When reversed, the copies are written from c(n-1) down to c0. The last element comes
    // at the end in both, so no copy can be made at the moment it is met.
    const auto chain = [&](bool reversed, unsigned long long n, bool cycle) {
        std::string numbers;
        for (unsigned long long i = 0; i < n; ++i) {
            const unsigned long long at = reversed ? n - 1 - i : i;
            numbers += "<x:double id='c" + std::to_string(at) + "' c:ref='c" + std::to_string(at + 1) + "'/>";
        }
        return numbers + "<x:double id='c" + std::to_string(n) +
               (cycle ? "' c:ref='c0'/>" : "'>7.5</x:double>");
    };
    for (const unsigned long long n : {150ULL, 20'000ULL}) {
        for (const bool reversed : {false, true}) {
            const Reading read(fields, chain(reversed, n, false));
            ASSERT_EQ(read.error, SOAP_OK) << reversed << ' ' << n;
            EXPECT_EQ((*read).Radiations, 7.5) << reversed << ' ' << n;
            const Reading cycle(fields, chain(reversed, n, true));
            EXPECT_EQ(cycle.error, SOAP_FAULT) << reversed << ' ' << n;
            EXPECT_STREQ(*soap_faultstring(const_cast<MemoryContext*>(&cycle.context)),
                         dbkro::detail::refusal::copyCycle)
                << reversed << ' ' << n;
            // A cycle of one value among copies that wait in their order.
            const Reading itself(fields, chain(reversed, n, false) + "<x:double id='s' c:ref='s'/>");
            EXPECT_EQ(itself.error, SOAP_FAULT) << reversed << ' ' << n;
            EXPECT_STREQ(*soap_faultstring(const_cast<MemoryContext*>(&itself.context)),
                         dbkro::detail::refusal::copyCycle)
                << reversed << ' ' << n;
        }
    }
}

/// A start tag of `count` attributes, each with a value or, when `valued` is false, without.
std::string tagOf(const std::string& name, int count, bool valued = true)
{
    // With a count of 2 the tag has the attributes c0="0" and c1="1". Without values they are bare
    // names, which XML does not allow, so such a tag can only pass where it is not read as markup.
    std::string tag = '<' + name;
    for (int i = 0; i < count; ++i)
        tag += " c" + std::to_string(i) + (valued ? "=\"" + std::to_string(i) + '"' : "");
    return tag + "/>";
}

/// The fault of a response that is not well-formed because of `why`.
std::string malformed(const std::string& why)
{
    // The common start of these faults in the Latin-1 bytes that the client reports, so the tables
    // give only the reason.
    return "r\351ponse refus\351e : elle n'est pas du XML bien form\351 : " + why;
}

// Each row pairs a piece of markup with either the reading or the precise reason for refusing it.
// Valid but awkward spellings stand next to the broken ones, so the scan can become neither laxer
// nor stricter unnoticed.
TEST(Readers, OnlyWellFormedXmlIsRead)
{
    // A complete start tag, quotes and all, for use inside comments, sections and instructions,
    // where it must be plain content.
    const std::string wide = tagOf("td", 70);
    const std::string lessInValue = malformed("un '<' dans la valeur d'un attribut");
    const std::string noReference = malformed("un '&' qui n'ouvre aucune r\351f\351rence");
    const std::string noEntity = malformed("une r\351f\351rence \340 une entit\351 qui n'existe pas");
    const std::string badReference = malformed("une r\351f\351rence de caract\350re mal form\351e");
    const std::string notCharacter =
        malformed("une r\351f\351rence \340 un caract\350re que XML ne permet pas");
    const std::string forbidden = malformed("un caract\350re que XML ne permet pas");
    const std::string badName = malformed("un nom qui n'est pas un nom XML");
    const std::string declaration = malformed("une d\351claration que XML ne permet pas l\340");
    const std::string instruction =
        "r\351ponse refus\351e : elle porte une instruction de traitement que XML ou le client ne lit pas";
    // In the text of a record's field, or among the children of a response element.
    enum Place { InText, BeforeResult };
    // The text column has two uses: for a field it is the start of the text expected, and before a
    // result any non-null value just means that the response is read. Some literals escape their
    // question marks or are split between them, because two question marks before a '>' form a
    // trigraph, which a compiler may replace by a brace.
    const struct {
        Place place;
        std::string markup;
        const char* text; ///< Of the field, or null when the response is refused.
        std::string fault = {};
    } cases[] = {
        // Markup in a text, a comment, an instruction or a section is no tag.
        {InText, "<![CDATA[" + wide + "]]>", ""},
        {InText, "u<!-- " + wide + " -->v", "uv"},
        {InText, "u<?p x?>v", "uv"},
        {InText, "<![CDATA[ ]> ]] > ]]]" + wide + "]]]>", " ]> ]] > ]]]"},
        {InText, "<![CDATA[" + repeated("<a href=\"#r\">", 40'000) + "]]>", ""},
        {InText, "&lt;&gt;&amp;&quot;&apos;&#65;&#x41;&#00065;&#x0041;&#x9;&#xD7FF;&#xE000;&#xFFFD;&#65533;>",
         "<>&\"'AAAA\t?\?\?\?>"},
        {BeforeResult, "<!-- " + wide + " -->", ""},
        {BeforeResult, "<!---->", ""},
        {BeforeResult, "<!-- > <a ' - " + wide + " -->", ""},
        {BeforeResult, "<?p " + wide.substr(1, wide.size() - 3) + " ?>", ""},
        {BeforeResult,
         "<?p?"
         "?><?p ? ?"
         "?><?xml-p?>",
         ""},
        {BeforeResult, repeated("<!-- <a href=\"#r\"> -->", 40'000), ""},
        {BeforeResult, tagOf("Odd", 64), ""},
        {BeforeResult, "<Odd c:a='\">' c:b=\"'>\" c:c = 'x'\n\tc:d='&lt;&#60;&amp;' e:f='' ></Odd >", ""},
        {BeforeResult, "<_.-9\xC3\xA9\xB7:a\xE9/>", ""},
        // A '<' in a value, which a lenient reader takes for markup that hides the closing quote.
        {BeforeResult, "<Odd v=\"<!-- \" -->\"/>", nullptr, lessInValue},
        {BeforeResult, "<Odd v=\"<?p \" ?>\"/>", nullptr, lessInValue},
        {BeforeResult, "<Odd v='<![CDATA[ ' ]]>'/>", nullptr, lessInValue},
        {BeforeResult, "<Odd v='<!X ' >'/>", nullptr, lessInValue},
        {BeforeResult, "<Odd v='<% ' %>'/>", nullptr, lessInValue},
        // A '&' that begins no entity or reference that ends in ';'.
        {BeforeResult, "<Odd v='&\"<!--;'/>", nullptr, noReference},
        {BeforeResult, "<Odd v='&lt'/>", nullptr, noEntity},
        {BeforeResult, "<Odd v='&ltx;'/>", nullptr, noEntity},
        {BeforeResult, "<Odd v='&quott;'/>", nullptr, noEntity},
        {InText, "a & b", nullptr, noReference},
        {InText, "&nbsp;", nullptr, noEntity},
        {InText, "&Lt;", nullptr, noEntity},
        {InText, "&#;", nullptr, badReference},
        {InText, "&#x;", nullptr, badReference},
        {InText, "&#X41;", nullptr, badReference},
        {InText, "&#65", nullptr, badReference},
        {InText, "&#x4G;", nullptr, badReference},
        // A reference to a character that XML does not allow.
        {InText, "&#-2;", nullptr, badReference},
        {BeforeResult, "<Odd v='&#-5;'/>", nullptr, badReference},
        {InText, "&#0;", nullptr, notCharacter},
        {InText, "&#8;", nullptr, notCharacter},
        {InText, "&#x1F;", nullptr, notCharacter},
        {InText, "&#x0;", nullptr, notCharacter},
        {InText, "&#xD800;", nullptr, notCharacter},
        {InText, "&#xDFFF;", nullptr, notCharacter},
        {InText, "&#xFFFE;", nullptr, notCharacter},
        // Or one longer than the runtime reads, which it would read as another character and text.
        // References that the runtime does not read as XML does become the bytes of their character.
        {InText, "&#000065;", "A"},
        {InText, "&#x00041;&#x0000E9;", "A\351"},
        {InText, "&#x10000;", "?"},
        {InText, "&#x1F600;&#128512;\xF0\x9F\x98\x80", "???"},
        {InText, "&#x10FFFF;", "?"},
        {InText, "&#99999999999999999999;", nullptr,
         malformed("une r\351f\351rence \340 un caract\350re que XML ne permet pas")},
        {InText, "a\x01", nullptr, forbidden},
        {BeforeResult, "<Odd v='\x0B'/>", nullptr, forbidden},
        {BeforeResult, "<!-- \x1F -->", nullptr, forbidden},
        {InText, "a ]]> b", nullptr, malformed("\"]]>\" dans un texte")},
        {InText, "a ]b]> c ]] > d ]]", "a ]b]> c ]] > d ]]"},
        {BeforeResult, "<!-- a -- b -->", nullptr, malformed("\"--\" dans un commentaire")},
        {BeforeResult, "<!-- a --->", nullptr, malformed("\"--\" dans un commentaire")},
        // Names that are not XML names, and spellings of attributes that XML does not have.
        {BeforeResult, "< Odd/>", nullptr, badName},
        {BeforeResult, "<1a/>", nullptr, badName},
        {BeforeResult, "<Odd 1a='x'/>", nullptr, badName},
        {BeforeResult, "<Odd a='1'b='2'/>", nullptr, malformed("des attributs sans blanc entre eux")},
        {BeforeResult, "<Odd a=x/>", nullptr, malformed("une valeur d'attribut sans guillemets")},
        {BeforeResult, "<Odd a/>", nullptr, malformed("un attribut sans valeur")},
        {BeforeResult, "<Odd a='1' / >", nullptr, malformed("un '/' qui ne ferme pas la balise")},
        {BeforeResult, "<Odd c:a='1' c:a='2'/>", nullptr,
         malformed("un attribut y vient deux fois dans un \351l\351ment")},
        {BeforeResult, "<Odd></Even>", nullptr,
         malformed("une balise de fin qui ne ferme pas l'\351l\351ment ouvert")},
        {BeforeResult, "<Odd></Ode>", nullptr,
         malformed("une balise de fin qui ne ferme pas l'\351l\351ment ouvert")},
        {BeforeResult, "<c:Odd></e:Odd>", nullptr,
         malformed("une balise de fin qui ne ferme pas l'\351l\351ment ouvert")},
        {BeforeResult, "<Odd></Odd x>", nullptr,
         malformed("une balise de fin qui ne ferme pas l'\351l\351ment ouvert")},
        {BeforeResult, "<Odd></ Odd>", nullptr, badName},
        // Declarations and instructions that a SOAP message does not carry, and what the runtime would read
        // otherwise.
        {BeforeResult, "<!X " + wide + ">", nullptr, declaration},
        {BeforeResult, "<% " + wide + " %>", nullptr, badName},
        {BeforeResult, "<![CDATA x]]>", nullptr, declaration},
        {BeforeResult, "<!DOCTYPE x>", nullptr,
         "r\351ponse refus\351e : elle porte une d\351claration de type de document"},
        {BeforeResult, "<?p " + wide + "?>", ""},
        {BeforeResult, "<?p ? > " + wide + " ?>", ""},
        {BeforeResult, "<?xml version='1.0'?>", nullptr, instruction},
        {BeforeResult, "<?XmL x?>", nullptr, instruction},
        {BeforeResult, "<?p" + wide + "?>", nullptr, badName},
        {BeforeResult, "<?1?>", nullptr, badName},
        // A construct left open takes the rest of the envelope.
        {BeforeResult, "<!-- ", nullptr, malformed("elle s'arr\352te avant la fin de son enveloppe")},
        {BeforeResult, "<Odd v='", nullptr, malformed("un '<' dans la valeur d'un attribut")},
    };
    for (const auto& row : cases) {
        // Slices of 1 and 3 cut through openers, terminators and character references, so the
        // state of the scan must survive from one read to the next.
        for (const std::size_t slice : {std::string::npos, std::size_t{1}, std::size_t{3}}) {
            // Some rows hold 40,000 repeated tags, so only the first 80 characters are shown.
            const std::string shown = row.markup.substr(0, 80) + " by " + std::to_string(slice);
            if (row.place == InText) {
                MemoryContext context(resultOf("GetAllAcquisitionsOfStudy",
                                               element("WSAcquisition", element("UID", row.markup))));
                context.slice = slice;
                _ns1__GetAllAcquisitionsOfStudyResponse response;
                const int error = call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, response);
                if (!row.text) {
                    EXPECT_EQ(error, SOAP_FAULT) << shown;
                    const char* fault = *soap_faultstring(&context);
                    EXPECT_EQ(fault ? fault : "", row.fault) << shown;
                    continue;
                }
                EXPECT_EQ(error, SOAP_OK) << shown;
                // The expectation above records the failure but goes on, so the loop has to step
                // over the dereference itself.
                if (error != SOAP_OK)
                    continue;
                const std::string& text = *response.GetAllAcquisitionsOfStudyResult->items.at(0)->UID;
                // Compares only as many characters as the row gives. Rows with an empty text thus
                // check that the response is read, not what follows, which spares them from
                // repeating the long markup.
                EXPECT_EQ(text.substr(0, std::strlen(row.text)), row.text) << shown;
                continue;
            }
            expectUIDExiste(
                envelope(element("UIDExisteResponse", row.markup + "<UIDExisteResult>1</UIDExisteResult>")),
                slice, row.text ? "" : row.fault, shown);
        }
    }
}

TEST(Readers, TheXmlDeclarationComesFirstAndWellFormed)
{
    // Cuts off the declaration that envelope puts in front, so each row can supply its own. This
    // relies on the envelope starting with exactly those 21 characters.
    const std::string rest = envelope(element("UIDExisteResponse", "<UIDExisteResult>1</UIDExisteResult>"))
                                 .substr(std::strlen("<?xml version='1.0'?>"));
    const std::string instruction =
        "r\351ponse refus\351e : elle porte une instruction de traitement que XML ou le client ne lit pas";
    // An empty fault means that the response reads, so a missing declaration is fine. In the rows
    // that read, the version is 1 with any minor number, encoding comes before standalone with a
    // blank between, and a byte order mark may precede it all. An encoding name cannot begin with
    // a digit, and a declaration stretched by 300 blanks is refused.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"<?xml version=\"1.0\" encoding='UTF-8' standalone='no' ?>", ""},
        {"<?xml version = '1.10'\r\n encoding='iso-8859-1'?>", ""},
        {"\xEF\xBB\xBF<?xml version='1.0'?>", ""},
        {"<?xml version='1.0'?><!-- c --><?p x?>", ""},
        {"<?xml?>", malformed("une d\351claration XML mal form\351e")},
        {"<?xml encoding='UTF-8'?>", malformed("une d\351claration XML mal form\351e")},
        {"<?xml version='2.0'?>", malformed("une d\351claration XML mal form\351e")},
        {"<?xml version='1.0' standalone='yes' encoding='UTF-8'?>",
         malformed("une d\351claration XML mal form\351e")},
        {"<?xml version='1.0' encoding='8bit'?>", malformed("une d\351claration XML mal form\351e")},
        {"<?xml version='1.0'encoding='UTF-8'?>", malformed("une d\351claration XML mal form\351e")},
        {"<?xml version='1.0' standalone='maybe'?>", malformed("une d\351claration XML mal form\351e")},
        {"<?xml version='1.0' x?>", malformed("une d\351claration XML mal form\351e")},
        {"<?xml version='1.0' " + std::string(300, ' ') + "?>",
         malformed("une d\351claration XML mal form\351e")},
        {"<!-- c --><?xml version='1.0'?>", instruction},
        {"<?xml version='1.0'?><?xml version='1.0'?>", instruction},
        {"<!-- c -->text", malformed("du texte hors de l'\351l\351ment de l'enveloppe")},
        {"<![CDATA[ ]]>", malformed("une d\351claration que XML ne permet pas l\340")},
        {"\xEF\xBB", malformed("un caract\350re que XML ne permet pas")},
    };
    for (const auto& [before, fault] : cases) {
        for (const std::size_t slice : {std::string::npos, std::size_t{1}, std::size_t{3}})
            expectUIDExiste(before + rest, slice, fault, before + " by " + std::to_string(slice));
    }
    // Nor text after the envelope, where no attachment was announced.
    expectUIDExiste(envelope(element("UIDExisteResponse", "<UIDExisteResult>1</UIDExisteResult>")) + "x <a",
                    1, dbkro::detail::refusal::afterEnvelope, "after");
}

// The same bytes are put in two places: as an attachment, where they must come back unchanged, and
// in the envelope, where they are broken XML.
TEST(Readers, AnAttachmentIsNoMarkup)
{
    // Builds the whole HTTP response, with the envelope in the first part and the attachment in a
    // second one, whose Content-ID matches the cid in the Include.
    const auto multipart = [](const std::string& after, const std::string& attachment) {
        return "HTTP/1.1 200 OK\r\nContent-Type: multipart/related; boundary=\"b\"; "
               "type=\"application/xop+xml\"\r\n\r\n--b\r\nContent-ID: <r>\r\n\r\n" +
               envelope("<DownloadFileResponse><DownloadFileResult><Include href='cid:d'/>"
                        "</DownloadFileResult></DownloadFileResponse>" +
                        after) +
               "\r\n--b\r\nContent-ID: <d>\r\n\r\n" + attachment + "\r\n--b--\r\n";
    };
    const std::string wide = tagOf("a", 100, false);
    for (const std::size_t slice : {std::string::npos, std::size_t{1}, std::size_t{3}}) {
        MemoryContext context(multipart("", wide + wide));
        context.slice = slice;
        _ns1__DownloadFileResponse response;
        EXPECT_EQ(call(soap_call___ns2__DownloadFile, context, response), SOAP_OK) << slice;
        if (response.DownloadFileResult) {
            // Built from pointer and size, as the chunk is counted bytes and not a terminated
            // string.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(response.DownloadFileResult->__ptr),
                                  response.DownloadFileResult->__size),
                      wide + wide)
                << slice;
        }

        // The tag goes behind the response element inside the body this time, and the attachment
        // is harmless. Only the error is examined, so reusing the response object does no harm.
        MemoryContext inBody(multipart(wide, "ABC"));
        inBody.slice = slice;
        EXPECT_EQ(call(soap_call___ns2__DownloadFile, inBody, response), SOAP_FAULT) << slice;
    }
}

/// Calls `stub` on `text`, which arrives `slice` bytes at a time, and says whether the response `holds`,
/// while the context that read it still holds its objects.
template <class Request, class Response, class Holds>
std::pair<int, bool> readIn(int (*stub)(soap*, const char*, const char*, Request*, Response*),
                            const std::string& text, std::size_t slice, Holds holds)
{
    // Owns the objects that the response will point to, and ends with this function. The caller
    // therefore passes its check in instead of getting the response back.
    MemoryContext context(text);
    context.slice = slice;
    Response response;
    const int error = call(stub, context, response);
    // The check runs only after a successful call, so it may follow the result pointer without
    // testing it.
    return {error, error == SOAP_OK && holds(response)};
}

// Skipping markup must not lose what comes next. Each place therefore looks at something beyond
// the markup, or at the value before it where nothing follows.
TEST(Readers, MarkupBetweenElementsReadsAsItsPlainSpelling)
{
    using Acquisitions = const _ns1__GetAllAcquisitionsOfStudyResponse&;
    // Each place reads what lies around `markup`, and says whether it read all of it.
    using Place = std::pair<int, bool> (*)(const std::string& markup, std::size_t slice);
    const std::pair<const char*, Place> places[] = {
        {"before a response's result",
         [](const std::string& markup, std::size_t slice) {
             return readIn(soap_call___ns2__UIDExiste,
                           envelope(element("UIDExisteResponse", markup + element("UIDExisteResult", "1"))),
                           slice, [](const _ns1__UIDExisteResponse& r) { return r.UIDExisteResult; });
         }},
        {"after a response's result",
         [](const std::string& markup, std::size_t slice) {
             return readIn(soap_call___ns2__UIDExiste,
                           envelope(element("UIDExisteResponse", element("UIDExisteResult", "1") + markup)),
                           slice, [](const _ns1__UIDExisteResponse& r) { return r.UIDExisteResult; });
         }},
        {"between a response's fields",
         [](const std::string& markup, std::size_t slice) {
             // Looks at the second field, since reading on past the markup is what could go wrong;
             // the first was already complete.
             return readIn(soap_call___ns2__GetSession,
                           envelope(element("GetSessionResponse", element("GetSessionResult", "s") + markup +
                                                                      element("iTransfertSize", "7"))),
                           slice, [](const _ns1__GetSessionResponse& r) { return r.iTransfertSize == 7; });
         }},
        {"between a record's fields",
         [](const std::string& markup, std::size_t slice) {
             return readIn(soap_call___ns2__GetAllAcquisitionsOfStudy,
                           resultOf("GetAllAcquisitionsOfStudy",
                                    element("WSAcquisition", "<UID>u</UID>" + markup + "<Axe>7</Axe>")),
                           slice, [](Acquisitions r) {
                               const auto& items = r.GetAllAcquisitionsOfStudyResult->items;
                               return items.size() == 1 && items[0] && items[0]->Axe == 7;
                           });
         }},
        {"between a list's items",
         [](const std::string& markup, std::size_t slice) {
             return readIn(
                 soap_call___ns2__GetAllAcquisitionsOfStudy,
                 resultOf("GetAllAcquisitionsOfStudy",
                          "<WSAcquisition/>" + markup + "<WSAcquisition><Axe>7</Axe></WSAcquisition>"),
                 slice, [](Acquisitions r) {
                     const auto& items = r.GetAllAcquisitionsOfStudyResult->items;
                     // The count alone would not do: the second record has to exist and to carry
                     // its value, or the markup could have swallowed its content.
                     return items.size() == 2 && items[1] && items[1]->Axe == 7;
                 });
         }},
    };
    // Comments, instructions and sections of blanks are nothing between elements; any other text is stray.
    const std::pair<const char*, bool> cases[] = {
        {"<!-- c -->", true},        {"<!-- <a> -->", true},
        {"<?p x?>", true},           {"<![CDATA[]]>", true},
        {"<![CDATA[ \n\t]]>", true}, {" <![CDATA[ ]]> <!---->", true},
        {"<![CDATA[x]]>", false},    {"<![CDATA[ x ]]>", false},
        {"<![CDATA[<a/>]]>", false}, {"x", false},
        {"<!-- c -->x", false},
    };
    // Five places, eleven kinds of markup and three slices give 165 readings, each named in full
    // when it fails.
    for (const auto& [name, place] : places) {
        for (const auto& [markup, plain] : cases) {
            for (const std::size_t slice : {std::string::npos, std::size_t{1}, std::size_t{3}}) {
                const auto [error, whole] = place(markup, slice);
                const std::string shown = std::string(markup) + ' ' + name + " by " + std::to_string(slice);
                if (plain) {
                    EXPECT_EQ(error, SOAP_OK) << shown;
                    EXPECT_TRUE(whole) << shown;
                } else {
                    // A section with anything but blanks in it is text, even when that text looks
                    // like an element, and has to fail as stray text does.
                    EXPECT_EQ(error, SOAP_SYNTAX_ERROR) << shown;
                }
            }
        }
    }
}

/// `body` behind an HTTP head that holds `fields`, with its length.
std::string withHead(const std::string& body, const std::string& fields = {})
{
    // The fields have to end in a line break of their own, because the length header follows
    // directly. The length counts the bytes of the body.
    return "HTTP/1.1 200 OK\r\n" + fields + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body;
}

/// `body` in chunks of `size` bytes, each size behind `before` and followed by `extension` and `lineEnd`.
std::string chunked(const std::string& body, std::size_t size, const std::string& extension = {},
                    const std::string& before = {}, const std::string& lineEnd = "\r\n")
{
    std::string all = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // A body of 10 bytes in chunks of 4 gives the sizes 4, 4 and 2, then the closing 0, which
    // carries neither prefix nor extension. The size must not be 0, or the loop would make no
    // progress.
    for (std::size_t at = 0; at < body.size(); at += size) {
        // Room enough for a 64-bit size, which takes at most 16 hexadecimal digits and a
        // terminating zero.
        char digits[24];
        std::snprintf(digits, sizeof digits, "%zX", std::min(size, body.size() - at));
        all += before + digits + extension + lineEnd + body.substr(at, size) + lineEnd;
    }
    return all + "0" + lineEnd + lineEnd;
}

/// `body` as the root part of a MIME message whose part head holds `fields`, in chunks of `chunk` bytes
/// unless it is 0.
std::string multipartOf(const std::string& body, const std::string& fields, std::size_t chunk = 0)
{
    // Leaves out the blank line that ends the head, since the chunked form still has a header to
    // add.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: multipart/related; boundary=\"b\"; "
                             "type=\"application/xop+xml\"\r\n";
    const std::string parts = "--b\r\n" + fields + "Content-ID: <r>\r\n\r\n" + body + "\r\n--b--\r\n";
    // The chunked text brings its own status line, which is cut off so that only its
    // Transfer-Encoding header and the chunks remain. The boundaries and part heads lie inside the
    // chunked data, so they too can be split between chunks.
    return chunk == 0 ? head + "\r\n" + parts
                      : head + chunked(parts, chunk).substr(std::strlen("HTTP/1.1 200 OK\r\n"));
}

/// A DIME message of the records given, each as its flags beyond the version, its type and its data.
std::string dimeOf(const std::vector<std::tuple<unsigned char, std::string, std::string>>& records)
{
    // Rounds a field up to a multiple of 4 with zero bytes: 5 becomes 8, 4 stays 4 and 0 stays 0.
    // The lengths in the record's head are those before padding.
    const auto padded = [](std::string field) {
        field.resize((field.size() + 3) / 4 * 4, '\0');
        return field;
    };
    // The shift binds tighter than the mask, so this takes one byte of the number, the high ones
    // first when called with falling shifts. A length of 300 is written as 1 and 44.
    const auto byte = [](std::size_t value, int shift) { return static_cast<char>(value >> shift & 0xFF); };
    std::string all;
    for (const auto& [flags, type, data] : records) {
        // Twelve bytes of head, built from a braced list so that its zero bytes are kept; a string
        // literal would end at the first of them.
        all += std::string{static_cast<char>(0x08 | flags),
                           '\x20',
                           0,
                           0,
                           0,
                           0,
                           byte(type.size(), 8),
                           byte(type.size(), 0),
                           byte(data.size(), 24),
                           byte(data.size(), 16),
                           byte(data.size(), 8),
                           byte(data.size(), 0)} +
               padded(type) + padded(data);
    }
    return withHead(all, "Content-Type: application/dime\r\n");
}

// The transport around an envelope can hold text that looks like markup. An opened comment there
// must not blind the scan to the envelope, and a tag there must not count against it.
TEST(Readers, OnlyWhatTheRuntimeReadsAsXmlIsScanned)
{
    const auto answer = [](const std::string& before) {
        return envelope(element("UIDExisteResponse", before + "<UIDExisteResult>1</UIDExisteResult>"));
    };
    // An element hidden from the scan would be read, and one that it sees would be refused: a name too long.
    const std::string wide = answer("<Odd" + std::string(1001, 'a') + "/>");
    // The counterpart, which must always be read: a tag of 64 attributes that is acceptable by
    // itself.
    const std::string atLimit = answer(tagOf("Odd", 64));
    const std::string attributes = "r\351ponse refus\351e : un de ses noms d\351passe 1000 octets";
    const std::string records =
        "r\351ponse refus\351e : son enveloppe vient en plusieurs enregistrements DIME";
    constexpr unsigned char first = 0x04, last = 0x02, continued = 0x01;
    const std::string soapType = "http://www.w3.org/2003/05/soap-envelope";
    // The runtime reads a part that comes before the one that the message names as its start.
    const auto rootSecond = [](const std::string& attachment, const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: multipart/related; boundary=\"b\"; start=\"<r>\"\r\n\r\n"
               "--b\r\nContent-ID: <a>\r\n\r\n" +
               attachment + "\r\n--b\r\nContent-ID: <r>\r\n\r\n" + body + "\r\n--b--\r\n";
    };
    // The rows with a fault hide an opening of a comment in headers, folded header lines, chunk
    // extensions, part heads or a record's type. Those without one put a wide tag in such places
    // instead. In the last row a single envelope is cut after 100 bytes into two records.
    const struct {
        std::string response;
        std::string fault = {}; ///< Empty when the response reads.
    } cases[] = {
        // Markup in what the runtime reads before the envelope or between its chunks hides no start tag.
        {withHead(wide, "X-Note: <!--\r\n"), attributes},
        {withHead(wide, "X-Note: a\r\n <!--\r\n"), attributes},
        {"HTTP/1.1 200 OK\nX-Note: <!--\nContent-Length: " + std::to_string(wide.size()) + "\n\n" + wide,
         attributes},
        {"HTTP/1.1 100 Continue\r\nX-Note: <!--\r\n\r\n" + withHead(wide), attributes},
        {chunked(wide, 4096, ";<!--"), attributes},
        // Bytes between chunks are no framing, and read as none.
        {chunked(wide, 4096, "", "<!--"), dbkro::detail::refusal::framing},
        {chunked(wide, 7, ";n=\"<!--\""), attributes},
        {chunked(wide, 4096, "", std::string(12, '0')), attributes},
        {chunked(wide, 4096, "", "", "\n"), attributes},
        {multipartOf(wide, "Content-Description: <!--\r\n"), attributes},
        {multipartOf(wide, "Content-Description: <!--\r\n", 4096), attributes},
        {"--b\r\nContent-Description: <!--\r\n\r\n" + wide + "\r\n--b--\r\n", attributes},
        {rootSecond("<!--", wide), attributes},
        {dimeOf({{first | last, "<!--", wide}}), attributes},
        // Nor is it counted.
        {withHead(atLimit, "Server: " + tagOf("td", 70) + "\r\n")},
        {"HTTP/1.1 100 Continue\r\nX-Note: " + tagOf("td", 70) + "\r\n\r\n" + withHead(atLimit)},
        {chunked(atLimit, 7)},
        {chunked(atLimit, 5, "; name = value")},
        {chunked(atLimit, 3, ";" + tagOf("td", 70))},
        {multipartOf(atLimit, "Content-Description: " + tagOf("td", 70) + "\r\n")},
        {multipartOf(atLimit, "Content-Description: " + tagOf("td", 70) + "\r\n", 5)},
        {chunked(atLimit, 7, "", std::string(12, '0'))},
        // The runtime reads the envelope's first character ahead when a byte order mark comes before it.
        {"\xEF\xBB\xBF" +
         std::string(atLimit).insert(atLimit.find("?>") + 2, "<!-- " + tagOf("td", 70) + " -->")},
        {dimeOf({{first | last, tagOf("td", 70), atLimit}})},
        {rootSecond(tagOf("td", 70), atLimit)},
        // Where the scan would have to read the records' heads among the envelope's bytes, it refuses.
        {dimeOf({{first | continued, soapType, atLimit.substr(0, 100)}, {last, "", atLimit.substr(100)}}),
         records},
    };
    for (const auto& row : cases) {
        for (const std::size_t slice : {std::string::npos, std::size_t{1}, std::size_t{3}}) {
            // The rows have no name, so the message gives their index in the table, taken from the
            // distance between addresses.
            const std::string shown =
                "case " + std::to_string(&row - cases) + " of " + std::to_string(slice) + " byte reads";
            expectUIDExiste(row.response, slice, row.fault, shown);
        }
    }
}

TEST(Readers, NoTruncatedResponseSucceeds)
{
    const std::string whole = resultOf("DownloadFile", "QUJDRA==");
    // Tries every prefix, from no bytes at all to the complete message, which is the only one that
    // may succeed.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        MemoryContext context(whole.substr(0, size));
        _ns1__DownloadFileResponse response;
        // Compares two truth values, so it fails both when a cut message reads and when the whole
        // one does not. Lacking just the final '>' must already be an error, even though the
        // result itself has arrived.
        EXPECT_EQ(call(soap_call___ns2__DownloadFile, context, response) == SOAP_OK, size == whole.size())
            << size;
    }
}

} // namespace
