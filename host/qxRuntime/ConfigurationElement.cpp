#include <qxRuntime/ConfigurationElement.hpp>

namespace runtime {

void ConfigurationElementContainer::addConfigurationElement(boost::shared_ptr<ConfigurationElement> child)
{
    m_children.push_back(std::move(child));
}

boost::shared_ptr<ConfigurationElement>
ConfigurationElementContainer::findConfigurationElement(const std::string& name) const
{
    for (const auto& child : m_children)
        if (child->getName() == name)
            return child;
    return nullptr;
}

} // namespace runtime
