/*
 * Checks who owns what a context allocates and when it is freed, mostly by looking at `clist`, the
 * context's list of objects, before and after an operation. TransientStorage is tested by its
 * scope: a call runs inside a block, and the lists and fault texts are examined once the block has
 * ended and the destructor has run. The tests of exhausted memory run in forked children, because
 * a cap on the address space would otherwise hold for the tests that follow. A child reports only
 * through its exit status, so each check is reduced to one bool.
 */
#include <soap/envelopes.hpp>
#include <support/AddressSpaceCap.hpp>

#include <dbkro/soap/TransientStorage.hpp>

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The last identifier of each run of the table, and the ones whose numbering differs from the generator's.
static_assert(SOAP_TYPE_byte == 2 && SOAP_TYPE__QName == 5 && SOAP_TYPE_time == 18);
// Checked while compiling, so a renumbering stops the build before the tests below, which use bare
// numbers such as 35 and 40, can mislead.
static_assert(SOAP_TYPE_xsd__unsignedInt == 24 && SOAP_TYPE_ns1__WSHopital == 56);
static_assert(SOAP_TYPE__ns1__UIDExisteResponse == 102 && SOAP_TYPE_PointerTons1__ArrayOfWSLink == 149);
static_assert(SOAP_TYPE___ns2__UIDExiste == 241 && SOAP_TYPE___ns3__UIDExiste == 287);
static_assert(SOAP_TYPE_PointerToSOAP_ENV__Reason == 297);

// Runs past 297, the highest identifier asserted above. Identifiers that give null are passed
// over, so 146 of the 300 make nothing; a type that gains or loses its allocation changes the
// count.
TEST(LifeCycle, EveryAllocatableTypeIsMadeAndFreedByItsIdentifier)
{
    MemoryContext context;
    int made = 0;
    for (int id = 0; id < 300; ++id) {
        if (soap_instantiate(&context, id, nullptr, nullptr, nullptr)) {
            // The newest object stands at the head of the list, so the head is the one just made.
            EXPECT_EQ(context.clist->type, id);
            ++made;
        }
    }
    EXPECT_EQ(made, 154);
}

// The rows give the declared type, the announced name and the type made. An announced name counts
// only in its own namespace and if it fits the declared type: `WSROIImage` turns 35 into 37, while
// `x:WSROIImage`, looked up in the XML Schema namespace, leaves 35.
TEST(LifeCycle, AnnouncedTypeChoosesTheClass)
{
    const std::tuple<int, const char*, int> cases[] = {{35, "WSROIImage", 37},    {33, "WSPipeline", 40},
                                                       {27, "WSPipeline", 40},    {27, "WSLink", 27},
                                                       {28, "WSLink", 32},        {7, "ArrayOfDouble", 36},
                                                       {7, "x:base64Binary", 14}, {35, "x:WSROIImage", 35}};
    MemoryContext context(envelope(""));
    // The envelope has to be read first, as its start tag binds the default namespace and `x`, by
    // which the names are resolved. The `||` stops at the first failure and yields 0, equal to
    // SOAP_OK, when both succeed.
    ASSERT_EQ(soap_begin_recv(&context) || soap_envelope_begin_in(&context), SOAP_OK);
    for (const auto& [declared, announced, made] : cases) {
        void* object = soap_instantiate(&context, declared, announced, nullptr, nullptr);
        // soap_type() is asked through the base class and answers for the class really made.
        EXPECT_EQ(static_cast<xsd__anyType*>(object)->soap_type(), made) << announced;
    }
}

TEST(LifeCycle, CopiesShareAndDeletionFollowsNoPointer)
{
    MemoryContext context;
    // Three patients made at once form one entry of the list, so one deletion removes them
    // together.
    ns1__WSPatient* patients = soap_new_ns1__WSPatient(&context, 3);
    patients[2].Studies = soap_new_ns1__ArrayOfWSStudy(&context);
    ns1__WSPatient copy;
    // Copies the pointer and not the studies. The copy lives on the stack and is in no list.
    soap_copy_ns1__WSPatient(nullptr, 0, 0, &copy, 0, &patients[2], 0);
    soap_delete_ns1__WSPatient(&context, patients);
    // The studies are the one entry left: deleting the patients did not follow `Studies`, so the
    // copy's pointer is still valid.
    EXPECT_EQ(context.clist->ptr, copy.Studies);
    EXPECT_EQ(context.clist->next, nullptr);
}

