/*
 * Implements a box as two parallel arrays, one start and one size per axis, whose length is
 * m_dimension. The members are public, so code that changes m_dimension directly must release the
 * arrays before and allocate them afterwards.
 */
#include <suvo/Box.hpp>

#include <suvo/detail/pixelCount.hpp>

#include <algorithm>
#include <iostream>
#include <memory>

namespace suvo {

Box::Box(unsigned int dimension) : m_dimension(dimension)
{
    allocateBoxBuffers();
}

Box::Box(const Box& other)
{
    *this = other;
}

Box& Box::operator=(const Box& other)
{
    if (this == &other)
        return *this;
    if (m_dimension != other.m_dimension || !m_start) {
        // The new arrays are allocated before the old ones are given up, so a failed allocation
        // leaves this box unchanged. After the swaps `resized` frees the old arrays.
        Box resized(other.m_dimension);
        std::swap(m_start, resized.m_start);
        std::swap(m_size, resized.m_size);
        std::swap(m_dimension, resized.m_dimension);
    }
    std::copy_n(other.m_start, m_dimension, m_start);
    std::copy_n(other.m_size, m_dimension, m_size);
    return *this;
}

Box::~Box()
{
    desallocateBoxBuffers();
}

bool Box::operator==(const Box& other) const
{
    // The dimensions must be compared first, or the longer box would read past the shorter one's
    // arrays.
    return m_dimension == other.m_dimension && std::equal(m_start, m_start + m_dimension, other.m_start) &&
           std::equal(m_size, m_size + m_dimension, other.m_size);
}

unsigned int Box::volume() const
{
    return detail::pixelCount(*this, m_dimension);
}

void Box::allocateBoxBuffers()
{
    // Held by a smart pointer until the second allocation has succeeded.
    auto start = m_dimension ? std::make_unique<int[]>(m_dimension) : nullptr;
    m_size = m_dimension ? new unsigned int[m_dimension]() : nullptr;
    m_start = start.release();
}

void Box::desallocateBoxBuffers()
{
    delete[] m_start;
    delete[] m_size;
    m_start = nullptr;
    m_size = nullptr;
}

void Box::printSelf(std::ostream& os) const
{
    os << "Box : adress = " << this << std::endl;
    os << "Dimension: " << m_dimension << std::endl;
    for (unsigned int axis = 0; axis < m_dimension; ++axis)
        os << "Start: " << m_start[axis] << std::endl;
    for (unsigned int axis = 0; axis < m_dimension; ++axis)
        os << "Size: " << m_size[axis] << std::endl;
}

void Box::print() const
{
    printSelf(std::cout);
}

} // namespace suvo
