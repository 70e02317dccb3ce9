/*
 * Stores a colour as four independent floats. Each channel is read by value on a const object and
 * written through a reference otherwise.
 */
#pragma once

#include <qxData/Object.hpp>

namespace data {

/// Channels from 0 to 1; opaque white by default.
class Color : public Object {
public:
    float red() const { return m_red; }
    // Written as `color.red() = 0.5f`. The value goes straight into the member, so the caller
    // keeps it within the range.
    float& red() { return m_red; }
    float green() const { return m_green; }
    float& green() { return m_green; }
    float blue() const { return m_blue; }
    float& blue() { return m_blue; }
    float alpha() const { return m_alpha; }
    float& alpha() { return m_alpha; }

private:
    float m_red = 1;
    float m_green = 1;
    float m_blue = 1;
    float m_alpha = 1;
};

} // namespace data
