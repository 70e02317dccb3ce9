#pragma once

#include <alloca.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace support {

/// The stack that a capped process maps below the frame that caps it: far deeper than the calls of the client
/// go, and far less than the main thread's stack may grow to.
constexpr std::size_t stackRoom = std::size_t{1} << 20;

/// The bytes of address space that the process holds.
inline long long addressSpace()
{
    long long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

/// Maps `bytes` of stack below the caller's frame. The stack grows as a call first reaches a page, and that
/// takes address space, which a cap may have left none of.
[[gnu::noinline]] inline void mapStack(std::size_t bytes)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    auto* const below = static_cast<volatile char*>(alloca(bytes));
    // Downwards, as calls would reach it.
    for (std::size_t end = bytes; end >= page; end -= page)
        below[end - 1] = 0;
    below[0] = 0;
}

/// Lets the address space of this process, a child's, grow only `room` beyond what it holds. What the
/// allocator holds free already, which the parent may have left, is taken first, so that the room is about
/// all there is; and what the process needs to go on is mapped before, so that only the code that it runs
/// next can fail for want of memory: the stack, `stackRoom` below the caller's frame. Returns what was taken,
/// chained through the blocks themselves, for giveBack.
inline void* capAddressSpace(long long room)
{
    mapStack(stackRoom);
    const long long held = addressSpace();
    const auto cap = [](long long bytes) {
        const rlimit limit{static_cast<rlim_t>(bytes), RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &limit);
    };
    cap(held);
    void* chain = nullptr;
    // Large blocks first, then ever smaller ones for what is left between them. Each link is stored through a
    // volatile pointer: the compiler may drop allocations that nothing reads, and with them the loop.
    for (const std::size_t size : {1 << 20, 1 << 16, 1 << 12, 1 << 8, 1 << 4})
        while (void* block = std::malloc(size)) {
            *static_cast<void* volatile*>(block) = chain;
            chain = block;
        }
    cap(held + room);
    return chain;
}

/// Frees what capAddressSpace took.
inline void giveBack(void* chain)
{
    while (chain) {
        void* next = *static_cast<void**>(chain);
        std::free(chain);
        chain = next;
    }
}

} // namespace support
