// The types that elements announce are qualified names, which XML Schema reads without the blanks around
// them: each spelling reads as the plain one, or the response is refused.
#include <soap/envelopes.hpp>

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using A = const ns1__WSAcquisition&;

/// Where a type stands, at `@`, and what an acquisition that announces it plainly holds.
struct Family {
    const char* name;
    std::string fields;
    std::string after;
    const char* plain;
    bool (*holds)(A);
};

/// A pipeline within the acquisition's own, whose start tag carries `attributes`.
std::string nestedPipeline(const std::string& attributes)
{
    return "<Pipeline><ProcessObjects><WSProcessObject " + attributes +
           " i:type='@'><ProcessObjects><WSProcessObject/><WSProcessObject/></ProcessObjects><Links><WSLink/>"
           "</Links><OutputImages><WSImage/></OutputImages></WSProcessObject></ProcessObjects></Pipeline>";
}

bool keepsItsOperatorsLinksAndImages(A a)
{
    const auto* nested = dynamic_cast<const ns1__WSPipeline*>(a.Pipeline->ProcessObjects->items.at(0));
    return nested && nested->ProcessObjects && nested->ProcessObjects->items.size() == 2 && nested->Links &&
           nested->Links->items.size() == 1 && nested->OutputImages &&
           nested->OutputImages->items.size() == 1;
}

const Family families[] = {
    {"a nested pipeline", nestedPipeline(""), "", "WSPipeline", keepsItsOperatorsLinksAndImages},
    {"a nested pipeline, prefixed", nestedPipeline("xmlns:s='" SERVICE_NAMESPACE "'"), "", "s:WSPipeline",
     keepsItsOperatorsLinksAndImages},
    {"a region of interest", "<Image i:type='@'/>", "", "WSROIImage",
     [](A a) { return a.Image->soap_type() == SOAP_TYPE_ns1__WSROIImage; }},
    {"a number", "<Axe i:type='@'>5</Axe>", "", "x:short", [](A a) { return a.Axe == 5; }},
    {"a text", "<UID i:type='@'>u</UID>", "", "x:string", [](A a) { return a.UID && *a.UID == "u"; }},
    {"the items of a list", "<Frames c:itemType='@'><WSFrame/></Frames>", "", "WSFrame",
     [](A a) { return a.Frames->items.size() == 1; }},
    {"an unknown child", "<Odd i:type='@'>x</Odd>", "", "x:int", [](A a) { return a.__item != nullptr; }},
    // Read by the type that it announces, for want of a name that says more.
    {"an element after the response", "<Axe>5</Axe>", "<Other i:type='@'><ObjectID>4</ObjectID></Other>",
     "WSPipeline", [](A a) { return a.Axe == 5; }},
};

/// `fields` and `after` with `type` in place of `@`.
std::string announcing(std::string text, const std::string& type)
{
    const std::size_t at = text.find('@');
    return at == std::string::npos ? text : text.replace(at, 1, type);
}

struct Read {
    Read(const Family& family, const std::string& type)
        : context(resultOf("GetAllAcquisitionsOfStudy",
                           element("WSAcquisition", announcing(family.fields, type)),
                           announcing(family.after, type))),
          error(call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, response))
    {
    }

    MemoryContext context;
    _ns1__GetAllAcquisitionsOfStudyResponse response;
    int error;
};

TEST(QualifiedNames, BlanksAroundATypeAreNoPartOfIt)
{
    const std::vector<std::string> blanks = {" ", "\t", "\r", "\n", "&#9;", " \t\r\n"};
    for (const Family& family : families) {
        std::vector<std::string> spellings = {family.plain};
        for (const std::string& blank : blanks)
            for (const std::string& spelling :
                 {blank + family.plain, family.plain + blank, blank + family.plain + blank})
                spellings.push_back(spelling);
        for (const std::string& spelling : spellings) {
            const Read read(family, spelling);
            ASSERT_EQ(read.error, SOAP_OK) << family.name << ": '" << spelling << "'";
            EXPECT_TRUE(family.holds(*read.response.GetAllAcquisitionsOfStudyResult->items.at(0)))
                << family.name << ": '" << spelling << "'";
        }
    }
}