TEST(LifeCycle, TransientStorageDropsOneResponseOnly)
{
    MemoryContext context(resultOf("GetSession", "kept"));
    _ns1__GetSessionResponse session;
    ASSERT_EQ(call(soap_call___ns2__GetSession, context, session), SOAP_OK);
    // The heads of both lists, objects and plain memory. Additions go to the front, so equal heads
    // afterwards mean that nothing new is left.
    const auto heldBefore = std::pair(context.clist, context.alist);

    const auto download = [&](const std::string& content) {
        // Declared before the response and destroyed on return, after the result of the call has
        // been computed.
        const dbkro::TransientStorage storage(context);
        context.answer(
            envelope(element("DownloadFileResponse", element("DownloadFileResult", content)), "<e:Header/>"));
        _ns1__DownloadFileResponse response;
        return call(soap_call___ns2__DownloadFile, context, response);
    };
    EXPECT_EQ(download("QUJD"), SOAP_OK);
    EXPECT_EQ(std::pair(context.clist, context.alist), heldBefore);

    EXPECT_EQ(download("?"), SOAP_TYPE);
    // This request echoes the header of the download before it, although the storage of that
    // response was dropped.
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
        // Fifty acquisitions are read before `x` fails as a number, so there is much to free when
        // the error comes.
        context.answer(resultOf("GetAllAcquisitionsOfStudy", acquisitions + "<WSAcquisition><Axe>x</Axe>"));
        _ns1__GetAllAcquisitionsOfStudyResponse response;
        EXPECT_EQ(call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, response), SOAP_TYPE);
    }
    EXPECT_THAT(*soap_faultstring(&context), testing::HasSubstr("Axe"));
    // A new fault with its code, reason and detail.
    EXPECT_EQ(count(context.clist), heldBeforeFailure + 4);
    // Made before any of the storages, so none of them may free it.
    EXPECT_EQ(*session.GetSessionResult, "kept");

    // The fault is read inside the scope and its texts are examined outside, where they have to be
    // still valid.
    const auto fault = [&](dbkro::TransientStorage::Keeps keeps) {
        const dbkro::TransientStorage storage(context, keeps);
        context.answer(envelope("<e:Fault><e:Code><e:Value>e:Receiver</e:Value></e:Code><e:Reason><e:Text>"
                                "why</e:Text></e:Reason><e:Detail><Odd>x</Odd></e:Detail></e:Fault>"));
        _ns1__DownloadFileResponse response;
        return call(soap_call___ns2__DownloadFile, context, response);
    };
    EXPECT_EQ(fault(dbkro::TransientStorage::ASuccess), SOAP_SVR_FAULT);
    EXPECT_STREQ(*soap_faultstring(&context), "why");
    // The response wrote the code with prefix `e`; it is told with the library's own prefix.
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

// A null list counts as 0.
std::size_t lengthOf(const soap_clist* objects)
{
    std::size_t size = 0;
    for (; objects; objects = objects->next)
        ++size;
    return size;
}

TEST(LifeCycle, AFailedCallIsFreedUnlessEverythingIsKept)
{
    using dbkro::TransientStorage;
    std::string acquisitions;
    for (int i = 0; i < 50; ++i)
        acquisitions += "<WSAcquisition><UID>u</UID></WSAcquisition>";
    const std::string failing = "<WSAcquisition><Axe>x</Axe></WSAcquisition>";
    MemoryContext context;
    // Counts what outlives the scope: the second length is taken after the destructor has run. The
    // call's result is ignored, because `last` decides whether it fails. With `dropped`, drop() is
    // called while the storage is still alive.
    const auto objectsMadeBy = [&](TransientStorage::Keeps keeps, const std::string& last, bool dropped) {
        const std::size_t before = lengthOf(context.clist);
        {
            TransientStorage storage(context, keeps);
            context.answer(resultOf("GetAllAcquisitionsOfStudy", acquisitions + last));
            _ns1__GetAllAcquisitionsOfStudyResponse response;
            call(soap_call___ns2__GetAllAcquisitionsOfStudy, context, response);
            if (dropped)
                storage.drop();
        }
        return lengthOf(context.clist) - before;
    };
    // Only the new fault stays, with its code, reason and detail.
    for (const auto& [keeps, dropped] :
         {std::pair(TransientStorage::Nothing, false), std::pair(TransientStorage::ASuccess, false),
          std::pair(TransientStorage::Everything, true)}) {
        EXPECT_EQ(objectsMadeBy(keeps, failing, dropped), 4u) << keeps;
        EXPECT_THAT(*soap_faultstring(&context), testing::HasSubstr("Axe"));
    }
    // The same failure without drop() keeps the acquisitions already read, hence more than 50 and
    // not 4.
    EXPECT_GT(objectsMadeBy(TransientStorage::Everything, failing, false), 50u);
    EXPECT_EQ(objectsMadeBy(TransientStorage::Nothing, "", false), 0u);
    EXPECT_GT(objectsMadeBy(TransientStorage::ASuccess, "", false), 50u);
    // drop() overrides what the mode would keep, even after a success.
    EXPECT_EQ(objectsMadeBy(TransientStorage::ASuccess, "", true), 0u);
}

