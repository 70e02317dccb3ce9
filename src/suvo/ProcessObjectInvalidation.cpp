// The walk downstream. The protocol is explained in ProcessObject.hpp.
#include <suvo/ProcessObject.hpp>

#include <suvo/Repercussion.hpp>
#include <suvo/detail/ScopedFlag.hpp>
#include <suvo/detail/forEachMember.hpp>
#include <suvo/detail/withStackRoom.hpp>

namespace suvo {

// A pipeline runs this body too, by the qualified call in invalidatePipelineOutputs().
void ProcessObject::setToInvalidated()
{
    if (!Repercussion::isEnable())
        return;
    // Set before the readers are visited, so that a loop of plain operators leading back here
    // stops in invalidateOwner().
    m_invalidated = true;
    fireOnInvalidated();
    std::size_t i = 0;
    detail::loopWithStackRoom(
        [&] { return i < m_outputs.size(); },
        [&] { detail::forEachMember(m_outputs[i++]->getAttachments(), invalidateOwner); });
}

void ProcessObject::invalidateOwner(PortProxy& reader)
{
    ProcessObject* owner = reader.getParent();
    if (!owner)
        return;
    // Tested first, since a pipeline is composite as well: invalidation that comes out of it must
    // go on to its readers, not back in through setToInvalidated().
    if (owner->isPipelineOutput(reader))
        owner->invalidatePipelineOutputs();
    else if (owner->isComposite() || !owner->isInvalidated())
        owner->setToInvalidated();
}

bool ProcessObject::isPipelineOutput(const PortProxy& proxy)
{
    return isComposite() && std::find(m_outputs.begin(), m_outputs.end(), &proxy) != m_outputs.end();
}

void ProcessObject::invalidatePipelineInputs()
{
    // The flag ends a walk that comes back to these inputs through a loop.
    if (!Repercussion::isEnable() || m_invalidatingInputs)
        return;
    const detail::ScopedFlag invalidating(m_invalidatingInputs);
    const auto invalidateReader = [this](PortProxy& reader) {
        // An output wired straight to an input has no operator whose flag would stop a second visit, and a
        // chain of such pipelines can have exponentially many paths.
        if (!isPipelineOutput(reader) || leadsToValidResult(reader))
            invalidateOwner(reader);
    };
    std::size_t i = 0;
    detail::loopWithStackRoom(
        [&] { return i < m_inputs.size(); },
        [&] { detail::forEachMember(m_inputs[i++]->getAttachments(), invalidateReader); });
}

void ProcessObject::invalidatePipelineOutputs()
{
    // This flag is separate from m_invalidatingInputs, since a walk that entered by the inputs has
    // to be able to leave by the outputs.
    if (m_invalidatingOutputs)
        return;
    const detail::ScopedFlag invalidating(m_invalidatingOutputs);
    // Qualified to bypass the override of a composite.
    ProcessObject::setToInvalidated();
}

// For an input wired straight to an output whose only reader is an invalidated operator, with the
// pipeline's own flag raised too, this gives false and the walk skips that path.
bool ProcessObject::leadsToValidResult(PortProxy& proxy)
{
    if (ProcessObject* owner = proxy.getParent()) {
        if (!owner->isComposite())
            return !owner->isInvalidated();
        // Reads the flag that invalidatePipelineOutputs() raises, not the virtual isInvalidated(),
        // which a composite may answer differently.
        if (owner->isPipelineOutput(proxy) && !owner->m_invalidated)
            return true;
    }
    return detail::anyWithStackRoom(proxy.getAttachments(),
                                    [](PortProxy* reader) { return leadsToValidResult(*reader); });
}

} // namespace suvo
