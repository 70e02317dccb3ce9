#include <qxRuntime/Bundle.hpp>
#include <qxRuntime/ExecutableFactory.hpp>
#include <qxRuntime/RuntimeException.hpp>

#include <boost/filesystem/operations.hpp>

#include <dlfcn.h>

namespace runtime {

boost::shared_ptr<Bundle> Bundle::load(const boost::filesystem::path& library)
{
    const std::string failure = "Cannot load the bundle " + library.string() + ": ";
    // A bundle folder may hold a mere link, and a library looks for its dependencies beside itself.
    boost::system::error_code error;
    const boost::filesystem::path file = boost::filesystem::canonical(library, error);
    if (error)
        throw RuntimeException(failure + error.message());
    void* handle = dlopen(file.c_str(), RTLD_NOW);
    if (!handle)
        throw RuntimeException(failure + dlerror());
    return boost::shared_ptr<Bundle>(new Bundle(handle));
}

boost::filesystem::path Bundle::installationFolder()
{
    static const char inThisLibrary = 0;
    Dl_info library{};
    if (!dladdr(&inThisLibrary, &library))
        throw RuntimeException("Cannot find where the runtime is installed");
    return boost::filesystem::canonical(library.dli_fname).parent_path() / "kro";
}

std::unique_ptr<Plugin> Bundle::createPlugin(const std::string& factoryName)
{
    const auto factory = findExecutableFactory(factoryName);
    if (!factory)
        throw RuntimeException("No executable factory is named " + factoryName);
    std::unique_ptr<Plugin> plugin(factory->createExecutable());
    plugin->setBundle(shared_from_this());
    return plugin;
}

void* Bundle::address(const std::string& symbol) const
{
    if (void* found = dlsym(m_handle, symbol.c_str()))
        return found;
    throw RuntimeException("The bundle does not export " + symbol);
}

} // namespace runtime
