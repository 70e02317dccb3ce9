/*
 * Carries one SOAP request from its fields to its status. A caller constructs it, chains with and
 * in to note the arguments and the session, then calls run with the steps, which reach the stores
 * through the accessors. The service's mutex is held for the object's whole life, so requests are
 * carried out one at a time. Exceptions from the steps end in run and become SOAP faults.
 */
#pragma once

#include <dbkro/wrappers/detail/fields.hpp>
#include <sulvar-local/PatientStore.hpp>
#include <sulvar-local/Refusal.hpp>
#include <sulvar-local/Service.hpp>

#include <iostream>

namespace sulvar {

/// One request being carried out.
class Operation {
public:
    // The context's user pointer must already point to the Service. The members are initialized in
    // the order of their declaration, so m_service is bound before its mutex is locked.
    Operation(soap* context, const char* name)
        : m_context(context), m_service(*static_cast<Service*>(context->user)),
          m_lock(m_service.mutex), m_call{name, {}}
    {
    }

    /// Notes the request's fields for the log of calls.
    template <class... Fields>
    Operation& with(const Fields&... fields)
    {
        (note(fields), ...);
        return *this;
    }

    // Must precede run when the steps use a session, because the accessors below look it up by
    // this text.
    Operation& in(const std::string* session)
    {
        m_session = dbkro::detail::text(session);
        return *this;
    }

    /// The skeleton's status: what `steps` throws becomes the fault.
    int run(const std::function<void(Operation&)>& steps)
    {
        try {
            if (m_service.logsCalls)
                std::clog << m_call.operation << std::endl;
            // Without hooks there is no rule, and the call takes its normal course.
            const auto rule = m_service.hooks ? m_service.hooks->receive(m_call) : std::nullopt;
            if (rule && rule->action == FaultRule::Fault) {
                if (m_call.operation == "CloseSession")
                    sessions().undo(m_session);
                throw Refusal(rule->reason);
            }
            // LoseAnswer carries out the steps and withholds the answer. A rule with any further
            // action skips the steps as well; in both cases SOAP_STOP keeps the runtime from
            // sending a response.
            if (!rule || rule->action == FaultRule::LoseAnswer)
                steps(*this);
            m_context->keep_alive = 0;
            return rule ? SOAP_STOP : SOAP_OK;
        } catch (const Refusal& refusal) {
            // The text is copied into the context's memory, because the exception is gone before
            // the fault is sent. A refusal is reported as the sender's fault, other exceptions as
            // the receiver's.
            return soap_sender_fault(m_context, soap_strdup(m_context, refusal.what()), nullptr);
        } catch (const std::exception& error) {
            return soap_receiver_fault(m_context, soap_strdup(m_context, error.what()), nullptr);
        }
    }

    Service& service() { return m_service; }
    Sessions& sessions() { return m_service.sessions; }
    PatientStore patients() { return {sessions().read(m_session), m_service.archive}; }
    FileStore files() { return FileStore(sessions().read(m_session)); }

    // The store handed to the change works on the database that the session's write supplies, so
    // use that one inside and not patients().
    void changePatients(const std::function<void(PatientStore)>& change)
    {
        sessions().write(m_session, [&](Database& database, auto&) {
            change({database, m_service.archive});
        });
    }

    TestHooks::ChunkSizes chunkSizes() const
    {
        const auto sizes = m_service.hooks ? m_service.hooks->chunkSizes() : std::nullopt;
        return sizes.value_or(TestHooks::ChunkSizes{defaultChunkSize, defaultChunkSize});
    }

    // The list comes from the service's archive, so the caller must not delete it.
    ns1__ArrayOfString* list(std::vector<std::string> texts)
    {
        auto* result = m_service.archive.create<ns1__ArrayOfString>();
        result->items = std::move(texts);
        return result;
    }

private:
    static constexpr int defaultChunkSize = 1 << 20;

    void note(const std::string& field) { m_call.arguments.push_back(field); }
    void note(const std::string* field) { note(dbkro::detail::text(field)); }
    // The explicit std::string matters: a plain character pointer converts to bool in preference
    // to std::string, and this overload would call itself without end.
    void note(bool field) { note(std::string(field ? "true" : "false")); }
    void note(int field) { note(std::to_string(field)); }
    void note(unsigned int field) { note(std::to_string(field)); }
    void note(const ns1__WSPatient* field) { note(field ? field->Name : nullptr); }
    void note(const ns1__WSStudy* field) { note(field ? field->Hopital : nullptr); }
    // Notes the size instead of the content, so a block of 1 MiB appears as 1048576 and a missing
    // one as 0.
    void note(const xsd__base64Binary* field) { note(field ? field->__size : 0); }

    // Takes part only for types with an items member. Each item is noted as an argument of its
    // own, and a null list adds none.
    template <class List, class = decltype(List::items)>
    void note(const List* field)
    {
        if (field)
            for (const auto& item : field->items)
                note(item);
    }

    soap* m_context;
    Service& m_service;
    std::lock_guard<std::mutex> m_lock;
    Call m_call;
    std::string m_session;
};

} // namespace sulvar
