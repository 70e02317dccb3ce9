#pragma once

#include <cstddef>

namespace suvo::detail {

/// A segment of stack for one call, whose lowest page is kept out of reach, so that running over it faults
/// instead of writing into the heap. Each thread keeps the last one it gave back for its next call. Taking
/// it and giving it back are single steps, so that a signal handler that moves a call of its own meanwhile
/// gets a segment of its own. Valgrind knows each segment as a stack while it is in use, and the thread
/// sanitizer as a fiber.
class Segment {
public:
    /// Throws std::bad_alloc when there is no memory for it.
    Segment();
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;
    ~Segment();

    char* bottom() const;
    std::size_t size() const;
    /// The thread sanitizer's fiber that runs on it, made and destroyed with its mapping; null without the
    /// sanitizer.
    void* fiber() const;

    /// How many segments the process has mapped and not unmapped yet, those kept for the next call included.
    static std::size_t mapped() noexcept;

private:
    void* m_base;
    unsigned m_valgrindStack = 0;
};

} // namespace suvo::detail
