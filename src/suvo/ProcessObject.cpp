#include <suvo/ProcessObject.hpp>

#include <suvo/detail/adopt.hpp>
#include <suvo/detail/forEachMember.hpp>

#include <iostream>
#include <stdexcept>

namespace suvo {
namespace {

template <class Item>
void printSection(const char* title, const char* label, const std::vector<Item*>& items)
{
    std::cout << title << std::endl;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::cout << label << " n\xB0" << i << ' ';
        items[i]->print();
        std::cout << std::endl;
    }
}

} // namespace

ProcessObject::~ProcessObject()
{
    std::cout << "In process Object destructor " << m_name << " : " << this << std::endl;

    // Deleting a port invalidates the neighbours. Neither they nor their observers may find a way back here.
    OperatorWatch::forget(*this);
    for (const Port* output : m_outputs)
        if (const auto data = output->getData(); data && data->getGenerator() == this)
            data->setGenerator(nullptr);

    for (const PortProxy* input : m_inputs)
        delete input;
    for (const Port* output : m_outputs)
        delete output;
    for (const Parameter* parameter : m_parameters)
        delete parameter;
}

void ProcessObject::addInput(const std::string& type)
{
    detail::adopt(m_inputs, std::make_unique<PortProxy>(type, this));
}

void ProcessObject::addOutput(const std::string& type)
{
    auto port = std::make_unique<PortData>(type, this);
    if (const auto data = port->getData())
        data->setGenerator(this);
    detail::adopt(m_outputs, std::move(port));
}

void ProcessObject::setInputPort(unsigned int i, const Port* port)
{
    if (i >= m_inputs.size())
        throw std::out_of_range("Operator " + getName() + " has no input " + std::to_string(i));
    m_inputs[i]->connectTo(port);
    setToInvalidated();
}

void ProcessObject::disconnectAllInputPorts()
{
    for (PortProxy* input : m_inputs)
        input->disconnect();
}

void ProcessObject::disconnectAllOutputPorts()
{
    for (Port* output : m_outputs) {
        if (auto* proxy = dynamic_cast<PortProxy*>(output))
            proxy->disconnect();
        output->disconnectAttachments();
    }
}

void ProcessObject::disconnectAllPorts()
{
    disconnectAllInputPorts();
    disconnectAllOutputPorts();
}

void ProcessObject::setParent(const ProcessObject* parent)
{
    m_parent = parent;
    m_parentWatch.follow();
}

void ProcessObject::setRequestedRegionOfInterest(unsigned int i, boost::shared_ptr<const RoiObject> roi)
{
    if (i >= m_outputs.size())
        throw std::out_of_range("Operator " + getName() + " has no output " + std::to_string(i));
    const auto data = m_outputs[i]->getData();
    if (!data)
        throw std::logic_error("Operator " + getName() + " has no data on output " + std::to_string(i));

    data->roiFromPipeline = roi;
    data->roiInUse = roi;
    setToInvalidated();
    // A pipeline is invalidated from its inputs, from where no path need lead to this output.
    if (isComposite() && data->getGenerator() && data->isUptodate())
        data->getGenerator()->setToInvalidated();
}

void ProcessObject::addParameter(Parameter* parameter)
{
    if (!parameter)
        throw std::invalid_argument("suvo::ProcessObject::addParameter : no parameter given");
    detail::adopt(m_parameters, std::unique_ptr<Parameter>(parameter));
}

const std::string& ProcessObject::getParameterValue(const std::string& idName) const
{
    const Parameter* parameter = findParameter(idName);
    return parameter ? parameter->getValue() : Parameter::NoValueForIDName;
}

bool ProcessObject::setParameterValue(const std::string& idName, const std::string& value)
{
    Parameter* parameter = findParameter(idName);
    if (!parameter)
        return false;
    parameter->setValue(value);
    setToInvalidated();
    return true;
}

Parameter* ProcessObject::findParameter(const std::string& idName) const
{
    for (Parameter* parameter : m_parameters)
        if (parameter->sameIDName(idName))
            return parameter;
    return nullptr;
}

void ProcessObject::fire(void (IObserver::*callback)(ProcessObject*))
{
    detail::forEachMember(m_observers, [&](IObserver& observer) { (observer.*callback)(this); });
}

void ProcessObject::print() const
{
    const char* const rule = "-------------------------------";
    std::cout << rule << std::endl;
    std::cout << "Operator : addr " << this << "   " << getName() << std::endl;
    std::cout << " Invalidated = " << int{m_invalidated} << std::endl;
    std::cout << " Parent     = " << m_parent << std::endl;
    std::cout << rule << std::endl;
    printSection("--------------------- Input Ports ---------------", "Input Port", m_inputs);
    printSection("--------------------- Output Ports ---------------", "Output Port", m_outputs);
    printSection("---------------------  Parameters ---------------", "Paramter", m_parameters);
    std::cout << rule << std::endl;
}

} // namespace suvo
