#pragma once

// What the tests of walks on new segments of stack share.
#include "fixtures.hpp"

#include <sys/wait.h>
#include <unistd.h>
#include <unwind.h>

#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace suvo::test {

/// A reserve that moves every call.
constexpr std::size_t everyCall = std::numeric_limits<std::size_t>::max();
/// A stack for a thread, smaller than the reserve.
constexpr std::size_t smallStack = 64 << 10;

/// Operators in a row, each reading the one before.
inline std::vector<OperatorPtr> chainOf(int length, Names& log)
{
    std::vector<OperatorPtr> chain{boost::make_shared<Sum>("0", log, std::vector<const Port*>{}, 1)};
    while (chain.size() < static_cast<std::size_t>(length))
        chain.push_back(boost::make_shared<Sum>(std::to_string(chain.size()), log,
                                                std::vector<const Port*>{out(chain.back())}, 1));
    return chain;
}

/// Whether a child process that runs `work` and then exits ends with status 0.
inline bool exitsCleanly(void (*work)())
{
    const pid_t child = fork();
    if (child == 0) {
        work();
        std::_Exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Whether pthread_exit() may end a thread on a segment: the thread sanitizer refuses it on a fiber.
#ifdef SUVO_TEST_THREAD_SANITIZER
constexpr bool pthreadExitFromASegment = false;
#else
constexpr bool pthreadExitFromASegment = true;
#endif

/// How many of the exceptions below the runtime has freed.
inline int g_exceptionsFreed = 0;

struct Freed : std::runtime_error {
    Freed() : std::runtime_error("handled") {}
    Freed(const Freed&) = default;
    ~Freed() override { ++g_exceptionsFreed; }
};

/// Raises an exception of another language, which C++ code catches only with catch (...).
[[noreturn]] inline void raiseForeignException()
{
    auto* const exception = new _Unwind_Exception{};
    exception->exception_class = 0x53'55'56'4f'54'45'53'54; // "SUVOTEST"
    exception->exception_cleanup = [](_Unwind_Reason_Code, _Unwind_Exception* raised) {
        ++g_exceptionsFreed;
        delete raised;
    };
    _Unwind_RaiseException(exception);
    std::abort(); // Nothing would catch it.
}

struct Throw {
    const char* what;
    void (*raise)();
};
const Throw throws[] = {
    {"nothing", nullptr},
    {"a C++ exception", [] { throw Freed(); }},
    {"a foreign exception", raiseForeignException},
};

/// Runs `work` in the handler of what `raise` throws.
inline void whileHandling(void (*raise)(), const std::function<void()>& work)
{
    try {
        raise();
    } catch (...) {
        work();
    }
}

} // namespace suvo::test
