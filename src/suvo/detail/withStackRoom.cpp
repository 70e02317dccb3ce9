#include <suvo/detail/withStackRoom.hpp>

#include <suvo/StackBounds.hpp>

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cfenv>
#include <cstdint>
#include <exception>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SUVO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUVO_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef SUVO_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace suvo::detail {
namespace {

constexpr std::size_t defaultReserve = 128 << 10;
// The address sanitizer gives each segment a stack of its own for the frames that it keeps on the heap,
// which slows down once it holds more than some ten thousand of them.
#ifdef SUVO_ADDRESS_SANITIZER
constexpr std::size_t segmentSize = 512 << 10;
#else
constexpr std::size_t segmentSize = 1 << 20;
#endif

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

std::size_t pageSize()
{
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::atomic<std::size_t> g_mapped{0};

void unmap(void* base) noexcept
{
    --g_mapped;
#ifdef SUVO_ADDRESS_SANITIZER
    // Frames of a thread that ended on it never returned; the next mapping here must not find them.
    ASAN_UNPOISON_MEMORY_REGION(base, segmentSize);
#endif
    munmap(base, segmentSize);
}

/// A segment kept from the last call, since the next one is likely to need one too. Trivial, so that it
/// is there for the thread's objects that are destroyed after the keeper below, and for statics at exit.
struct Spare {
    void* base = nullptr;
    bool closed = false;
};

thread_local Spare t_spare;

/// Unmaps the spare as the thread ends. The walks that the thread's objects start after that unmap their
/// segments as they leave them.
struct SpareKeeper {
    SpareKeeper() = default;
    SpareKeeper(const SpareKeeper&) = delete;
    SpareKeeper& operator=(const SpareKeeper&) = delete;
    ~SpareKeeper()
    {
        if (t_spare.base)
            unmap(t_spare.base);
        t_spare = {nullptr, true};
    }
    bool armed = false;
};

thread_local SpareKeeper t_spareKeeper;

/// A segment whose lowest page is kept out of reach, so that running over it faults instead of
/// writing into the heap.
class Segment {
public:
    Segment() : m_base(std::exchange(t_spare.base, nullptr))
    {
        if (!m_base) {
            m_base = mmap(nullptr, segmentSize, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
            if (m_base == MAP_FAILED)
                throw std::bad_alloc();
            ++g_mapped;
            if (mprotect(m_base, pageSize(), PROT_NONE) != 0) {
                unmap(m_base);
                throw std::bad_alloc();
            }
        }
#ifdef SUVO_ADDRESS_SANITIZER
        // The frames that last ran on it never returned.
        ASAN_UNPOISON_MEMORY_REGION(bottom(), segmentSize - pageSize());
#endif
    }
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;
    ~Segment()
    {
        if (t_spare.base || t_spare.closed) {
            unmap(m_base);
            return;
        }
        // Its first use registers it to be destroyed with the thread.
        t_spareKeeper.armed = true;
        t_spare.base = m_base;
    }

    char* bottom() const
    {
        return static_cast<char*>(m_base) + pageSize();
    }
    std::size_t size() const
    {
        return segmentSize - pageSize();
    }

private:
    void* m_base;
};

/// What the two sides of a switch share.
struct Switch {
    void (*run)(void*) = nullptr;
    void* call = nullptr;
    ucontext_t caller{};
    ucontext_t callee{};
    std::exception_ptr failure;
    // An exception that is no C++ one: the unwinding of a cancelled thread or of pthread_exit(). It is
    // still being handled on the segment, and the caller throws it on.
    bool foreign = false;
    std::fenv_t environment{};
    const void* callerBottom = nullptr;
    std::size_t callerSize = 0;
};

// makecontext() passes only ints.
thread_local Switch* t_switch = nullptr;

/// Goes back to the caller, as a plain return would leave the thread: swapcontext() restores the signal
/// mask and the floating-point environment that the caller had when it switched.
void returnToCaller(Switch& made) noexcept
{
    pthread_sigmask(SIG_BLOCK, nullptr, &made.caller.uc_sigmask);
    std::fegetenv(&made.environment);
#ifdef SUVO_ADDRESS_SANITIZER
    // The segment's context is done with, and so is its fake stack.
    __sanitizer_start_switch_fiber(nullptr, made.callerBottom, made.callerSize);
#endif
    swapcontext(&made.callee, &made.caller);
}

void startOnSegment()
{
    Switch& made = *t_switch;
#ifdef SUVO_ADDRESS_SANITIZER
    __sanitizer_finish_switch_fiber(nullptr, &made.callerBottom, &made.callerSize);
#endif
    try {
        made.run(made.call);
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
    makecontext(&made.callee, startOnSegment, 0);

    // The segment's handler would take a cancellation for a second exception, which ends the process while
    // the thread handles one: the cancellation then waits until the call is back.
    const bool handling = std::current_exception() != nullptr;
    int cancellation = PTHREAD_CANCEL_ENABLE;
    if (handling)
        pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &cancellation);

    const ThreadStack outer = stack;
    stack.low = reinterpret_cast<std::uintptr_t>(segment.bottom());
    stack.high = stack.low + segment.size();
    t_switch = &made;
#ifdef SUVO_ADDRESS_SANITIZER
    void* fakeStack = nullptr;
    __sanitizer_start_switch_fiber(&fakeStack, segment.bottom(), segment.size());
#endif
    swapcontext(&made.caller, &made.callee);
#ifdef SUVO_ADDRESS_SANITIZER
    __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
    stack.low = outer.low;
    stack.high = outer.high;
    if (handling)
        pthread_setcancelstate(cancellation, nullptr);
    std::fesetenv(&made.environment);
    if (made.foreign)
        throw;
    if (made.failure)
        std::rethrow_exception(made.failure);
}

std::size_t segmentsMapped() noexcept
{
    return g_mapped;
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
