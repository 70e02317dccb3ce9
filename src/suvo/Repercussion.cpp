/*
 * Stores the switch; passing back what setEnable() returned restores it.
 */
#include <suvo/Repercussion.hpp>

#include <utility>

namespace suvo {

bool Repercussion::m_isEnable = true;

bool Repercussion::setEnable(bool enable)
{
    return std::exchange(m_isEnable, enable);
}

} // namespace suvo
