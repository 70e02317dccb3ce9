#pragma once

#include <iosfwd>

namespace suvo {

/// An n-dimensional box. It owns both arrays, which hold `m_dimension` elements and are null without axes.
class Box {
public:
    Box() = default;
    /// Every start and size is 0.
    Box(unsigned int dimension);
    Box(const Box& other);
    /// Keeps the arrays when the dimensions are equal.
    Box& operator=(const Box& other);
    ~Box();

    bool operator==(const Box& other) const;

    /// The product of the sizes, 0 without axes. Throws std::overflow_error when it does not fit.
    unsigned int volume() const;

    /// Allocates zeroed arrays for `m_dimension` axes. Release the former ones first.
    void allocateBoxBuffers();
    void desallocateBoxBuffers();

    void printSelf(std::ostream& os) const;
    void print() const;

    int* m_start = nullptr;
    unsigned int* m_size = nullptr;
    unsigned int m_dimension = 0;
};

} // namespace suvo
