#pragma once

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace runtime {

class ConfigurationElement;

class ConfigurationElementContainer {
public:
    void addConfigurationElement(boost::shared_ptr<ConfigurationElement> child);

    /// The first direct child of that name, or null.
    boost::shared_ptr<ConfigurationElement> findConfigurationElement(const std::string& name) const;

private:
    std::vector<boost::shared_ptr<ConfigurationElement>> m_children;
};

/// A node of a configuration tree.
class ConfigurationElement : public ConfigurationElementContainer {
public:
    explicit ConfigurationElement(std::string name, std::string value = "")
        : m_name(std::move(name)), m_value(std::move(value))
    {
    }

    const std::string& getName() const { return m_name; }
    const std::string& getValue() const { return m_value; }

private:
    std::string m_name;
    std::string m_value;
};

} // namespace runtime
