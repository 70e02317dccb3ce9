#pragma once

#include <dbkro/dbkro.hpp>
#include <dbkro/soap/TransientStorage.hpp>
#include <dbkro/soap/detail/hooks.hpp>
#include <dbkro/wrappers/detail/fields.hpp>

#include <iostream>
#include <new>

namespace dbkro {

template <class Request, class Response>
using Stub = int (*)(soap*, const char*, const char*, Request*, Response*);

/// Writes a progress line, if there is one.
inline void progress(const char* line)
{
    if (line)
        std::cout << line << std::endl;
}

/// The lines around a call; null where an operation has none.
struct CallLines {
    const char* success = nullptr;
    const char* failure = nullptr;
};

/// One session of an operation. Whatever exception leaves its scope, it is closed without commit.
class dbkro::Session {
public:
    enum Kind { Plain, Transaction };

    Session(dbkro& client, Kind kind) : m_client(client) { client.openSession(kind == Transaction); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ~Session()
    {
        try {
            if (m_open)
                close(false);
        } catch (const std::exception&) {
            // The exception already on its way is the one that the caller gets.
        }
    }

    void close(bool commit)
    {
        m_open = false;
        m_client.closeSession(commit);
    }

    /// Closes without commit, even after a failed commit, and throws `message`; when the close fails,
    /// its own exception leaves instead.
    [[noreturn]] void fail(const std::string& message, const char* lineOnceClosed = nullptr)
    {
        close(false);
        progress(lineOnceClosed);
        throw dbkroException(message);
    }

    /// The result of `steps`; a dbkroException of theirs fails the session with `prefix` before its text, and
    /// so does memory that runs out, once what the steps received is freed.
    template <class Steps>
    auto run(const char* prefix, Steps steps, const char* lineOnceClosed = nullptr)
    {
        TransientStorage received(m_client.m_soap, TransientStorage::Everything);
        try {
            return steps();
        } catch (const dbkroException& error) {
            fail(std::string(prefix) + error.what(), lineOnceClosed);
        } catch (const std::bad_alloc&) {
            // What the steps received is what took the memory: it goes before anything else is made.
            detail::outOfMemory(&m_client.m_soap);
            received.drop();
            fail(prefix + m_client.get_soap_error(), lineOnceClosed);
        }
    }

    /// The result of `steps`, run as above in a session of their own without transaction.
    template <class Steps>
    static auto read(dbkro& client, const char* prefix, Steps steps, const char* lineOnceClosed = nullptr)
    {
        Session session(client, Plain);
        auto result = session.run(
            prefix, [&] { return steps(session); }, lineOnceClosed);
        session.close(false);
        return result;
    }

    /// A step of `run`: sends the request in this session and returns the response, or throws the bare cause.
    template <class Request, class Response>
    Response call(Stub<Request, Response> stub, Request& request, CallLines lines = {})
    {
        request.sSessionId = &m_client.m_sessionId;
        Response response;
        TransientStorage failedResponse(m_client.m_soap, TransientStorage::ASuccess);
        if (stub(&m_client.m_soap, nullptr, nullptr, &request, &response) != SOAP_OK) {
            // Freed before the message is made: the response may be what took the memory.
            failedResponse.drop();
            progress(lines.failure);
            // Taken before the session closes: the next call resets the context's fault.
            throw dbkroException(m_client.get_soap_error());
        }
        progress(lines.success);
        detail::UnfoldingBudget::grant(m_client.m_soap.count);
        return response;
    }

private:
    dbkro& m_client;
    /// What the responses of the session may unfold into, in proportion to their length.
    detail::UnfoldingBudget m_unfolding;
    bool m_open = true;
};

} // namespace dbkro
