#pragma once

#include <dbkro/soap/Messages.hpp>

namespace dbkro {

/// Frees, when it goes, everything that a context allocated during its life, and nothing older: put around
/// a call, it drops that one response while records read earlier stay valid.
///
/// After a failed call the fault's code, text and literal detail stay readable, in a new fault. With
/// `ASuccess`, the response of a call that succeeded is kept instead, for as long as the context keeps it;
/// with `Everything`, whatever the calls ended in, until `drop` says otherwise. The context must outlive this
/// object.
class TransientStorage {
public:
    enum Keeps { Nothing, ASuccess, Everything };

    explicit TransientStorage(soap& context, Keeps keeps = Nothing);
    ~TransientStorage();
    TransientStorage(const TransientStorage&) = delete;
    TransientStorage& operator=(const TransientStorage&) = delete;

    /// Frees at once what the context allocated since this object was made, as for a failed call, so that
    /// what follows finds the memory that the response took. Its destruction then does with what came after
    /// as `keeps` says.
    void drop();

private:
    soap& m_context;
    Keeps m_keeps;
    soap_clist* m_olderObjects;
    void* m_olderBlocks;
    const char* m_userid;
    const char* m_passwd;
    const char* m_bearer;
};

} // namespace dbkro
