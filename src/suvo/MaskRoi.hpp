#pragma once

#include <suvo/ImageObject.hpp>
#include <suvo/RoiObject.hpp>

namespace suvo {

/// A region of interest given by a mask image.
class MaskRoi : public RoiObject {
public:
    MaskRoi() = default;
    MaskRoi(const MaskRoi&) = default;
    MaskRoi& operator=(const MaskRoi&) = default;
    /// The mask may have a region of its own that is a mask in turn, and so on down a chain of any length.
    ~MaskRoi() override;

    /// Anything but an ImageObject leaves the region without a mask.
    void setMaskImage(boost::shared_ptr<DataObject> mask);
    boost::shared_ptr<ImageObject> getMaskImage() const { return m_mask; }

    /// The mask's buffered region. Throws std::logic_error without a mask, as printSelf() does.
    const Box& getBoundingBox() const override;
    /// The mask image itself is printed on standard output.
    void printSelf(std::ostream& os) const override;

private:
    boost::shared_ptr<ImageObject> m_mask;
};

} // namespace suvo
