#include <suvo/detail/withStackRoom.hpp>

#include <suvo/StackBounds.hpp>
#include <suvo/detail/Segment.hpp>
#include <suvo/detail/caughtExceptions.hpp>
#include <suvo/detail/sanitizers.hpp>

#include <pthread.h>
#include <signal.h>
#include <ucontext.h>

#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>

#ifdef SUVO_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif
#ifdef SUVO_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace suvo::detail {
namespace {

constexpr std::size_t defaultReserve = 128 << 10;

/// The stack that this thread runs on: its own, or the segment of a call that ran out of it.
struct ThreadStack {
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
    std::size_t reserve = defaultReserve;
    bool lookedUp = false;
    std::size_t moves = 0;
};

// Trivial, so that reading it costs no more than a variable of the thread.
thread_local ThreadStack t_stack;

void lookUpThreadStack(ThreadStack& stack) noexcept
{
    stack.lookedUp = true;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return;
    void* address = nullptr;
    std::size_t size = 0;
    std::size_t guard = 0;
    if (pthread_attr_getstack(&attributes, &address, &size) == 0 &&
        pthread_attr_getguardsize(&attributes, &guard) == 0) {
        stack.low = reinterpret_cast<std::uintptr_t>(address) + guard;
        stack.high = reinterpret_cast<std::uintptr_t>(address) + size;
    }
    pthread_attr_destroy(&attributes);
}

/// What the two sides of a switch share. It lives in the caller's frame and reaches the segment through
/// makecontext(), so that a signal handler that moves a call of its own during the switch has a Switch of
/// its own.
struct Switch {
    void (*run)(void*) = nullptr;
    void* call = nullptr;
    ucontext_t caller{};
    ucontext_t callee{};
    std::exception_ptr failure;
    // An exception that is no C++ one: the unwinding of a cancelled thread or of pthread_exit(), or another
    // language's exception. It is still being handled on the segment, and the caller throws it on.
    bool foreign = false;
    // The exceptions that the thread was handling when the foreign one left the call.
    void* caught = nullptr;
    std::fenv_t environment{};
#ifdef SUVO_ADDRESS_SANITIZER
    // The sanitizer's view of both sides. Signals are blocked while it changes, since a handler that moved
    // meanwhile would switch in the middle of a switch.
    sigset_t callerMask{};
    sigset_t leftMask{};
    const void* callerBottom = nullptr;
    std::size_t callerSize = 0;
    void* callerFakeStack = nullptr;
    const void* bottom = nullptr;
    std::size_t size = 0;
    Switch* outer = nullptr;
#endif
#ifdef SUVO_THREAD_SANITIZER
    void* callerFiber = nullptr;
#endif
};

#ifdef SUVO_ADDRESS_SANITIZER
/// The switches that this thread is in, the innermost first.
thread_local Switch* t_innermost = nullptr;

/// At exit() from a segment, the leak check that follows would scan only the segment's frames: the stacks
/// that the thread left for it, its own first, are scanned too.
void showLeftStacksToLeakCheck()
{
    Switch* made = t_innermost;
    if (!made)
        return;
    for (; made->outer; made = made->outer) {
        __lsan_register_root_region(made->bottom, made->size);
        __lsan_register_root_region(made->callerBottom, made->callerSize);
    }
    __lsan_register_root_region(made->bottom, made->size);
    // The thread's own stack, with the frames that the sanitizer keeps aside for it, as the current one.
    void* segmentFakeStack = nullptr;
    __sanitizer_start_switch_fiber(&segmentFakeStack, made->callerBottom, made->callerSize);
    __sanitizer_finish_switch_fiber(made->callerFakeStack, nullptr, nullptr);
}

/// Has the sanitizer make the segment's fake stack, which it makes at the first frame that needs one, while
/// signals are blocked: a handler that moved meanwhile would find it half made.
[[gnu::noinline]] void makeFakeStack()
{
    char frame[16];
    asm volatile("" : : "r"(frame) : "memory");
}

sigset_t allSignals()
{
    sigset_t all;
    sigfillset(&all);
    return all;
}
#endif

// The segment's fiber is used again by the next call: the thread sanitizer's account of its calls must not
// keep the first frames, which are never returned from.
#ifdef SUVO_THREAD_SANITIZER
#define SUVO_FIRST_FRAME __attribute__((no_sanitize("thread")))
#else
#define SUVO_FIRST_FRAME
#endif

/// Goes back to the caller, as a plain return would leave the thread: swapcontext() restores the signal
/// mask and the floating-point environment that the caller had when it switched.
SUVO_FIRST_FRAME void returnToCaller(Switch& made) noexcept
{
    std::fegetenv(&made.environment);
#ifdef SUVO_ADDRESS_SANITIZER
    const sigset_t all = allSignals();
    pthread_sigmask(SIG_BLOCK, &all, &made.leftMask);
    made.caller.uc_sigmask = all;
    // The segment's context is done with, and so is its fake stack.
    __sanitizer_start_switch_fiber(nullptr, made.callerBottom, made.callerSize);
#else
    pthread_sigmask(SIG_BLOCK, nullptr, &made.caller.uc_sigmask);
#endif
#ifdef SUVO_THREAD_SANITIZER
    __tsan_switch_to_fiber(made.callerFiber, 0);
#endif
    swapcontext(&made.callee, &made.caller);
}

/// Rethrows on the caller's stack a foreign exception that left the call, with the exceptions that the
/// thread was handling given back as the unwinding leaves here, after `throw;` took the foreign one off.
[[noreturn]] void throwOn(Switch& made)
{
    struct PutBack {
        void* caught;
        ~PutBack() { putBackCaughtExceptions(caught); }
    } const putBack{made.caught};
    rethrowForeignException();
}

SUVO_FIRST_FRAME void startOnSegment(unsigned high, unsigned low)
{
    Switch& made = *reinterpret_cast<Switch*>(std::uintptr_t{high} << 32 | low);
#ifdef SUVO_ADDRESS_SANITIZER
    __sanitizer_finish_switch_fiber(nullptr, &made.callerBottom, &made.callerSize);
    made.outer = std::exchange(t_innermost, &made);
    makeFakeStack();
    pthread_sigmask(SIG_SETMASK, &made.callerMask, nullptr);
#endif
    try {
        // A C++ exception counts as uncaught while it unwinds, a foreign one does not.
        struct Leaving {
            Switch& made;
            const int uncaught = std::uncaught_exceptions();
            bool returned = false;
            ~Leaving()
            {
                if (!returned && std::uncaught_exceptions() == uncaught)
                    made.caught = takeCaughtExceptions();
            }
        } leaving{made};
        made.run(made.call);
        leaving.returned = true;
    } catch (...) {
        made.failure = std::current_exception();
        if (!made.failure) {
            // Ending this handler would end the unwinding, which the runtime refuses to let happen: the
            // caller rethrows it from its own stack, and this segment is never come back to.
            made.foreign = true;
            returnToCaller(made);
        }
    }
    returnToCaller(made);
}

} // namespace

