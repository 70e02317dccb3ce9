// The walk upstream. The protocol is explained in ProcessObject.hpp.
#include <suvo/ProcessObject.hpp>

#include <suvo/Repercussion.hpp>
#include <suvo/detail/ScopedFlag.hpp>
#include <suvo/detail/withStackRoom.hpp>

#include <ctime>
#include <iostream>
#include <stdexcept>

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

void ProcessObject::update()
{
    if (!Repercussion::isEnable()) {
        updateWithNoRepercussion();
        return;
    }
    // Coming back here while the flag is up means that the operator was reached from its own pull
    // or computation. The throw comes before the ScopedFlag, so the outer update() is the one that
    // lowers the flag.
    if (m_updating)
        refuse("update", "The operator ", *this, " is part of a cycle");
    {
        const detail::ScopedFlag updating(m_updating);
        pullInputs();
        // An operator upstream may have turned the switch off meanwhile.
        if (isInvalidated() || !Repercussion::isEnable()) {
            generateOutputRegionOfInterest();
            updateOutputData();
        }
    }
    // Reached only when nothing threw, so a failed operator stays invalidated and the next
    // update() tries again. The flag is down by now, so an observer of onValidated may call
    // update().
    setToValidated();
}

void ProcessObject::pullInputs()
{
    std::size_t i = 0;
    detail::loopWithStackRoom([&] { return i < m_inputs.size(); },
                              [&] {
                                  const auto data = m_inputs[i++]->getData();
                                  if (!data)
                                      refuseInput("update", *this, " has no data");
                                  // Asked input by input, after the earlier ones were updated:
                                  // when inputs 0 and 1 read the same stale operator, the first
                                  // updates it and the second finds it up to date. Once the switch
                                  // is off, the remaining inputs are taken as they are, but must
                                  // still have data.
                                  if (!data->isUptodate() && Repercussion::isEnable())
                                      data->update();
                              });
}

void ProcessObject::updateWithNoRepercussion()
{
    // Nothing is pulled here, so the inputs must hold computed data already. All are checked
    // before any output is touched.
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
        // Processor time of the whole process, not elapsed time. POSIX counts a million ticks a
        // second, so 2500000 ticks print as 2.5 s.
        const auto ticks = static_cast<unsigned long>(std::clock() - start);
        std::cout << ". Computation done in " << static_cast<double>(ticks) / 1000000.0 << " s " << std::endl;
    } catch (const std::exception& error) {
        // An UpdateFailure from an update made inside generateData() is caught here too, and its
        // text follows this operator's name. Other exceptions than std::exception pass unchanged.
        // Either way onDataHasBeenGenerated is not sent.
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
    // Assigned at each computation, even when the result is null, so that no region lingers from
    // an earlier run.
    for (const Port* output : m_outputs)
        if (const auto data = output->getData())
            data->roiInUse = data->roiFromPipeline ? data->roiFromPipeline : inheritedRegionOfInterest();
}

boost::shared_ptr<const RoiObject> ProcessObject::inheritedRegionOfInterest() const
{
    const auto data = m_inputs.empty() ? nullptr : m_inputs.front()->getData();
    // Siblings share a parent, and two operators outside any pipeline count as such, both having
    // null.
    const bool fromSibling = data && data->getGenerator() && data->getGenerator()->getParent() == m_parent;
    return fromSibling ? data->roiInUse : nullptr;
}

} // namespace suvo
