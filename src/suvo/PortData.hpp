#pragma once

#include <suvo/Port.hpp>

namespace suvo {

/// An output port, which holds the data object that its operator produces.
class PortData : public Port {
public:
    /// Holds no data object when DataObjectFactory does not know the type.
    PortData(const std::string& type, ProcessObject* parent);
    ~PortData() override;

    /// Without a data object, prints the port's own line alone.
    void print() const override;
    boost::shared_ptr<DataObject> getData() const override { return m_data; }

    /// Replaces the data object, whose generator is left as it is. Data of another type name ENDS THE
    /// PROCESS with exit status 1; an empty pointer throws std::invalid_argument.
    void setData(boost::shared_ptr<DataObject> data);

private:
    boost::shared_ptr<DataObject> m_data;
};

} // namespace suvo