bool hasStackRoom() noexcept
{
    // The frame, not a local variable, which the address sanitizer may keep on the heap.
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    ThreadStack& stack = t_stack;
    if (here < stack.high && here >= stack.low && here - stack.low > stack.reserve)
        return true;
    if (stack.lookedUp)
        return false; // On a stack this thread did not start on, whose size nothing tells, or short of room.
    lookUpThreadStack(stack);
    return here < stack.high && here >= stack.low && here - stack.low > stack.reserve;
}

void runOnNewSegment(void (*run)(void*), void* call)
{
    ThreadStack& stack = t_stack;
    const Segment segment;
    ++stack.moves;
    Switch made;
    made.run = run;
    made.call = call;
    if (getcontext(&made.callee) != 0)
        throw std::bad_alloc();
    made.callee.uc_stack.ss_sp = segment.bottom();
    made.callee.uc_stack.ss_size = segment.size();
    made.callee.uc_link = nullptr;
    // makecontext() passes ints.
    const auto address = reinterpret_cast<std::uintptr_t>(&made);
    makecontext(&made.callee, reinterpret_cast<void (*)()>(startOnSegment), 2,
                static_cast<unsigned>(address >> 32), static_cast<unsigned>(address));

#ifdef SUVO_ADDRESS_SANITIZER
    static const bool leakCheckSeesLeftStacks = std::atexit(showLeftStacksToLeakCheck) == 0;
    (void)leakCheckSeesLeftStacks;
    const sigset_t all = allSignals();
    pthread_sigmask(SIG_BLOCK, &all, &made.callerMask);
    made.callee.uc_sigmask = all;
    made.bottom = segment.bottom();
    made.size = segment.size();
#endif
    // A handler that walks before the switch or after the return, on this stack, takes it for a stack
    // that nothing tells the size of, and moves: as a plain call, only later.
    const ThreadStack outer = stack;
    stack.low = reinterpret_cast<std::uintptr_t>(segment.bottom());
    stack.high = stack.low + segment.size();
#ifdef SUVO_ADDRESS_SANITIZER
    __sanitizer_start_switch_fiber(&made.callerFakeStack, segment.bottom(), segment.size());
#endif
#ifdef SUVO_THREAD_SANITIZER
    made.callerFiber = __tsan_get_current_fiber();
    __tsan_switch_to_fiber(segment.fiber(), 0);
#endif
    swapcontext(&made.caller, &made.callee);
#ifdef SUVO_ADDRESS_SANITIZER
    __sanitizer_finish_switch_fiber(made.callerFakeStack, nullptr, nullptr);
    t_innermost = made.outer;
    pthread_sigmask(SIG_SETMASK, &made.leftMask, nullptr);
#endif
    stack.low = outer.low;
    stack.high = outer.high;
    std::fesetenv(&made.environment);
    if (made.foreign)
        throwOn(made);
    if (made.failure)
        std::rethrow_exception(made.failure);
}

std::size_t segmentsMapped() noexcept
{
    return Segment::mapped();
}

std::size_t movesOnThisThread() noexcept
{
    return t_stack.moves;
}

std::size_t stackReserve() noexcept
{
    return t_stack.reserve;
}

std::size_t setStackReserve(std::size_t bytes) noexcept
{
    return std::exchange(t_stack.reserve, bytes);
}

} // namespace suvo::detail

namespace suvo {

StackBounds::StackBounds(const void* lowest, std::size_t size) noexcept
    : m_low(detail::t_stack.low), m_high(detail::t_stack.high), m_lookedUp(detail::t_stack.lookedUp)
{
    detail::ThreadStack& stack = detail::t_stack;
    stack.low = reinterpret_cast<std::uintptr_t>(lowest);
    stack.high = stack.low + size;
    stack.lookedUp = true;
}

StackBounds::~StackBounds()
{
    detail::ThreadStack& stack = detail::t_stack;
    stack.low = m_low;
    stack.high = m_high;
    stack.lookedUp = m_lookedUp;
}

} // namespace suvo
