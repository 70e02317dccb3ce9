// The walk downstream. The protocol is explained in ProcessObject.hpp.
#include <suvo/ProcessObject.hpp>

#include <suvo/Repercussion.hpp>
#include <suvo/detail/HeapWalk.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace suvo {
namespace detail {

enum class InvalidationKind {
    Outputs,         // The base setToInvalidated() of an operator.
    PipelineOutputs, // The same on a pipeline reached from one of its outputs, once at a time.
    PipelineInputs,  // A pipeline's setToInvalidated(), once at a time.
};

struct InvalidationFrame {
    ProcessObject* op;
    InvalidationKind kind;
    std::size_t port = 0;
    const PortProxy* last = nullptr; // The reader visited last on that port.
    bool begun = false;
    bool started = false; // The guard of a pipeline's frame is raised.
};

/// The push downstream.
class InvalidationWalk : public HeapWalk<InvalidationWalk, InvalidationFrame> {
public:
    using Kind = InvalidationKind;

private:
    friend class HeapWalk<InvalidationWalk, InvalidationFrame>;
    using Frame = InvalidationFrame;

    static void abandon(const Frame& frame)
    {
        if (frame.started)
            guardOf(frame) = false;
    }

    static bool& guardOf(const Frame& frame)
    {
        return frame.kind == Kind::PipelineInputs ? frame.op->m_invalidatingInputs
                                                  : frame.op->m_invalidatingOutputs;
    }

    void step()
    {
        Frame& frame = m_frames.back();
        ProcessObject& op = *frame.op;
        if (!frame.begun && !begin(frame, op))
            return;

        const bool inputs = frame.kind == Kind::PipelineInputs;
        // Each set is visited in its order, and may change meanwhile. The count of ports is read again too.
        while (frame.port < (inputs ? op.m_inputs.size() : op.m_outputs.size())) {
            const Port* port = inputs ? op.m_inputs[frame.port] : op.m_outputs[frame.port];
            const auto& readers = port->getAttachments();
            const auto next =
                frame.last ? readers.upper_bound(const_cast<PortProxy*>(frame.last)) : readers.begin();
            if (next == readers.end()) {
                ++frame.port;
                frame.last = nullptr;
                continue;
            }
            PortProxy& reader = **next;
            frame.last = &reader;
            // An output wired straight to an input has no operator whose flag would stop a second visit,
            // and a chain of such pipelines can have exponentially many paths.
            if (!inputs || !op.isPipelineOutput(reader) || leadsToValidResult(reader))
                visit(reader);
            return;
        }
        if (frame.started)
            guardOf(frame) = false;
        m_frames.pop_back();
    }

    /// The steps before the walk over the readers. False when the frame is done.
    bool begin(Frame& frame, ProcessObject& op)
    {
        frame.begun = true;
        if (frame.kind != Kind::Outputs) {
            if (guardOf(frame) || (frame.kind == Kind::PipelineInputs && !Repercussion::isEnable())) {
                m_frames.pop_back();
                return false;
            }
            guardOf(frame) = true;
            frame.started = true;
        }
        if (frame.kind != Kind::PipelineInputs) {
            if (!Repercussion::isEnable()) {
                if (frame.started)
                    guardOf(frame) = false;
                m_frames.pop_back();
                return false;
            }
            op.m_invalidated = true;
            op.fireOnInvalidated();
        }
        return true;
    }

    void visit(PortProxy& reader)
    {
        ProcessObject* owner = reader.getParent();
        if (!owner)
            return;
        if (owner->isPipelineOutput(reader)) {
            m_frames.push_back({owner, Kind::PipelineOutputs});
        } else if (owner->isComposite() || !owner->isInvalidated()) {
            reach(owner, [owner] { owner->setToInvalidated(); });
        }
    }

    /// Whether a path downstream of `start` reaches an operator or a pipeline output that is up to date.
    static bool leadsToValidResult(const PortProxy& start)
    {
        // The proxies downstream form a tree, since each has one connection.
        std::vector<const PortProxy*> pending{&start};
        while (!pending.empty()) {
            const PortProxy& proxy = *pending.back();
            pending.pop_back();
            if (ProcessObject* owner = const_cast<PortProxy&>(proxy).getParent()) {
                if (!owner->isComposite()) {
                    if (!owner->isInvalidated())
                        return true;
                    continue;
                }
                if (owner->isPipelineOutput(proxy) && !owner->m_invalidated)
                    return true;
            }
            pending.insert(pending.end(), proxy.getAttachments().begin(), proxy.getAttachments().end());
        }
        return false;
    }
};

} // namespace detail

using detail::InvalidationWalk;

void ProcessObject::setToInvalidated()
{
    if (!InvalidationWalk::joins(*this, {this, InvalidationWalk::Kind::Outputs}))
        InvalidationWalk::run({this, InvalidationWalk::Kind::Outputs});
}

void ProcessObject::invalidatePipelineInputs()
{
    if (!InvalidationWalk::joins(*this, {this, InvalidationWalk::Kind::PipelineInputs}))
        InvalidationWalk::run({this, InvalidationWalk::Kind::PipelineInputs});
}

void ProcessObject::invalidatePipelineOutputs()
{
    InvalidationWalk::run({this, InvalidationWalk::Kind::PipelineOutputs});
}

bool ProcessObject::isPipelineOutput(const PortProxy& proxy)
{
    return isComposite() && std::find(m_outputs.begin(), m_outputs.end(), &proxy) != m_outputs.end();
}

} // namespace suvo
