#pragma once

#include <dbkro/soap/Messages.hpp>

namespace dbkro {

/// Frees, when it goes, everything that a context allocated during its life, and nothing older: put around
/// a call, it drops that one response while records read earlier stay valid.
///
/// When the context's last call failed nothing is freed, so that its fault can still be read. The context
/// must outlive this object.
class TransientStorage {
public:
    explicit TransientStorage(soap& context);
    ~TransientStorage();
    TransientStorage(const TransientStorage&) = delete;
    TransientStorage& operator=(const TransientStorage&) = delete;

private:
    soap& m_context;
    soap_clist* m_olderObjects;
    void* m_olderBlocks;
    const char* m_userid;
    const char* m_passwd;
    const char* m_bearer;
};

} // namespace dbkro