TEST(QualifiedNames, ATypeWithABlankWithinIsRefused)
{
    for (const Family& family : families) {
        const std::string plain = family.plain;
        std::vector<std::string> spellings = {plain.substr(0, 1) + ' ' + plain.substr(1),
                                              plain.substr(0, plain.size() - 1) + '\t' + plain.back()};
        if (const std::size_t colon = plain.find(':'); colon != std::string::npos) {
            spellings.push_back(plain.substr(0, colon) + " :" + plain.substr(colon + 1));
            spellings.push_back(plain.substr(0, colon) + ":\n" + plain.substr(colon + 1));
        }
        for (const std::string& spelling : spellings) {
            // The blanks around it are dropped before it is shown.
            Read read(family, "\t" + spelling + " ");
            EXPECT_EQ(read.error, SOAP_FAULT) << family.name << ": '" << spelling << "'";
            const char* text = *soap_faultstring(&read.context);
            EXPECT_EQ(text ? text : "",
                      "r\351ponse refus\351e : un de ses \351l\351ments annonce le type \"" + spelling +
                          "\", qui n'est pas un nom qualifi\351")
                << family.name;
        }
    }
}

TEST(QualifiedNames, ARefusalIsToldWhereverItStandsAndForItsOwnResponseOnly)
{
    const std::string refused = "r\351ponse refus\351e : un de ses \351l\351ments annonce le type ";
    const std::string answer = "<UIDExisteResult i:type='x:string'>1</UIDExisteResult>";
    const std::pair<std::string, std::string> cases[] = {
        {envelope(element("UIDExisteResponse", "<UIDExisteResult i:type='x:boo lean'>1</UIDExisteResult>")),
         refused + "\"x:boo lean\""},
        // In a fault's detail.
        {envelope("<e:Fault><e:Code><e:Value>e:Sender</e:Value></e:Code><e:Detail><n i:type='x: int'>5</n>"
                  "</e:Detail></e:Fault>"),
         refused + "\"x: int\""},
        // In an element that is skipped, but read for its identifier.
        {envelope(element("UIDExisteResponse",
                          "<WSFrame c:id='f'><PositionX i:type='x :int'>5</PositionX></WSFrame>"
                          "<UIDExisteResult>1</UIDExisteResult>")),
         refused + "\"x :int\""},
        // The next one is refused for its own type, in the runtime's words.
        {envelope(element("UIDExisteResponse", answer)), "type mismatch x:string"},
    };
    MemoryContext context;
    for (const auto& [response, text] : cases) {
        context.answer(response);
        _ns1__UIDExisteResponse read;
        EXPECT_NE(call(soap_call___ns2__UIDExiste, context, read), SOAP_OK) << response;
        EXPECT_THAT(*soap_faultstring(&context), testing::HasSubstr(text)) << response;
    }

    // Refused by a reader that no call ran: the next call has nothing to do with it.
    context.answer(envelope("<Image i:type='W SImage'/>"));
    soap_begin(&context);
    ASSERT_EQ(soap_begin_recv(&context) || soap_envelope_begin_in(&context) || soap_body_begin_in(&context),
              SOAP_OK);
    EXPECT_EQ(soap_in_ns1__WSImage(&context, "ns1:Image", nullptr, nullptr), nullptr);
    EXPECT_EQ(context.error, SOAP_TYPE);
    context.answer(envelope(element("UIDExisteResponse", answer)));
    _ns1__UIDExisteResponse read;
    EXPECT_EQ(call(soap_call___ns2__UIDExiste, context, read), SOAP_TYPE);
    EXPECT_THAT(*soap_faultstring(&context), testing::HasSubstr("type mismatch x:string"));
}

} // namespace
