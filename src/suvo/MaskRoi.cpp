#include <suvo/MaskRoi.hpp>

#include <suvo/detail/withStackRoom.hpp>

#include <ostream>
#include <stdexcept>

namespace suvo {

MaskRoi::~MaskRoi()
{
    detail::withStackRoom([this] { m_mask.reset(); });
}

void MaskRoi::setMaskImage(boost::shared_ptr<DataObject> mask)
{
    m_mask = boost::dynamic_pointer_cast<ImageObject>(mask);
}

const Box& MaskRoi::getBoundingBox() const
{
    if (!m_mask)
        throw std::logic_error("suvo::MaskRoi : the region has no mask image");
    return m_mask->getBufferedRegion();
}

void MaskRoi::printSelf(std::ostream& os) const
{
    const Box& box = getBoundingBox();
    os << "Region of interest de type 'image mask'";
    box.printSelf(os);
    m_mask->print();
}

} // namespace suvo
