#pragma once

#include <dbkro/soap/Messages.hpp>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

/// What the generated code calls once generator/generate.cmake has edited it.
namespace dbkro::detail {

/// DBKRO_ENDPOINT when it is set and not empty.
const char* endpointOr(const char* builtIn);

/// What a call waits for: the chunk of a download, whose length the service chooses, or any other response.
enum class Awaited { Message, Chunk };

/// `soap_begin` and `soap_begin_serve`, with the settings that every exchange needs. A call fails at once,
/// with a fault that names the setting, when the limit of its response is set to something unreadable.
int beginCall(soap* context, Awaited awaited);
int beginServing(soap* context);

/// `soap_envelope_begin_in` for a response, which must be a SOAP 1.2 envelope.
int openEnvelope(soap* context);

/// `soap_check_result`, which does nothing for a document/literal response. An element that carries an
/// encodingStyle attribute sets the context's encoding style when none is set, and the runtime would then
/// read a "result" element in place of what a mistyped field left unread.
void checkResult(soap* context, const char* tag);

/// `soap_element_end_in`, which compares the name of the end tag in strict mode only.
int closeElement(soap* context, const char* tag);

/// `soap_element_begin_in` and `soap_peek_element`, after which the types that the element announces,
/// xsi:type and SOAP-ENC:itemType, are read as qualified names, without the blanks around them. One with a
/// blank within fails the message with SOAP_TYPE; refuseType then gives it its fault.
int openElement(soap* context, const char* tag, int nillable, const char* type);
int peekElement(soap* context);

/// When the response that just failed held an element that announced a type that is no qualified name,
/// gives it a fault that says so. Returns the error code; 0 for any other failure.
int refuseType(soap* context);

/// Forgets such a refusal of `context` as an exchange begins: it belongs to the response that held it.
void forgetRefusedType(const soap* context);

/// Reads the HTTP heads of the responses that `context` receives through checks of their status line, their
/// length and their codings, which the runtime reads as it should not, or refuses without a word. Called as
/// each exchange begins, it forgets what was wrong with the head before.
void readHeadsStrictly(soap* context);

/// When the response just failed for its HTTP head, gives it a fault that says why. Returns the error code; 0
/// for any other failure.
int refuseHead(soap* context);

/// Ends an exchange whose response element could not be read, with the fault that stands in its place if
/// there is one. Never returns 0.
int receiveFault(soap* context);

/// Gives a failure that is not the service's fault the runtime's text, or the client's own for a response
/// longer than its limit and for memory that ran out. Returns the error code.
int describeFailure(soap* context);

/// `soap_getbase64` and `soap_putbase64`, by whole buffers instead of by characters.
unsigned char* readBase64(soap* context, int* size);
int writeBase64(soap* context, const unsigned char* bytes, int size);

/// The current element's identifier. To refuse one, the runtime copies it into the context, so it must not be
/// handed the context's own buffer.
inline std::string idOf(const soap* context)
{
    return context->id;
}

/// Whether the element that the runtime has read ahead may be the field `name` of a record: false only where
/// the runtime's comparison of the tags would refuse it. A record asks each field that it still lacks in
/// turn, which otherwise costs each of them a reading of the tag.
inline bool mayBe(const soap* context, const char* name)
{
    if (!context->peeked || !*context->tag)
        return true;
    const char* colon = std::strchr(context->tag, ':');
    return std::strcmp(colon ? colon + 1 : context->tag, name) == 0;
}

/// For the runtime's own readers, which do hand it that buffer: whether the next element is a `tag` whose
/// identifier is taken or awaited under another type. Sets the error if so.
bool idClashes(soap* context, const char* tag, int typeId);

/// The setting that limits the length of an `awaited` response: DBKRO_MAX_CHUNK for a chunk,
/// DBKRO_MAX_RESPONSE for any other.
const char* lengthSetting(Awaited awaited);

/// Into `length`, the most bytes that an `awaited` response may have: its setting when it is set and not
/// empty, else the built-in limit; 0 means none. False, with `length` unchanged, when the setting is not a
/// plain decimal number that fits.
bool maxResponseLength(Awaited awaited, ULONG64& length);

/// Reads `text` as a decimal number that fits, into `number`: digits only, at least one. False otherwise, and
/// `number` is left as it was.
bool readDecimal(const char* text, ULONG64& number);

/// Prepares the reading of the next response, which may not be longer than maxResponseLength, whose envelope
/// must be well-formed XML, which the runtime reads in its canonical form, and which may not cost the runtime
/// more work than its length allows. With an unreadable setting, gives the context a fault that names it and
/// its value, and returns its error code.
int limitResponse(soap* context, Awaited awaited);

/// Fails the response that `context` reads with the fault `text`, as the client refuses it.
int refuseResponse(soap* context, const char* text);

/// Whether the response that `context` read last was refused by the client, not by the service's fault.
bool refusedHere(const soap* context);

/// Gives a call that ran out of memory the fault that says so, which takes no memory itself. Returns
/// SOAP_EOM.
int outOfMemory(soap* context);

/// The reader of a response, through which memory that runs out while it is read ends the call like any
/// other failure: the runtime reports it, but the containers of the response throw.
template <class Response>
int receive(soap* context, int (*reader)(soap*, Response*), Response* response)
{
    try {
        return reader(context, response);
    } catch (const std::bad_alloc&) {
        soap_closesock(context);
        return outOfMemory(context);
    }
}

/// Whether the response that `context` reads may make one more object of `size` bytes. Its objects may take
/// only so much per byte received: a dense run of small records costs far more than its length.
bool mayAllocate(soap* context, std::size_t size);

/// When the response just failed because the gate refused it, because it was not well-formed XML or for any
/// other of its limits, or because it made too many objects, gives it a fault that says so; for a page that
/// came with a status of failure in place of an envelope, the status is the error. Returns the error code.
int refuseMarkup(soap* context);

/// The length of the response that `context` reads, its HTTP head included, as the head announced it; 0 when
/// the head gave no length.
ULONG64 announcedLength(const soap* context);

/// When the response just failed because it passed the limit of its length, or because memory ran out,
/// gives it the fault that says so. Returns the error code; 0 for any other failure.
int refuseLength(soap* context);

/// How much the references of a response of `received` bytes may copy, and its conversion may unfold.
ULONG64 unfoldingBudget(ULONG64 received);

/// `soap_end_recv`, which fails a response whose references copied more than its budget, or whose copies
/// that wait for one another would cost the runtime more than its length allows.
int endReceiving(soap* context);

/// The generated soap_finsert, which soap_finsert calls within the budget.
void insertUnbounded(soap* context, int type, int targetType, void* target, size_t index, const void* value,
                     void** x);

/// True, with a syntax error, when a record or a list meets text among its children: nothing of it must be
/// lost without a word.
bool strayText(soap* context);

/// `soap_inliteral` for the unrecognised child of a record or a list, which fails as strayText does when text
/// follows the child.
char** readItem(soap* context, const char* tag, char** item);

/// `items.emplace_back()`. The allocator's smallest block holds 24 bytes: a list's first item takes one that
/// holds as many items as fit, where growing by one, two and four would allocate, copy and free a block for
/// each, in a list of three axes or of a few records.
template <class T>
void appendItem(std::vector<T>& items)
{
    constexpr std::size_t smallestBlock = 24;
    if (items.capacity() == 0)
        items.reserve(std::max<std::size_t>(1, smallestBlock / sizeof(T)));
    items.emplace_back();
}

/// `soap_string_in` into a string, and `soap_instring`. In the mode SOAP_C_UTFSTRING, which every exchange
/// reads in, their texts become Latin-1, with "?" for a character beyond it: never another letter. textInto
/// gives back at once the copy of the text that the runtime made.
bool textInto(soap* context, std::string& text);
char** textIn(soap* context, const char* tag, char** text, const char* type, int typeId, int flag,
              long minlen, long maxlen, const char* pattern);

/// Gives `block` back to the runtime when it is the newest that the runtime allocated (soap_malloc); false,
/// and nothing done, otherwise.
bool giveBackNewest(soap* context, const void* block);

/// `soap_element_id`, which fails the message with a fault when an object contains itself: a tree cannot
/// write it, and would leave it out.
int elementId(soap* context, const char* tag, int id, const void* p, const void* a, int n, const char* type,
              int typeId, char** mark);

/// A header holds no data, so this one stands for all.
SOAP_ENV__Header* emptyHeader();

} // namespace dbkro::detail
