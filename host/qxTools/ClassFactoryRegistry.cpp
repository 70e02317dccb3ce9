#include <qxTools/ClassFactoryRegistry.hpp>

#include <mutex>

namespace qxTools {
namespace {

std::mutex factoriesMutex;

std::vector<boost::shared_ptr<IClassFactory>>& factories()
{
    static std::vector<boost::shared_ptr<IClassFactory>> registered;
    return registered;
}

} // namespace

void ClassFactoryRegistry::addFactory(boost::shared_ptr<IClassFactory> factory)
{
    const std::lock_guard lock(factoriesMutex);
    factories().push_back(std::move(factory));
}

std::vector<boost::shared_ptr<IClassFactory>> ClassFactoryRegistry::getFactories()
{
    const std::lock_guard lock(factoriesMutex);
    return factories();
}

} // namespace qxTools
