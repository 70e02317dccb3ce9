#pragma once

#include <sulvar-local/RecordArchive.hpp>
#include <sulvar-local/Sessions.hpp>
#include <sulvar-local/TestHooks.hpp>

namespace sulvar {

/// What the operations work on.
struct Service {
    Service(const std::string& databaseFile, std::chrono::milliseconds patience, TestHooks* hooks)
        : sessions(databaseFile, patience), hooks(hooks)
    {
    }

    /// Reads one request from the context's connection and answers it.
    void serve(soap& context);

    Sessions sessions;
    RecordArchive archive;
    TestHooks* hooks;
    bool logsCalls = false;
    std::mutex mutex; ///< Held while an operation runs.
};

} // namespace sulvar
