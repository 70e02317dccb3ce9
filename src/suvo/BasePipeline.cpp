/*
 * Runs a group of operators as if it were one. The pipeline shares each registered operator and
 * enters itself in that operator's m_containers; the two lists must mirror each other, because
 * isWithin() follows one upwards and the other downwards to refuse cycles. An update is pulled
 * from the outputs, where the data behind each proxy asks its own generator. A requested region
 * goes to an operator when it is registered, and to the entry operators whenever the region is
 * set.
 */
#include <suvo/BasePipeline.hpp>

#include <suvo/detail/adopt.hpp>
#include <suvo/detail/forEachMember.hpp>
#include <suvo/detail/withStackRoom.hpp>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace suvo {
namespace {

template <class T, class Value>
bool eraseFirst(std::vector<T>& items, const Value& value)
{
    const auto position = std::find(items.begin(), items.end(), value);
    if (position == items.end())
        return false;
    items.erase(position);
    return true;
}

void requireOperator(const ProcessObject* op)
{
    if (!op)
        throw std::invalid_argument("suvo::BasePipeline : no operator given");
}

} // namespace

BasePipeline::BasePipeline()
{
    m_name = "No named pipeline";
}

BasePipeline::~BasePipeline()
{
    // An inner operator that goes invalidates the others, which would tell the observers of this pipeline.
    m_observers.clear();
    // Not unRegisterOperator(), whose search would make this quadratic. Where it is the last holder, a
    // nested pipeline is destroyed in turn.
    detail::loopWithStackRoom([this] { return !m_operators.empty(); },
                              [this] {
                                  // Moved out before the entry is popped, so the operator is
                                  // already off the list if dropping `op` at the end of the turn
                                  // destroys it. Its parent and container pointers are not owning
                                  // and would otherwise dangle.
                                  auto op = std::move(m_operators.back());
                                  m_operators.pop_back();
                                  op->setParent(nullptr);
                                  eraseFirst(op->m_containers, this);
                              });
}

void BasePipeline::update()
{
    // An index rather than an iterator, compared with the current size on each turn: if an update
    // changes the list of outputs, no iterator is left dangling.
    std::size_t i = 0;
    detail::loopWithStackRoom([&] { return i < m_outputs.size(); },
                              [&] {
                                  if (const auto data = m_outputs[i++]->getData())
                                      data->update();
                              });
    m_invalidated = false;
}

void BasePipeline::print() const
{
    std::cout << "\nPIPELINE PORTS ...\n";
    ProcessObject::print();
    auto op = m_operators.begin();
    detail::loopWithStackRoom([&] { return op != m_operators.end(); },
                              [&] {
                                  std::cout << "\n*******PIPELINE OPERATOR*********\n";
                                  (*op++)->print();
                              });
}

bool BasePipeline::isInvalidated()
{
    return detail::anyWithStackRoom(m_operators, [](const auto& op) { return op->isInvalidated(); });
}

void BasePipeline::addOutput(const std::string& type)
{
    detail::adopt(m_outputs, std::make_unique<PortProxy>(type, this));
}

void BasePipeline::setInputPort(unsigned int i, const Port* port)
{
    ProcessObject::setInputPort(i, port);
    setToInvalidated();
}

void BasePipeline::removePort(Port* port)
{
    // Taken off its list first: deleting it starts an invalidation that may walk the lists.
    if (eraseFirst(m_inputs, port) || eraseFirst(m_outputs, port))
        delete port;
}

void BasePipeline::registerOperator(boost::shared_ptr<ProcessObject> op)
{
    requireOperator(op.get());
    // Checked before anything is changed, so a refused operator leaves both sides as they were.
    if (isWithin(*op))
        throw std::invalid_argument("Pipeline " + getName() + " cannot contain itself");

    m_operators.push_back(op);
    op->m_containers.push_back(this);
    std::cout << "In SUVO::BasePipeline : ROI set to new operator " << op->getName() << std::endl;
    op->setParent(this);
    assignResquestedROItoOperator(op.get());
    m_invalidated = true;
}

