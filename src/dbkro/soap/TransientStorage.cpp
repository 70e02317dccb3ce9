#include <dbkro/soap/TransientStorage.hpp>

#include <dbkro/soap/detail/hooks.hpp>

#include <new>
#include <optional>
#include <string>
#include <utility>

namespace dbkro {
namespace {

std::optional<std::string> copyOf(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

void restore(soap& context, const char** field, const std::optional<std::string>& text)
{
    if (text)
        *field = soap_strdup(&context, text->c_str());
}

/// Puts the list `older` and the one that starts at `*head` together, walking only as far as the shorter of
/// the two reaches: a response may hold a million objects, and their order does not matter to the runtime,
/// which frees them all at once. `next` gives the place of a link's successor.
template <class Link, class Next>
void joinLists(Link* head, Link older, Next next)
{
    Link* newerEnd = head;
    Link* olderEnd = &older;
    while (*newerEnd && *olderEnd) {
        newerEnd = next(*newerEnd);
        olderEnd = next(*olderEnd);
    }
    if (*newerEnd) {
        *olderEnd = *head;
        *head = older;
    } else {
        *newerEnd = older;
    }
}

} // namespace

// The older objects and blocks are taken off the context's two lists, so that the runtime's own clean-up
// sees the newer ones only.
TransientStorage::TransientStorage(soap& context, Keeps keeps)
    : m_context(context), m_keeps(keeps), m_olderObjects(std::exchange(context.clist, nullptr)),
      m_olderBlocks(std::exchange(context.alist, nullptr)), m_userid(context.userid),
      m_passwd(context.passwd), m_bearer(context.bearer)
{
}

TransientStorage::~TransientStorage()
{
    const bool failed = m_context.error != SOAP_OK;
    if (m_keeps == Nothing || (failed && m_keeps == ASuccess))
        drop();

    joinLists(&m_context.clist, m_olderObjects, [](soap_clist* object) { return &object->next; });
    // Each link of this list is a pointer to the next.
    joinLists(&m_context.alist, m_olderBlocks, [](void* block) { return static_cast<void**>(block); });
}

void TransientStorage::drop()
{
    const bool failed = m_context.error != SOAP_OK;
    std::optional<std::string> code;
    std::optional<std::string> text;
    std::optional<std::string> detail;
    bool copied = true;
    if (failed && m_context.fault) {
        try {
            code = copyOf(*soap_faultcode(&m_context));
            text = copyOf(*soap_faultstring(&m_context));
            detail = copyOf(*soap_faultdetail(&m_context));
        } catch (const std::bad_alloc&) {
            // What the fault said is lost with the response that held it.
            copied = false;
        }
    }
    const bool echoesHeader = m_context.header != nullptr;
    soap_destroy(&m_context);
    soap_dealloc(&m_context, nullptr);
    // The clean-up forgets these, wherever they were stored.
    m_context.fault = nullptr;
    m_context.header = echoesHeader ? detail::emptyHeader() : nullptr;
    m_context.userid = m_userid;
    m_context.passwd = m_passwd;
    m_context.bearer = m_bearer;
    if (!copied) {
        detail::outOfMemory(&m_context);
    } else if (code || text || detail) {
        restore(m_context, soap_faultcode(&m_context), code);
        restore(m_context, soap_faultstring(&m_context), text);
        restore(m_context, soap_faultdetail(&m_context), detail);
    }
}

} // namespace dbkro
