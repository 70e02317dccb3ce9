#pragma once

#include <qxRuntime/Plugin.hpp>

#include <boost/enable_shared_from_this.hpp>
#include <boost/filesystem/path.hpp>

#include <memory>
#include <string>

namespace runtime {

/// A shared library loaded into the host. It is never unloaded: the registries keep its factories.
/// Every failure is a RuntimeException.
class Bundle : public boost::enable_shared_from_this<Bundle> {
public:
    /// Runs the library's static initialisation, unless it is already loaded.
    static boost::shared_ptr<Bundle> load(const boost::filesystem::path& library);

    /// The folder that holds the installed "Bundles": a host program's working directory.
    static boost::filesystem::path installationFolder();

    /// A new plug-in object that knows this bundle and is not started.
    std::unique_ptr<Plugin> createPlugin(const std::string& factoryName);

    /// A function that the library exports, by its linker name.
    template <class Function>
    Function* function(const std::string& symbol) const
    {
        return reinterpret_cast<Function*>(address(symbol));
    }

private:
    explicit Bundle(void* handle) : m_handle(handle) {}
    void* address(const std::string& symbol) const;

    void* m_handle;
};

} // namespace runtime
