#include <suvo/Port.hpp>

#include <suvo/PortProxy.hpp>

#include <iostream>

namespace suvo {

Port::~Port()
{
    disconnectAttachments();
}

void Port::disconnectAttachments() const
{
    while (!m_attachments.empty())
        (*m_attachments.rbegin())->disconnect();
}

void Port::print() const
{
    std::cout << "Port : this= " << this << std::endl;
    std::cout << "Port : objecttype= " << m_relatedDataType << std::endl;
}

} // namespace suvo
