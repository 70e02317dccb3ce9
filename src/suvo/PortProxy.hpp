#pragma once

#include <suvo/Port.hpp>

namespace suvo {

/// A port that hands on the data of the port it is connected to: an input, or an output of a pipeline.
class PortProxy : public Port {
public:
    PortProxy(const std::string& type, ProcessObject* parent) : Port(type, parent) {}
    ~PortProxy() override;

    void print() const override;
    boost::shared_ptr<DataObject> getData() const override;

    /// Replaces the connection; null only disconnects. A port of another type, or one that would close a
    /// ring of proxies, is refused with a message on standard output and changes nothing.
    virtual void connectTo(const Port* port);
    /// Also when there is no connection, invalidates the owner or, for a proxy of a pipeline, the owners of
    /// the proxies connected to this one.
    virtual void disconnect();

    virtual bool isConnectedTo(const Port* port) const { return m_connection == port; }
    virtual const Port* getConnection() const { return m_connection; }
    virtual Port* getConnection() { return const_cast<Port*>(m_connection); }
    /// Null when `port` is null or no proxy.
    static const Port* getConnection(const Port* port);

private:
    bool isUpstreamOf(const Port* port) const;
    void invalidateConsumers();
    void detach();
    /// Whether the port is a PortProxy and nothing else, whose getData() hands on that of its connection.
    static bool isPlain(const Port& port);
    /// What getData() of a proxy connected to `port` comes down to.
    static const Port* endBehind(const Port& port);
    /// Gives this proxy `end`, and the plain proxies downstream of it their end.
    void spreadEnd(const Port* end);

    const Port* m_connection = nullptr;
    // The first port up the chain of connections that is not a plain proxy, so that getData() need not call
    // each plain one in turn: an output port, or a proxy whose class may override getData(). Null when the
    // chain ends at a plain proxy that is not connected.
    const Port* m_end = nullptr;
};

} // namespace suvo
