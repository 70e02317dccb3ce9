#include <qxData/Image.hpp>

namespace data {

Image::~Image()
{
    setBuffer(nullptr);
}

void Image::setBuffer(void* buffer)
{
    if (m_managesBuff && buffer != m_buffer)
        delete[] static_cast<char*>(m_buffer);
    m_buffer = buffer;
}

} // namespace data
