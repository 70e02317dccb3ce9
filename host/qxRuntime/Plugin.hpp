#pragma once

#include <boost/shared_ptr.hpp>

namespace runtime {

class Bundle;
class ConfigurationElement;

/// The object through which the host starts and stops a bundle.
class Plugin {
public:
    virtual ~Plugin() = default;

    virtual boost::shared_ptr<Bundle> getBundle() const { return m_bundle; }
    virtual void setInitializationData(boost::shared_ptr<ConfigurationElement>) {}
    virtual void setBundle(boost::shared_ptr<Bundle> bundle) { m_bundle = std::move(bundle); }

    /// May throw RuntimeException.
    virtual void start() = 0;
    virtual void stop() = 0;

private:
    boost::shared_ptr<Bundle> m_bundle;
};

} // namespace runtime
