#pragma once

#include <suvo/DataObject.hpp>
#include <suvo/OperatorWatch.hpp>

#include <set>
#include <string>

namespace suvo {

class PortProxy;
class ProcessObject;

/// A typed end of a connection, owned by its operator. Connections never own: a port knows the proxies
/// that are connected to it, and disconnects them when it is destroyed.
class Port {
public:
    Port() = default;
    Port(const std::string& type, ProcessObject* parent) : m_relatedDataType(type), m_parent(parent) {}
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;
    virtual ~Port();

    virtual void print() const;
    /// Empty when there is no data behind the port. Updates nothing.
    virtual boost::shared_ptr<DataObject> getData() const = 0;

    const std::string& getRelatedDataType() const { return m_relatedDataType; }
    const ProcessObject* getParent() const { return m_parent; }
    ProcessObject* getParent() { return m_parent; }

    /// The proxies connected to this port.
    const std::set<PortProxy*>& getAttachments() const { return m_attachments; }
    unsigned int getNumberOfUse() const { return static_cast<unsigned int>(m_attachments.size()); }
    void disconnectAttachments() const;

    /// For PortProxy, which keeps the set in step with its connection.
    void registerAttachement(PortProxy* proxy) const { m_attachments.insert(proxy); }
    void unRegisterAttachement(PortProxy* proxy) const { m_attachments.erase(proxy); }

protected:
    std::string m_relatedDataType = "Unspecified DataObject";
    ProcessObject* m_parent = nullptr;
    mutable std::set<PortProxy*> m_attachments;

private:
    OperatorWatch m_parentWatch{m_parent};
};

} // namespace suvo
