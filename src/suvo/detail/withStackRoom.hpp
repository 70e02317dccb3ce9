#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>

namespace suvo::detail {

/// Whether the stack of this thread, below the caller, still holds the reserve.
bool hasStackRoom() noexcept;

/// Runs `run(call)` on a new segment of stack and comes back when it returns, as a plain call would. What
/// it throws is thrown here: a C++ exception, another language's, or the unwinding of a thread's
/// cancellation or of pthread_exit(), which goes on through this thread's stack, also while the thread
/// handles an exception; std::uncaught_exceptions() counts as it would. The signal mask and the
/// floating-point environment are as the call left them. A signal handler may walk meanwhile: it moves onto
/// a segment of its own. Throws std::bad_alloc when there is no memory for the segment.
void runOnNewSegment(void (*run)(void*), void* call);

/// How many segments the process has mapped and not unmapped yet, those kept for the next call included.
std::size_t segmentsMapped() noexcept;
/// How many calls this thread has moved onto a new segment.
std::size_t movesOnThisThread() noexcept;

/// The stack that a call must find left to run where it is. Between two calls through withStackRoom(), the
/// library and what it calls back (generateData(), an override, an observer) may use this much.
std::size_t stackReserve() noexcept;
/// For this thread only. Returns the former reserve. One larger than a segment moves every call.
std::size_t setStackReserve(std::size_t bytes) noexcept;

/// Makes `call` as a plain call, with its result or its exception: here while the stack has room, and
/// otherwise on a new segment of stack. Each level of a recursion of the library goes through it, or through
/// loopWithStackRoom(), so that the recursion goes as deep as memory allows, on a thread of any stack size.
template <class Call>
auto withStackRoom(Call&& call) -> decltype(call())
{
    if (hasStackRoom())
        return call();
    using Result = decltype(call());
    if constexpr (std::is_void_v<Result>) {
        runOnNewSegment([](void* made) { (*static_cast<std::remove_reference_t<Call>*>(made))(); }, &call);
    } else {
        std::optional<Result> result;
        auto keep = [&] { result.emplace(call()); };
        runOnNewSegment([](void* made) { (*static_cast<decltype(keep)*>(made))(); }, &keep);
        return std::move(*result);
    }
}

/// Runs `step()` while `more()` holds, as a plain loop would. A step that finds the stack short goes on on
/// a new segment with the rest of the loop, so that a level moves once, not once for each of its siblings.
template <class More, class Step>
void loopWithStackRoom(More&& more, Step&& step)
{
    while (more()) {
        if (!hasStackRoom()) {
            auto rest = [&] {
                do
                    step();
                while (more());
            };
            runOnNewSegment([](void* made) { (*static_cast<decltype(rest)*>(made))(); }, &rest);
            return;
        }
        step();
    }
}

/// Whether `holds` is true of one of the items, asked in order until it is, through loopWithStackRoom().
template <class Items, class Predicate>
bool anyWithStackRoom(const Items& items, Predicate holds)
{
    auto position = std::begin(items);
    bool found = false;
    loopWithStackRoom([&] { return !found && position != std::end(items); },
                      [&] { found = holds(*position++); });
    return found;
}

} // namespace suvo::detail
