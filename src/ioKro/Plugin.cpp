/*
 * Makes the plug-in available to the runtime by name and, when started, registers the three
 * services again, which their own files already do at load.
 */
#include <ioKro/KroPatientDBReaderService.hpp>
#include <ioKro/KroPatientReaderService.hpp>
#include <ioKro/KroPatientWriterService.hpp>
#include <ioKro/Plugin.hpp>
#include <ioKro/detail/registerService.hpp>
#include <qxRuntime/ExecutableFactory.hpp>

namespace ioKro {

static runtime::ExecutableFactoryRegistrar
    registrar(boost::make_shared<runtime::utils::GenericExecutableFactory<Plugin>>("ioKro::Plugin"));

Plugin::~Plugin() = default;

void Plugin::start()
{
    using detail::Moment;
    // Moment is a template argument, so these are other instantiations than those run at load.
    detail::registerService<Moment::start, io::IReader, data::PatientDB, KroPatientDBReaderService>();
    detail::registerService<Moment::start, io::IReader, data::Patient, KroPatientReaderService>();
    detail::registerService<Moment::start, io::IWriter, data::Patient, KroPatientWriterService>();
}

void Plugin::stop() {}

} // namespace ioKro
