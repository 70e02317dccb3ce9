#include <suvo/Parameter.hpp>

#include <iostream>

namespace suvo {

const std::string Parameter::NoValueForIDName = "NO_VALUE_FOR_SPECIFIED_IDNAME";

void Parameter::print() const
{
    std::cout << "addr =" << this << "  ID_NAME = " << m_idName << "  LITERAL_VALUE = " << m_value;
}

} // namespace suvo
