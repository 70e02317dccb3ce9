#include <suvo/detail/Segment.hpp>

#include <suvo/detail/sanitizers.hpp>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <new>

#ifdef SUVO_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif
#ifdef SUVO_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define SUVO_VALGRIND 1
#endif

namespace suvo::detail {
namespace {

// The address sanitizer gives each segment a stack of its own for the frames that it keeps on the heap,
// which slows down once it holds more than some ten thousand of them.
#ifdef SUVO_ADDRESS_SANITIZER
constexpr std::size_t segmentSize = 512 << 10;
#else
constexpr std::size_t segmentSize = 1 << 20;
#endif

std::size_t pageSize()
{
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::atomic<std::size_t> g_mapped{0};

// Under the thread sanitizer, the fiber of a segment is kept at its top, since making one for each call
// costs a thousand times the call.
#ifdef SUVO_THREAD_SANITIZER
constexpr std::size_t fiberRoom = 64;
void*& fiberOf(void* base)
{
    return *reinterpret_cast<void**>(static_cast<char*>(base) + segmentSize - sizeof(void*));
}
#else
constexpr std::size_t fiberRoom = 0;
#endif

void unmap(void* base) noexcept
{
    --g_mapped;
#ifdef SUVO_THREAD_SANITIZER
    __tsan_destroy_fiber(fiberOf(base));
#endif
#ifdef SUVO_ADDRESS_SANITIZER
    // Frames of a thread that ended on it never returned; the next mapping here must not find them.
    ASAN_UNPOISON_MEMORY_REGION(base, segmentSize);
#endif
    munmap(base, segmentSize);
}

/// The segment kept from the last call, since the next one is likely to need one too. Trivial, so that it
/// is there for the thread's objects that are destroyed after the keeper below, and for statics at exit.
/// A handler interrupts the thread between two instructions: each use of `base` is one exchange.
struct Spare {
    std::atomic<void*> base{nullptr};
    bool closed = false;
};
static_assert(std::atomic<void*>::is_always_lock_free);

thread_local Spare t_spare;

/// Unmaps the spare as the thread ends. The walks that the thread's objects start after that unmap their
/// segments as they leave them.
struct SpareKeeper {
    SpareKeeper() = default;
    SpareKeeper(const SpareKeeper&) = delete;
    SpareKeeper& operator=(const SpareKeeper&) = delete;
    ~SpareKeeper()
    {
        // Closed first: what a handler gives back after that is unmapped, and what it gave back before is
        // in the spare.
        t_spare.closed = true;
        if (void* const base = t_spare.base.exchange(nullptr))
            unmap(base);
    }
    bool armed = false;
};

thread_local SpareKeeper t_spareKeeper;

} // namespace

Segment::Segment() : m_base(t_spare.base.exchange(nullptr))
{
    if (!m_base) {
        m_base = mmap(nullptr, segmentSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                      -1, 0);
        if (m_base == MAP_FAILED)
            throw std::bad_alloc();
        ++g_mapped;
#ifdef SUVO_THREAD_SANITIZER
        fiberOf(m_base) = __tsan_create_fiber(0);
#endif
        if (mprotect(m_base, pageSize(), PROT_NONE) != 0) {
            unmap(m_base);
            throw std::bad_alloc();
        }
    }
#ifdef SUVO_ADDRESS_SANITIZER
    // The frames that last ran on it never returned.
    ASAN_UNPOISON_MEMORY_REGION(bottom(), size());
#endif
#ifdef SUVO_VALGRIND
    m_valgrindStack = VALGRIND_STACK_REGISTER(bottom(), bottom() + size());
#endif
}

Segment::~Segment()
{
#ifdef SUVO_VALGRIND
    VALGRIND_STACK_DEREGISTER(m_valgrindStack);
#endif
    if (t_spare.closed) {
        unmap(m_base);
        return;
    }
    // Its first use registers it to be destroyed with the thread.
    t_spareKeeper.armed = true;
    // A handler may have given one back since this one was taken: one of them is enough.
    if (void* const other = t_spare.base.exchange(m_base))
        unmap(other);
}

char* Segment::bottom() const
{
    return static_cast<char*>(m_base) + pageSize();
}

std::size_t Segment::size() const
{
    return segmentSize - pageSize() - fiberRoom;
}

void* Segment::fiber() const
{
#ifdef SUVO_THREAD_SANITIZER
    return fiberOf(m_base);
#else
    return nullptr;
#endif
}

std::size_t Segment::mapped() noexcept
{
    return g_mapped;
}

} // namespace suvo::detail
