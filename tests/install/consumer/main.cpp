/*
 * Exits with 0 only if three uses of the installed libraries work: a SOAP call that has to fail to
 * connect, the conversion of a patient, and the plugin loaded from its bundle folder. The plugin
 * is tried last, and only if the other two passed.
 */
#include <dbkro/soap/Messages.hpp>
#include <ioKro/DirectoryChooser.hpp>
#include <ioKro/KroPatientWriterService.hpp>
#include <kro/convertToData.hpp>
#include <kro/keys.hpp>
#include <qxRuntime/Bundle.hpp>

#include <boost/filesystem/operations.hpp>

static bool pluginWorks()
{
    const auto bundles = runtime::Bundle::installationFolder() / "Bundles";
    runtime::Bundle::load(bundles / "ioKro_0-1/libioKro.so")->createPlugin("ioKro::Plugin")->start();
    bool asked = false;
    ioKro::ioKro_setDirectoryChooser([&](auto&&...) {
        asked = true;
        return wxString();
    });
    ioKro::KroPatientWriterService().configureWithIHM();
    // is_empty throws for a missing path, so kroRc has to exist and hold something.
    return asked && !boost::filesystem::is_empty(bundles / "io_0-0/kroRc");
}

int main()
{
    soap context;
    const int error = soap_call___ns2__EnableLog(&context, "http://127.0.0.1:1/", nullptr, nullptr, nullptr);
    soap_destroy(&context);
    soap_end(&context);
    if (error != SOAP_TCP_ERROR)
        return 1;

    const kro::CPatient patient(kro::NAME, "Jo", "1", "19700101", true, "");
    return kro::convertToDataPatient(&patient)->getCRefName() == "Name" && pluginWorks() ? 0 : 1;
}
