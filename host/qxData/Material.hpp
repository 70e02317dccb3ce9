#pragma once

#include <qxData/Color.hpp>

namespace data {

class Material : public Object {
public:
    const Color& ambient() const { return m_ambient; }
    Color& ambient() { return m_ambient; }

private:
    Color m_ambient;
};

} // namespace data
