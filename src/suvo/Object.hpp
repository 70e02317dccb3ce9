#pragma once

namespace suvo {

/// Root of the data objects and the operators. Both have an identity in a graph and cannot be copied.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    virtual void update() = 0;
};

} // namespace suvo
