#include <suvo/OperatorWatch.hpp>

#include <suvo/ProcessObject.hpp>

namespace suvo {

OperatorWatch::OperatorWatch(const ProcessObject*& pointer) : m_pointer(pointer)
{
    follow();
}

// The cast is safe: null is all that is ever stored through the reference.
OperatorWatch::OperatorWatch(ProcessObject*& pointer)
    : OperatorWatch(*const_cast<const ProcessObject**>(&pointer))
{
}

void OperatorWatch::follow()
{
    unlink();
    if (m_pointer)
        m_pointer->m_watches.push_back(*this);
}

void OperatorWatch::forget(const ProcessObject& target)
{
    for (OperatorWatch& watch : target.m_watches)
        if (watch.m_pointer == &target)
            watch.m_pointer = nullptr;
    target.m_watches.clear();
}

} // namespace suvo
