#pragma once

#include <suvo/RoiObject.hpp>

namespace suvo {

/// A region of interest that is a box.
class BoxRoi : public RoiObject {
public:
    const Box& getBox() const { return m_box; }
    void setBox(const Box& box) { m_box = box; }

    const Box& getBoundingBox() const override { return m_box; }
    void printSelf(std::ostream& os) const override;

private:
    Box m_box;
};

} // namespace suvo
