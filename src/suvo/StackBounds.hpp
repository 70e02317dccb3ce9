#pragma once

#include <cstddef>
#include <cstdint>

namespace suvo {

/// Names the stack that this thread runs on, for the library's walks, while the object lives: one that the
/// caller made itself, as a coroutine's. The library knows the thread's own stack and the segments that it
/// makes. On a stack that lies outside them it moves a walk onto a segment at its first level; on one that
/// lies inside the thread's own stack (an array there), it counts on the room of the thread's stack, as a
/// plain recursion would, unless this names it. Made on the stack that it names; those of a thread are
/// destroyed in the reverse order of their making.
class StackBounds {
public:
    StackBounds(const void* lowest, std::size_t size) noexcept;
    StackBounds(const StackBounds&) = delete;
    StackBounds& operator=(const StackBounds&) = delete;
    ~StackBounds();

private:
    std::uintptr_t m_low;
    std::uintptr_t m_high;
    bool m_lookedUp;
};

} // namespace suvo
