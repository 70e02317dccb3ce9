#pragma once

#include <boost/intrusive/list.hpp>

namespace suvo {

class ProcessObject;

/// Stands beside a raw pointer to an operator and sets it to null when that operator is destroyed.
class OperatorWatch
    : public boost::intrusive::list_base_hook<boost::intrusive::link_mode<boost::intrusive::auto_unlink>> {
public:
    using List = boost::intrusive::list<OperatorWatch, boost::intrusive::constant_time_size<false>>;

    explicit OperatorWatch(const ProcessObject*& pointer);
    explicit OperatorWatch(ProcessObject*& pointer);
    OperatorWatch(const OperatorWatch&) = delete;
    OperatorWatch& operator=(const OperatorWatch&) = delete;

    /// To be called whenever the pointer has changed.
    void follow();

    /// Sets every watched pointer to `target` to null.
    static void forget(const ProcessObject& target);

private:
    const ProcessObject*& m_pointer;
};

} // namespace suvo
