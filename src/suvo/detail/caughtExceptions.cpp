#include <suvo/detail/caughtExceptions.hpp>

#include <cxxabi.h>

// The one place that reads the C++ runtime's record of a thread's exceptions. Its layout is that of the
// Itanium C++ ABI, which g++ and clang++ follow on this platform: std::uncaught_exceptions() reads the count,
// and std::current_exception() sees no foreign exception in the list, so nothing in the standard library
// can set either.

namespace suvo::detail {
namespace {

/// The first two members of the ABI's __cxa_eh_globals.
struct CaughtExceptions {
    void* caught;
    unsigned int uncaught;
};

CaughtExceptions& record() noexcept
{
    return *reinterpret_cast<CaughtExceptions*>(abi::__cxa_get_globals());
}

} // namespace

void* takeCaughtExceptions() noexcept
{
    CaughtExceptions& exceptions = record();
    void* const caught = exceptions.caught;
    exceptions.caught = nullptr;
    return caught;
}

void putBackCaughtExceptions(void* caught) noexcept
{
    record().caught = caught;
}

void rethrowForeignException()
{
    // A foreign exception is not counted as it is raised, but `throw;` counts every exception that it
    // raises again; the count wraps around and back where it is 0.
    --record().uncaught;
    throw;
}

} // namespace suvo::detail
