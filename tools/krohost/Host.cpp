/*
 * Loads a plug-in bundle and drives its patient reader, writer and selection dialog from plain
 * function calls. Reader and writer are services attached to a patient object and go through
 * configuring, starting, updating and stopping in that order. Message boxes that open during an
 * update or a scripted selection are answered by a modal hook, and their texts become the
 * exception.
 */
#include <io/IReader.hpp>
#include <io/IWriter.hpp>
#include <ioKro/DirectoryChooser.hpp>
#include <ioKro/selector/showPatientSelector.hpp>
#include <krohost/Host.hpp>
#include <qxServices/IEditionService.hpp>
#include <qxServices/attachment.hpp>

#include <boost/filesystem/operations.hpp>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace krohost {
namespace {

namespace fs = boost::filesystem;

/// This host has no view to refresh.
class IdleEditor : public qxServices::IEditionService {
public:
    void notify(boost::shared_ptr<const qxServices::ObjectMsg>) override {}
};

/// Answers the message boxes and keeps their texts, one a line.
class Warnings : public wxModalDialogHook {
public:
    Warnings() { Register(); }

    const std::string& text() const { return m_text; }

private:
    // Any value but wxID_NONE becomes the result of ShowModal() and the dialog is not shown.
    // Dialogs other than message boxes therefore open as usual, which the selection dialog relies
    // on.
    int Enter(wxDialog* dialog) override
    {
        const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box)
            return wxID_NONE;
        // Boxes saying "a" and then "b" give "a", a line break and "b".
        m_text += (m_text.empty() ? "" : "\n") + box->GetMessage().utf8_string();
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

    std::string m_text;
};

// The service is stopped before the texts are thrown, so a box from either step is reported.
void updateAndStop(qxServices::IService& service)
{
    Warnings warnings;
    service.updating();
    service.stopping();
    if (!warnings.text().empty())
        throw std::runtime_error(warnings.text());
}

/// The answer of a directory chooser in which the user picks that folder.
wxString chooserAnswer(const fs::path& folder)
{
    // A failed conversion yields an empty string, hence the second attempt as UTF-8.
    const wxString local(folder.c_str(), *wxConvCurrent);
    const wxString answer = local.empty() ? wxString::FromUTF8(folder.string()) : local;
    if (answer.empty())
        throw std::runtime_error("The name " + folder.string() + " is not valid in this locale.");
    return answer;
}

} // namespace

// The toolkit, declared before the plug-in, is already running when the bundle loads, and it
// outlives the plug-in on destruction.
Host::Host(const fs::path& home)
    : m_plugin(runtime::Bundle::load(home / "Bundles/ioKro_0-1/libioKro.so")->createPlugin("ioKro::Plugin"))
{
    fs::current_path(home);
    m_plugin->start();
}

Host::~Host()
{
    m_plugin->stop();
}

boost::shared_ptr<data::Patient> Host::readFolder(const fs::path& folder) const
{
    auto patient = boost::make_shared<data::Patient>();
    const auto editor = boost::make_shared<IdleEditor>();
    qxServices::attach(patient, editor);

    const auto reader = qxServices::add<io::IReader>(patient);
    reader->getConfiguration()->addConfigurationElement(
        boost::make_shared<runtime::ConfigurationElement>("filename", folder.string()));
    reader->configuring();
    reader->starting();
    updateAndStop(*reader);
    return patient;
}

void Host::writeFolder(const boost::shared_ptr<data::Patient>& patient, const fs::path& folder) const
{
    // Comes before the folder is created, so a name that cannot be converted leaves nothing on the
    // disk.
    const wxString answer = chooserAnswer(folder);
    fs::create_directories(folder);
    const auto writer = qxServices::add<io::IWriter>(patient);
    writer->configuring();
    writer->starting();

    // The writer takes its folder from the user only.
    const auto setChooser =
        bundle().function<decltype(ioKro::ioKro_setDirectoryChooser)>("ioKro_setDirectoryChooser");
    setChooser([answer](auto&&...) { return answer; });
    writer->configureWithIHM();
    setChooser({});
    updateAndStop(*writer);
}

std::unique_ptr<kro::CPatient> Host::selectPatient(const fs::path& folder,
                                                   const SelectorDriver::Script& script) const
{
    // The mangled name encodes the parameter types: if the function's signature changes, this
    // string must change with it.
    const auto showPatientSelector = bundle().function<decltype(ioKro::showPatientSelector)>(
        "_ZN5ioKro19showPatientSelectorEP8wxWindowN5boost10filesystem4pathE");
    const auto show = [&] { return showPatientSelector(nullptr, folder); };
    if (!script)
        return std::unique_ptr<kro::CPatient>(show());

    Warnings warnings;
    return SelectorDriver::run(show, [&](SelectorDriver& driver) {
        // A box explains a failed step better than the next step does by failing in turn.
        try {
            script(driver);
        } catch (const std::exception&) {
            // With no box to quote, the script's own exception goes on; otherwise it is dropped in
            // favour of the texts below.
            if (warnings.text().empty())
                throw;
        }
        if (!warnings.text().empty())
            throw std::runtime_error(warnings.text());
    });
}

} // namespace krohost
