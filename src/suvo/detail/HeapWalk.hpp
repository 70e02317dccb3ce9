#pragma once

#include <utility>
#include <vector>

namespace suvo {
class ProcessObject;
} // namespace suvo

namespace suvo::detail {

/// A walk over operators whose way is kept on the heap, one frame per operator. `Walk` derives from it
/// and gives `void step()`, which works on m_frames.back(), and `static void abandon(const Frame&)`, which
/// undoes what a frame left behind when the walk ends with an exception.
template <class Walk, class Frame>
class HeapWalk {
public:
    /// Whether `op` is the one that the walk on this thread is reaching: `frame` is then its next step.
    static bool joins(const ProcessObject& op, const Frame& frame)
    {
        HeapWalk* const walk = t_current;
        if (!walk || walk->m_reached != &op)
            return false;
        walk->m_reached = nullptr;
        walk->m_frames.push_back(frame);
        return true;
    }

    static void run(const Frame& root)
    {
        Walk walk;
        walk.m_frames.push_back(root);
        HeapWalk* const outer = std::exchange(t_current, &walk);
        try {
            while (!walk.m_frames.empty())
                walk.step();
        } catch (...) {
            t_current = outer;
            for (const Frame& frame : walk.m_frames)
                Walk::abandon(frame);
            throw;
        }
        t_current = outer;
    }

protected:
    /// Makes `call`, through which `op` is expected to join the walk.
    template <class Call>
    void reach(const ProcessObject* op, Call call)
    {
        m_reached = op;
        try {
            call();
        } catch (...) {
            m_reached = nullptr;
            throw;
        }
        m_reached = nullptr;
    }

    std::vector<Frame> m_frames;

private:
    static thread_local HeapWalk* t_current;

    const ProcessObject* m_reached = nullptr;
};

template <class Walk, class Frame>
thread_local HeapWalk<Walk, Frame>* HeapWalk<Walk, Frame>::t_current = nullptr;

} // namespace suvo::detail
