#pragma once

#include <qxRuntime/Plugin.hpp>

namespace ioKro {

/// The bundle's plug-in object, created by the executable factory "ioKro::Plugin".
///
/// Loading the library registers each of the three folder services under (interface, data type) and
/// under its class name. Nothing is ever unregistered.
class Plugin : public runtime::Plugin {
public:
    ~Plugin() override;

    /// The first call in the process repeats the six registrations; one that failed is resumed by the
    /// next call.
    void start() override;
    void stop() override;
};

} // namespace ioKro
