#include <qxRuntime/ExecutableFactory.hpp>

#include <map>

namespace runtime {
namespace {

std::map<std::string, boost::shared_ptr<ExecutableFactory>>& factoriesByName()
{
    static std::map<std::string, boost::shared_ptr<ExecutableFactory>> registered;
    return registered;
}

} // namespace

ExecutableFactoryRegistrar::ExecutableFactoryRegistrar(boost::shared_ptr<ExecutableFactory> factory)
{
    factoriesByName().emplace(factory->getName(), factory);
}

boost::shared_ptr<ExecutableFactory> findExecutableFactory(const std::string& name)
{
    const auto found = factoriesByName().find(name);
    return found == factoriesByName().end() ? nullptr : found->second;
}

} // namespace runtime
