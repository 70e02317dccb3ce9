#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sulvar {

/// A request as the service received it.
struct Call {
    std::string operation;
    /// Its fields in their order, as texts, without the session: a list gives one text per item, a patient
    /// its name, a study its hospital, a chunk its length.
    std::vector<std::string> arguments;
};

/// Makes one request fail.
struct FaultRule {
    enum Action {
        Fault,      ///< Not carried out; answered by a fault. A CloseSession undoes its session.
        Disconnect, ///< Not carried out; the connection is closed.
        LoseAnswer, ///< Carried out; then the connection is closed.
    };

    std::string operation;
    int occurrence = 1; ///< Among the requests of that operation since the rule was given.
    Action action = Fault;
    std::string reason = "injected fault";
};

/// What lets a test watch and disturb a running service. Any thread may use it.
class TestHooks {
public:
    struct ChunkSizes {
        int upload;   ///< Announced to new sessions as it is, even when it makes no sense.
        int download; ///< 0 gives empty chunks.
    };

    /// The calls since the last time they were taken.
    std::vector<Call> takeCalls();
    void inject(FaultRule rule);
    void setChunkSizes(ChunkSizes sizes);

    // The service's side.

    /// Logs the call and returns the rule that it meets, which is then spent.
    std::optional<FaultRule> receive(Call call);
    std::optional<ChunkSizes> chunkSizes() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::vector<FaultRule> m_rules;
    std::optional<ChunkSizes> m_chunkSizes;
};

} // namespace sulvar
