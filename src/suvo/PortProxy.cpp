#include <suvo/PortProxy.hpp>

#include <suvo/ProcessObject.hpp>
#include <suvo/detail/forEachMember.hpp>
#include <suvo/detail/withStackRoom.hpp>

#include <iostream>
#include <typeinfo>
#include <vector>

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
    if (!m_end)
        return nullptr;
    // An end that is a proxy overrides getData(), and its override may call this one again. An output port
    // only hands over its data, which needs no room.
    if (!detail::hasStackRoom() && dynamic_cast<const PortProxy*>(m_end))
        return detail::withStackRoom([this] { return m_end->getData(); });
    return m_end->getData();
}

void PortProxy::connectTo(const Port* port)
{
    if (!port) {
        disconnect();
    } else if (port->getRelatedDataType() != m_relatedDataType) {
        std::cout << "PortProxy::connectTo Connection impossible because data object types differ"
                  << std::endl;
    } else if (isUpstreamOf(port)) {
        std::cout << "PortProxy::connectTo Connection impossible because it would close a ring of proxies"
                  << std::endl;
    } else {
        disconnect();
        port->registerAttachement(this);
        m_connection = port;
        spreadEnd(endBehind(*port));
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

// Looks downstream, where a proxy that is about to be connected has few readers if any, rather than up a
// chain that may run through every level of a nesting.
bool PortProxy::isUpstreamOf(const Port* port) const
{
    std::vector<const PortProxy*> pending{this};
    while (!pending.empty()) {
        const PortProxy* const proxy = pending.back();
        pending.pop_back();
        if (proxy == port)
            return true;
        pending.insert(pending.end(), proxy->m_attachments.begin(), proxy->m_attachments.end());
    }
    return false;
}

bool PortProxy::isPlain(const Port& port)
{
    return typeid(port) == typeid(PortProxy);
}

const Port* PortProxy::endBehind(const Port& port)
{
    return isPlain(port) ? static_cast<const PortProxy&>(port).m_end : &port;
}

void PortProxy::spreadEnd(const Port* end)
{
    m_end = end;
    // The proxies downstream form a tree, since each has one connection. Those behind a proxy that is not
    // plain keep it as their end.
    std::vector<PortProxy*> pending;
    if (isPlain(*this))
        pending.push_back(this);
    while (!pending.empty()) {
        const PortProxy* const proxy = pending.back();
        pending.pop_back();
        for (PortProxy* reader : proxy->m_attachments) {
            reader->m_end = proxy->m_end;
            if (isPlain(*reader))
                pending.push_back(reader);
        }
    }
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
    if (m_end)
        spreadEnd(nullptr);
}

} // namespace suvo
