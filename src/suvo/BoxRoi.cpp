/*
 * Prints a label with the box directly behind it, unbroken.
 */
#include <suvo/BoxRoi.hpp>

#include <ostream>

namespace suvo {

void BoxRoi::printSelf(std::ostream& os) const
{
    os << "Region of interest de type 'box'";
    m_box.printSelf(os);
}

} // namespace suvo
