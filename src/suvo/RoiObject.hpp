#pragma once

#include <suvo/Box.hpp>

#include <iosfwd>

namespace suvo {

/// A region of interest. It travels as boost::shared_ptr<const RoiObject>, empty when there is none.
class RoiObject {
public:
    virtual ~RoiObject() = default;

    virtual const Box& getBoundingBox() const = 0;
    virtual void updateROI(const Box&) {}
    virtual void printSelf(std::ostream& os) const = 0;
};

} // namespace suvo
