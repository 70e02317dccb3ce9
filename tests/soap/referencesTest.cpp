// Responses in which values travel by reference: each reads as its plain spelling does, whatever the order
// of identifiers and references, and at any size at about the cost of its bytes.
#include <dbkro/soap/detail/gate.hpp>
#include <dbkro/soap/detail/refusals.hpp>
#include <soap/envelopes.hpp>
#include <support/CraftedResponses.hpp>

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

/// What `body` reads as, written back: empty when the call fails, with the failure reported.
std::string readBack(const std::string& body)
{
    MemoryContext context(envelope(body));
    _ns1__GetAllPatientsResponse response;
    const int error = call(soap_call___ns2__GetAllPatients, context, response);
    if (error != SOAP_OK) {
        ADD_FAILURE() << *soap_faultstring(&context);
        return {};
    }
    std::ostringstream written;
    soap writer;
    writer.os = &written;
    EXPECT_EQ(soap_write__ns1__GetAllPatientsResponse(&writer, &response), SOAP_OK);
    soap_destroy(&writer);
    soap_end(&writer);
    return written.str();
}

std::string patients(int count)
{
    return crafted::result("GetAllPatients", crafted::honestPatients(count));
}

TEST(References, AListInWhichEverythingTravelsByReferenceReadsAsItsPlainSpelling)
{
    for (const int count : {3, 300}) {
        const std::string plain = readBack(patients(count));
        ASSERT_THAT(plain, testing::HasSubstr("Dupont")) << count;
        for (const bool idsFirst : {false, true})
            EXPECT_EQ(readBack(crafted::byReference(patients(count), idsFirst)), plain) << count << idsFirst;
    }
}

TEST(References, AListInWhichEverythingTravelsByReferenceReadsAtAnySize)
{
    // About 65 KB, 1 MB, 4 MB and 16 MB.
    for (const int count : {5, 75, 300, 1'200}) {
        const std::string body = crafted::byReference(patients(count), false);
        MemoryContext context(envelope(body));
        _ns1__GetAllPatientsResponse response;
        ASSERT_EQ(call(soap_call___ns2__GetAllPatients, context, response), SOAP_OK)
            << body.size() << ' ' << *soap_faultstring(&context);
        EXPECT_EQ(response.GetAllPatientsResult->items.size(), static_cast<std::size_t>(count));
    }
}

TEST(References, AResponsesIdentifiersAreLookedUpInAnIndexOfTheirOwn)
{
    MemoryContext context;
    soap_begin(&context);
    dbkro::detail::indexIdentifiers(&context);
    soap_ilist* const entry = soap_enter(&context, "_1", SOAP_TYPE_int, sizeof(int));
    ASSERT_NE(entry, nullptr);
    // Out of the runtime's chains for a while: only the index finds it.
    std::vector<soap_ilist*> chains(std::begin(context.iht), std::end(context.iht));
    std::fill(std::begin(context.iht), std::end(context.iht), nullptr);
    EXPECT_EQ(soap_lookup(&context, "_1"), entry);
    EXPECT_EQ(soap_lookup(&context, "_2"), nullptr);
    dbkro::detail::forgetIdentifiers(&context);
    EXPECT_EQ(soap_lookup(&context, "_1"), nullptr);
    std::copy(chains.begin(), chains.end(), std::begin(context.iht));
    EXPECT_EQ(soap_lookup(&context, "_1"), entry);
    soap_end(&context);
}

} // namespace
