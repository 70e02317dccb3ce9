#include <soap/envelopes.hpp>

#include <dbkro/soap/TransientStorage.hpp>

#include <gmock/gmock.h>

namespace {

// The last identifier of each run of the table, and the ones whose numbering differs from the generator's.
static_assert(SOAP_TYPE_byte == 2 && SOAP_TYPE__QName == 5 && SOAP_TYPE_time == 18);
static_assert(SOAP_TYPE_xsd__unsignedInt == 24 && SOAP_TYPE_ns1__WSHopital == 56);
static_assert(SOAP_TYPE__ns1__UIDExisteResponse == 102 && SOAP_TYPE_PointerTons1__ArrayOfWSLink == 149);
static_assert(SOAP_TYPE___ns2__UIDExiste == 241 && SOAP_TYPE___ns3__UIDExiste == 287);
static_assert(SOAP_TYPE_PointerToSOAP_ENV__Reason == 297);

TEST(LifeCycle, EveryAllocatableTypeIsMadeAndFreedByItsIdentifier)
{
    MemoryContext context;
    int made = 0;
    for (int id = 0; id < 300; ++id) {
        if (soap_instantiate(&context, id, nullptr, nullptr, nullptr)) {
            EXPECT_EQ(context.clist->type, id);
            ++made;
        }
    }
    EXPECT_EQ(made, 154);
}

TEST(LifeCycle, AnnouncedTypeChoosesTheClass)
{
    const std::tuple<int, const char*, int> cases[] = {{35, "WSROIImage", 37},    {33, "WSPipeline", 40},
                                                       {27, "WSPipeline", 40},    {27, "WSLink", 27},
                                                       {28, "WSLink", 32},        {7, "ArrayOfDouble", 36},
                                                       {7, "x:base64Binary", 14}, {35, "x:WSROIImage", 35}};
    MemoryContext context(envelope(""));
    ASSERT_EQ(soap_begin_recv(&context) || soap_envelope_begin_in(&context), SOAP_OK);
    for (const auto& [declared, announced, made] : cases) {
        void* object = soap_instantiate(&context, declared, announced, nullptr, nullptr);
        EXPECT_EQ(static_cast<xsd__anyType*>(object)->soap_type(), made) << announced;
    }
}

TEST(LifeCycle, CopiesShareAndDeletionFollowsNoPointer)
{
    MemoryContext context;
    ns1__WSPatient* patients = soap_new_ns1__WSPatient(&context, 3);
    patients[2].Studies = soap_new_ns1__ArrayOfWSStudy(&context);
    ns1__WSPatient copy;
    soap_copy_ns1__WSPatient(nullptr, 0, 0, &copy, 0, &patients[2], 0);
    soap_delete_ns1__WSPatient(&context, patients);
    EXPECT_EQ(context.clist->ptr, copy.Studies);
    EXPECT_EQ(context.clist->next, nullptr);
}

TEST(LifeCycle, TransientStorageDropsOneResponseOnly)
{
    MemoryContext context(resultOf("GetSession", "kept"));
    _ns1__GetSessionResponse session;
    ASSERT_EQ(call(soap_call___ns2__GetSession, context, session), SOAP_OK);
    const auto heldBefore = std::pair(context.clist, context.alist);

    const auto download = [&](const std::string& content) {
        const dbkro::TransientStorage storage(context);
        context.answer(
            envelope(element("DownloadFileResponse", element("DownloadFileResult", content)), "<e:Header/>"));
        _ns1__DownloadFileResponse response;
        return call(soap_call___ns2__DownloadFile, context, response);
    };
    EXPECT_EQ(download("QUJD"), SOAP_OK);
    EXPECT_EQ(std::pair(context.clist, context.alist), heldBefore);

    EXPECT_EQ(download("?"), SOAP_TYPE);
    EXPECT_THAT(context.sent, testing::HasSubstr("<SOAP-ENV:Header>"));
    EXPECT_THAT(*soap_faultstring(&context), testing::HasSubstr("DownloadFileResult"));

    const auto count = [](const soap_clist* objects) {
        std::size_t size = 0;
        for (; objects; objects = objects->next)
            ++size;
        return size;
    };
    // A failure frees its response too, but not its fault.
    const std::size_t heldBeforeFailure = count(context.clist);
    {
        const dbkro::TransientStorage storage(context);
        std::string acquisitions;
        for (int i = 0; i < 50; ++i)
            acquisitions += "<WSAcquisition><UID>u</UID></WSAcquisition>";
        context.answer(resultOf("GetAllAcquisitionsOfStudy", acquisitions + "<WSAcquisition><Axe>x</Axe>"));
        _ns1__GetAllAcquisitionsOfStudyResponse response;
        EXPECT_EQ(call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, response), SOAP_TYPE);
    }
    EXPECT_THAT(*soap_faultstring(&context), testing::HasSubstr("Axe"));
    // A new fault with its code, reason and detail.
    EXPECT_EQ(count(context.clist), heldBeforeFailure + 4);
    EXPECT_EQ(*session.GetSessionResult, "kept");

    const auto fault = [&](dbkro::TransientStorage::Keeps keeps) {
        const dbkro::TransientStorage storage(context, keeps);
        context.answer(envelope("<e:Fault><e:Code><e:Value>e:Receiver</e:Value></e:Code><e:Reason><e:Text>"
                                "why</e:Text></e:Reason><e:Detail><Odd>x</Odd></e:Detail></e:Fault>"));
        _ns1__DownloadFileResponse response;
        return call(soap_call___ns2__DownloadFile, context, response);
    };
    EXPECT_EQ(fault(dbkro::TransientStorage::ASuccess), SOAP_SVR_FAULT);
    EXPECT_STREQ(*soap_faultstring(&context), "why");
    EXPECT_STREQ(*soap_faultcode(&context), "SOAP-ENV:Receiver");
    EXPECT_STREQ(*soap_faultdetail(&context), "<Odd>x</Odd>");

    // Kept on success, when asked.
    {
        const dbkro::TransientStorage storage(context, dbkro::TransientStorage::ASuccess);
        context.answer(resultOf("GetSession", "also kept"));
        ASSERT_EQ(call(soap_call___ns2__GetSession, context, session), SOAP_OK);
    }
    EXPECT_EQ(*session.GetSessionResult, "also kept");
}

} // namespace