// Each direction alone would find a cycle, so the search may stop as soon as either side runs out.
// Say `op` is a pipeline with one plain operator and this pipeline lies a thousand levels deep:
// the first round replaces `op` by its inner operator, the second finds nothing below that, and
// the answer is false after two rounds.
bool BasePipeline::isWithin(const ProcessObject& op) const
{
    if (&op == this)
        return true;
    if (!dynamic_cast<const BasePipeline*>(&op))
        return false;
    // Searches up from this pipeline and down from `op` by turns, so that the cost is that of the smaller
    // side: a nesting grows by one level at its top or at its bottom.
    std::vector<const ProcessObject*> up{this};
    std::vector<const ProcessObject*> down{&op};
    // An operator may be shared by several pipelines and be reached by several paths. The sets
    // make sure that it is expanded once for each direction.
    std::unordered_set<const ProcessObject*> above{this};
    std::unordered_set<const ProcessObject*> below{&op};
    while (!up.empty() && !down.empty()) {
        const ProcessObject* const upper = up.back();
        up.pop_back();
        for (const ProcessObject* container : upper->m_containers) {
            if (container == &op)
                return true;
            if (above.insert(container).second)
                up.push_back(container);
        }
        const auto* const lower = dynamic_cast<const BasePipeline*>(down.back());
        down.pop_back();
        for (std::size_t i = 0; lower && i < lower->m_operators.size(); ++i) {
            const ProcessObject* const inner = lower->m_operators[i].get();
            if (inner == this)
                return true;
            if (below.insert(inner).second)
                down.push_back(inner);
        }
    }
    return false;
}

void BasePipeline::unRegisterOperator(boost::shared_ptr<ProcessObject> op)
{
    requireOperator(op.get());
    op->setParent(nullptr);
    // The container entry goes only if an operator entry went, which keeps the lists in step. `op`
    // is held by value, so the operator survives the erase even if the pipeline had the last other
    // share.
    if (eraseFirst(m_operators, op))
        eraseFirst(op->m_containers, this);
    m_invalidated = true;
}

bool BasePipeline::isContainingProcessObject(boost::shared_ptr<const ProcessObject> op) const
{
    return isContainingProcessObject(op.get());
}

// Looks at the directly registered operators only, not inside nested pipelines. A null pointer
// gives false, since registration refuses null.
bool BasePipeline::isContainingProcessObject(const ProcessObject* op) const
{
    return std::any_of(m_operators.begin(), m_operators.end(),
                       [op](const auto& inner) { return inner.get() == op; });
}

std::vector<ProcessObject*> BasePipeline::getOperators() const
{
    // The pointers are in registration order and do not own: they are good only while something
    // still holds the operators.
    std::vector<ProcessObject*> operators;
    for (const auto& op : m_operators)
        operators.push_back(op.get());
    return operators;
}

void BasePipeline::setRequestedRegionOfInterest(boost::shared_ptr<const RoiObject> roi)
{
    m_requestedROI = std::move(roi);
    std::cout << "In SUVO::BasePipeline : ROI set to pipeline and appropriate children" << std::endl;
    manageResquestedROIassignation();
}

void BasePipeline::manageResquestedROIassignation()
{
    for (const PortProxy* input : m_inputs) {
        // An output proxy of this pipeline may be connected straight to an input. Its owner is the
        // pipeline itself, which is no inner operator and is passed over.
        detail::forEachMember(input->getAttachments(), [this](PortProxy& reader) {
            if (ProcessObject* owner = reader.getParent(); owner && owner != this)
                assignResquestedROItoOperator(owner);
        });
    }
    for (const auto& op : m_operators)
        if (!op->getInputPort(0))
            assignResquestedROItoOperator(op.get());
}

void BasePipeline::assignResquestedROItoOperator(ProcessObject* op)
{
    requireOperator(op);
    // Ends at the first index without a port, so the operator has to return null past its last
    // output.
    for (unsigned int i = 0; const Port* output = op->getOutputPort(i); ++i) {
        const auto data = output->getData();
        // Compares the pointers and not the regions: an equal region in another object is handed
        // on again.
        if (!data || data->roiFromPipeline == m_requestedROI)
            continue;
        std::cout << "BasePipeline::assignRequestedROI to outport " << i << " of Operator " << op->getName()
                  << "( considered as an input operator of the pipeline " << getName() << " )" << std::endl;
        op->setRequestedRegionOfInterest(i, m_requestedROI);
    }
}

} // namespace suvo