/// In a child process, which ends with 0 when `check` returns true.
bool holdsInChild(const std::function<bool()>& check)
{
    // The child gets a copy of the memory and can see what `check` captured by reference, but its
    // changes stay with it. It leaves by _Exit, which runs no exit handlers and flushes no streams
    // inherited from the parent.
    const pid_t child = fork();
    if (child == 0)
        std::_Exit(check() ? 0 : 1);
    // If waitpid fails, -1 stays and does not read as a normal exit, so the check counts as
    // failed. A child ended by a signal fails likewise.
    int status = -1;
    waitpid(child, &status, 0);

    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What the capped children rely on, the others of this file among them.
TEST(LifeCycle, ACappedChildKeepsItsStackAndFindsNothingFreeInTheAllocator)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any cap leaves";
#endif
    EXPECT_TRUE(holdsInChild([] {
        // Freed, and kept by the allocator below the block made after them.
        std::vector<void*> blocks(256);
        for (void*& block : blocks)
            block = std::malloc(1 << 16);
        void* const after = std::malloc(16);
        for (void* block : blocks)
            std::free(block);
        // From here the 256 freed blocks of 65536 bytes must be of no use: the last malloc asks
        // for that same size and has to fail.
        support::capAddressSpace(0);
        // Half of the room has to be usable under the cap; a crash here ends the child and fails
        // the test.
        support::mapStack(support::stackRoom / 2);
        return after && std::malloc(1 << 16) == nullptr;
    }));
}

TEST(LifeCycle, AFailureIsToldEvenWhenNoMemoryIsLeft)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any cap leaves";
#endif
    // \351 is an e with an acute accent in Latin-1, so the comparison is made byte by byte in that
    // encoding.
    const char* const outOfMemory = "m\351moire insuffisante : l'appel au service a \351t\351 abandonn\351";
    // Too long for the storage inside a std::string, so a copy needs the heap.
    const std::string reason(200, 'r');
    const std::string fault =
        envelope("<e:Fault><e:Code><e:Value>e:Receiver</e:Value></e:Code><e:Reason><e:Text>" + reason +
                 "</e:Text></e:Reason></e:Fault>");
    // Reading: the runtime cannot make the response, nor a fault for it.
    EXPECT_TRUE(holdsInChild([&] {
        MemoryContext context(fault);
        _ns1__CloseSessionResponse first;
        call(soap_call___ns2__CloseSession, context, first);
        // Set before the cap, since storing the answer may itself need memory.
        context.answer(fault);
        context.sent.reserve(1 << 16); // The request goes out.
        int error = SOAP_OK;
        void* taken = support::capAddressSpace(0);
        {
            const dbkro::TransientStorage storage(context);
            _ns1__CloseSessionResponse response;
            error = call(soap_call___ns2__CloseSession, context, response);
        }
        // Evaluated before the memory is given back, so the text has to be available while nothing
        // can be allocated. The inner block has ended, so the storage's destructor ran under the
        // cap too.
        const bool told = error == SOAP_EOM && std::strcmp(*soap_faultstring(&context), outOfMemory) == 0;
        support::giveBack(taken);
        return told;
    }));
    // Keeping the fault of a response that is read: its text cannot be copied.
    EXPECT_TRUE(holdsInChild([&] {
        MemoryContext context(fault);
        void* taken = nullptr;
        {
            const dbkro::TransientStorage storage(context);
            _ns1__CloseSessionResponse response;
            if (call(soap_call___ns2__CloseSession, context, response) != SOAP_SVR_FAULT)
                return false;
            // Only now, after the fault was read normally: the shortage meets the destructor and
            // not the call.
            taken = support::capAddressSpace(0);
        }
        // A destructor returns nothing, so its failure is looked for in the context, where
        // SOAP_EOM has to replace the receiver fault.
        const bool told =
            context.error == SOAP_EOM && std::strcmp(*soap_faultstring(&context), outOfMemory) == 0;
        support::giveBack(taken);
        return told;
    }));
}

} // namespace
