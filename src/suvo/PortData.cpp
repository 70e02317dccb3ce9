#include <suvo/PortData.hpp>

#include <suvo/DataObjectFactory.hpp>

#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace suvo {

PortData::PortData(const std::string& type, ProcessObject* parent)
    : Port(type, parent), m_data(DataObjectFactory::createInstance(type))
{
}

PortData::~PortData()
{
    // Not left to ~Port: the observers that are told may still call getData().
    disconnectAttachments();
}

void PortData::print() const
{
    std::cout << "PortData : " << this << std::endl;
    if (m_data)
        m_data->print();
}

void PortData::setData(boost::shared_ptr<DataObject> data)
{
    if (!data)
        throw std::invalid_argument("suvo::PortData::setData : no data object given");
    if (data->m_dataObjectName != m_relatedDataType) {
        std::cout << "PortData::setData incoherent connexion" << std::endl;
        std::exit(1);
    }
    // The former data may live on. If its generator was written directly, it is not watched yet.
    if (m_data && m_data->m_generator == m_parent)
        m_data->setGenerator(m_parent);
    m_data = std::move(data);
}

} // namespace suvo
