#include <dbkro/soap/TransientStorage.hpp>

#include <dbkro/soap/detail/hooks.hpp>

#include <utility>

namespace dbkro {

// The older objects and blocks are taken off the context's two lists, so that the runtime's own clean-up
// sees the newer ones only.
TransientStorage::TransientStorage(soap& context)
    : m_context(context), m_olderObjects(std::exchange(context.clist, nullptr)),
      m_olderBlocks(std::exchange(context.alist, nullptr)), m_userid(context.userid),
      m_passwd(context.passwd), m_bearer(context.bearer)
{
}

TransientStorage::~TransientStorage()
{
    if (m_context.error == SOAP_OK) {
        const bool echoesHeader = m_context.header != nullptr;
        soap_destroy(&m_context);
        soap_dealloc(&m_context, nullptr);
        // The clean-up forgets these, wherever they were stored.
        m_context.header = echoesHeader ? detail::emptyHeader() : nullptr;
        m_context.userid = m_userid;
        m_context.passwd = m_passwd;
        m_context.bearer = m_bearer;
    }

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

} // namespace dbkro
