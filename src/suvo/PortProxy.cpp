#include <suvo/PortProxy.hpp>

#include <suvo/ProcessObject.hpp>
#include <suvo/detail/forEachMember.hpp>

#include <iostream>

namespace suvo {

PortProxy::~PortProxy()
{
    detach();
    // Not left to ~Port: the observers that are told may still call getData().
    disconnectAttachments();
}

void PortProxy::print() const
{
    Port::print();
    std::cout << "\n  ConnectedTo = " << m_connection << std::endl;
}

boost::shared_ptr<DataObject> PortProxy::getData() const
{
    return m_connection ? m_connection->getData() : nullptr;
}

void PortProxy::connectTo(const Port* port)
{
    if (!port) {
        disconnect();
    } else if (port->getRelatedDataType() != m_relatedDataType) {
        std::cout << "PortProxy::connectTo Connection impossible because data object types differ"
                  << std::endl;
    } else if (feeds(port)) {
        std::cout << "PortProxy::connectTo Connection impossible because it would close a ring of proxies"
                  << std::endl;
    } else {
        disconnect();
        port->registerAttachement(this);
        m_connection = port;
    }
}

void PortProxy::disconnect()
{
    invalidateConsumers();
    detach();
}

const Port* PortProxy::getConnection(const Port* port)
{
    const auto* proxy = dynamic_cast<const PortProxy*>(port);
    return proxy ? proxy->getConnection() : nullptr;
}

bool PortProxy::feeds(const Port* port) const
{
    while (port && port != this)
        port = getConnection(port);
    return port == this;
}

void PortProxy::invalidateConsumers()
{
    if (!m_parent)
        return;
    if (!m_parent->isComposite()) {
        m_parent->setToInvalidated();
        return;
    }
    detail::forEachMember(m_attachments, [this](PortProxy& reader) {
        ProcessObject* owner = reader.getParent();
        if (!owner)
            return;
        owner->setToInvalidated();
        // That enters an enclosing pipeline at its inputs, from where no path need lead to this output.
        if (owner != m_parent && owner->isPipelineOutput(reader))
            owner->invalidatePipelineOutputs();
    });
}

void PortProxy::detach()
{
    if (m_connection)
        m_connection->unRegisterAttachement(this);
    m_connection = nullptr;
}

} // namespace suvo
