#pragma once

#include <qxRuntime/Plugin.hpp>

#include <string>

namespace runtime {

/// Creates the plug-in objects of one class, which the host knows by name.
class ExecutableFactory {
public:
    explicit ExecutableFactory(const std::string& name) : m_name(name) {}
    virtual ~ExecutableFactory() = default;

    const std::string& getName() const { return m_name; }

    /// The caller owns the result.
    virtual Plugin* createExecutable() const = 0;

private:
    std::string m_name;
};

/// Constructing one, while a bundle loads, registers the factory for the rest of the process.
struct ExecutableFactoryRegistrar {
    explicit ExecutableFactoryRegistrar(boost::shared_ptr<ExecutableFactory> factory);
};

/// The first factory registered under that name, or null.
boost::shared_ptr<ExecutableFactory> findExecutableFactory(const std::string& name);

namespace utils {

template <class Executable>
class GenericExecutableFactory : public ExecutableFactory {
public:
    using ExecutableFactory::ExecutableFactory;

    Plugin* createExecutable() const override { return new Executable; }
};

} // namespace utils
} // namespace runtime
