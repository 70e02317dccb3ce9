// The walk upstream. The protocol is explained in ProcessObject.hpp.
#include <suvo/ProcessObject.hpp>

#include <suvo/Repercussion.hpp>
#include <suvo/detail/HeapWalk.hpp>

#include <ctime>
#include <iostream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace suvo {
namespace {

/// A std::ios_base::failure whose what() is the text alone; the standard library appends to it.
class UpdateFailure : public std::ios_base::failure {
public:
    explicit UpdateFailure(const std::string& text) : std::ios_base::failure(text), m_text(text) {}
    const char* what() const noexcept override { return m_text.what(); }

private:
    std::runtime_error m_text; // Unlike a string, it is copied without throwing.
};

[[noreturn]] void refuse(const char* operation, const char* subject, const ProcessObject& op,
                         const char* reason)
{
    throw UpdateFailure(std::string("suvo::ProcessObject::") + operation + "()\n" + subject + op.getName() +
                        reason + " : processings cannot be performed\n");
}

[[noreturn]] void refuseInput(const char* operation, const ProcessObject& op, const char* reason)
{
    refuse(operation, "One input of the operator ", op, reason);
}

} // namespace

namespace detail {

struct UpdateFrame {
    ProcessObject* op;
    bool pipeline;
    std::size_t next = 0;
    bool started = false; // The operator is marked as being updated.
};

/// The pull upstream.
class UpdateWalk : public HeapWalk<UpdateWalk, UpdateFrame> {
private:
    friend class HeapWalk<UpdateWalk, UpdateFrame>;
    using Frame = UpdateFrame;

    static void abandon(const Frame& frame)
    {
        if (frame.started)
            frame.op->m_updating = false;
    }

    void step()
    {
        Frame& frame = m_frames.back();
        ProcessObject& op = *frame.op;
        if (frame.pipeline)
            return stepPipeline(frame, op);

        if (!frame.started) {
            if (!Repercussion::isEnable()) {
                m_frames.pop_back();
                op.updateWithNoRepercussion();
                return;
            }
            if (op.m_updating)
                refuse("update", "The operator ", op, " is part of a cycle");
            op.m_updating = true;
            frame.started = true;
        }
        // The count is read again on each pass: generateData() upstream may add inputs.
        if (frame.next < op.m_inputs.size()) {
            const auto data = op.m_inputs[frame.next++]->getData();
            if (!data)
                refuseInput("update", op, " has no data");
            if (!data->isUptodate() && Repercussion::isEnable())
                pull(*data);
            return;
        }
        // An operator upstream may have turned the switch off meanwhile.
        if (op.isInvalidated() || !Repercussion::isEnable()) {
            op.generateOutputRegionOfInterest();
            op.updateOutputData();
        }
        op.m_updating = false;
        m_frames.pop_back();
        op.setToValidated();
    }

    void stepPipeline(Frame& frame, ProcessObject& pipeline)
    {
        if (frame.next < pipeline.m_outputs.size()) {
            if (const auto data = pipeline.m_outputs[frame.next++]->getData())
                pull(*data);
            return;
        }
        pipeline.m_invalidated = false;
        m_frames.pop_back();
    }

    /// Calls update() of the data object, whose generator then adds its frame.
    void pull(DataObject& data)
    {
        reach(data.getGenerator(), [&] { data.update(); });
    }
};

} // namespace detail

void ProcessObject::update()
{
    if (!detail::UpdateWalk::joins(*this, {this, false}))
        detail::UpdateWalk::run({this, false});
}

void ProcessObject::updatePipeline()
{
    if (!detail::UpdateWalk::joins(*this, {this, true}))
        detail::UpdateWalk::run({this, true});
}

void ProcessObject::updateWithNoRepercussion()
{
    for (const PortProxy* input : m_inputs) {
        const auto data = input->getData();
        if (!data)
            refuseInput("updateWithNoRepercussion", *this, " has no allocated data");
        if (data->getPointType() == PixelType::UNKNOWN)
            refuseInput("updateWithNoRepercussion", *this, " has no computed data");
    }
    generateOutputRegionOfInterest();
    updateOutputData();
}

void ProcessObject::updateOutputData()
{
    fireOnStartComputingData();
    std::cout << "Processing with operator : " << getName() << " - adr : " << this << std::flush;
    try {
        const std::clock_t start = std::clock();
        generateData();
        const auto ticks = static_cast<unsigned long>(std::clock() - start);
        std::cout << ". Computation done in " << static_cast<double>(ticks) / 1000000.0 << " s " << std::endl;
    } catch (const std::exception& error) {
        throw UpdateFailure("Operator " + getName() + " has caught an exception\n" + error.what());
    }
    notifyDataHasBeenGenerated();
}

void ProcessObject::setToValidated()
{
    m_invalidated = false;
    fireOnValidated();
}

void ProcessObject::generateOutputRegionOfInterest()
{
    if (m_ignorePreviousROI)
        return;
    for (const Port* output : m_outputs)
        if (const auto data = output->getData())
            data->roiInUse = data->roiFromPipeline ? data->roiFromPipeline : inheritedRegionOfInterest();
}

boost::shared_ptr<const RoiObject> ProcessObject::inheritedRegionOfInterest() const
{
    const auto data = m_inputs.empty() ? nullptr : m_inputs.front()->getData();
    const bool fromSibling = data && data->getGenerator() && data->getGenerator()->getParent() == m_parent;
    return fromSibling ? data->roiInUse : nullptr;
}

} // namespace suvo
