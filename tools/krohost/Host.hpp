#pragma once

#include <krohost/Gui.hpp>
#include <krohost/SelectorDriver.hpp>
#include <qxData/Patient.hpp>
#include <qxRuntime/Bundle.hpp>

namespace krohost {

/// A running host: the toolkit, the loaded bundle and its started plug-in. One per process.
///
/// Every failure is a std::exception. The services report theirs in message boxes; those are not shown,
/// and their texts make the exception's.
class Host {
public:
    /// `home`, the folder that holds "Bundles", becomes the working directory of the process: make the
    /// user's paths absolute first.
    explicit Host(const boost::filesystem::path& home = runtime::Bundle::installationFolder());
    ~Host();

    const runtime::Bundle& bundle() const { return *m_plugin->getBundle(); }

    /// Runs the patient reader service.
    boost::shared_ptr<data::Patient> readFolder(const boost::filesystem::path& folder) const;

    /// Creates the folder and runs the writer service.
    void writeFolder(const boost::shared_ptr<data::Patient>& patient,
                     const boost::filesystem::path& folder) const;

    /// Opens the selection dialog, which loads below `folder`; null when it is cancelled. Without a script
    /// the user works it, and sees its message boxes.
    std::unique_ptr<kro::CPatient> selectPatient(const boost::filesystem::path& folder,
                                                 const SelectorDriver::Script& script = {}) const;

private:
    Gui m_gui;
    std::unique_ptr<runtime::Plugin> m_plugin;
};

} // namespace krohost
