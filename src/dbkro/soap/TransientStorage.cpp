#include <dbkro/soap/TransientStorage.hpp>

#include <dbkro/soap/detail/hooks.hpp>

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
    if (failed || m_keeps == Nothing)
        dropNewer();

    soap_clist** objectsEnd = &m_context.clist;
    while (*objectsEnd)
        objectsEnd = &(*objectsEnd)->next;
    *objectsEnd = m_olderObjects;

    // Each link of this list is a pointer to the next.
    void** blocksEnd = &m_context.alist;
    while (*blocksEnd)
        blocksEnd = static_cast<void**>(*blocksEnd);
    *blocksEnd = m_olderBlocks;
}

void TransientStorage::dropNewer()
{
    const bool failed = m_context.error != SOAP_OK;
    std::optional<std::string> code;
    std::optional<std::string> text;
    std::optional<std::string> detail;
    if (failed && m_context.fault) {
        code = copyOf(*soap_faultcode(&m_context));
        text = copyOf(*soap_faultstring(&m_context));
        detail = copyOf(*soap_faultdetail(&m_context));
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
    if (code || text || detail) {
        restore(m_context, soap_faultcode(&m_context), code);
        restore(m_context, soap_faultstring(&m_context), text);
        restore(m_context, soap_faultdetail(&m_context), detail);
    }
}

} // namespace dbkro
