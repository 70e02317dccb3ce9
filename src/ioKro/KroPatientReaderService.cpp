/*
 * Loads a patient folder into the attached patient. The folder comes from the configuration or
 * from the user, whichever was set last; updating then reads it into a new patient, copies that
 * over the attached one and notifies the host.
 */
#include <ioKro/KroPatientReaderService.hpp>
#include <ioKro/detail/reading.hpp>
#include <ioKro/detail/registerService.hpp>
#include <qxComEd/PatientMsg.hpp>
#include <qxServices/IConfigurer.hpp>
#include <qxServices/IEditionService.hpp>
#include <qxServices/attachment.hpp>

#include <wx/intl.h>
#include <wx/utils.h>

#include <ostream>

namespace ioKro {

// Exists for its initializer, which registers the service while the library loads.
static const bool registered =
    detail::registerService<detail::Moment::load, io::IReader, data::Patient, KroPatientReaderService>();

void KroPatientReaderService::configuring()
{
    const auto configuration = getConfiguration();
    // Without a configuration or this element, a folder set earlier stays in force.
    if (const auto element = configuration ? configuration->findConfigurationElement("filename") : nullptr) {
        m_folderPath = element->getValue();
        m_isConfigured = true;
    }
}

void KroPatientReaderService::updating()
{
    if (!m_isConfigured)
        return;
    const auto patient = createPatient(m_folderPath);
    // Counts studies, not errors: a read that failed after delivering a study passes, and the
    // partial patient replaces the former content.
    if (patient->getStudySize() == 0) {
        detail::warnOfEmptyResult(
            _("No studies in file or file format unknown . Retry with another file reader."));
        return;
    }
    *getObject<data::Patient>() = *patient;
    const wxBusyCursor busy;
    notificationOfUpdate();
}

void KroPatientReaderService::info(std::ostream& stream)
{
    stream << "KroPatientReaderService::info";
}

void KroPatientReaderService::configureWithIHM()
{
    static wxString _sDefaultPath;
    if (const auto folder = detail::choosePatientFolder(_sDefaultPath)) {
        m_folderPath = *folder;
        m_isConfigured = true;
    }
}

boost::shared_ptr<data::Patient> KroPatientReaderService::createPatient(boost::filesystem::path folder)
{
    return detail::readPatient(folder);
}

void KroPatientReaderService::notificationOfUpdate()
{
    const auto patient = getObject<data::Patient>();
    const auto message = detail::newContentMessage<qxComEd::PatientMsg>(patient);
    // Must precede notify, so that the receivers find everything marked.
    message->setAllModified();
    qxServices::get<qxServices::IEditionService>(patient, 0)->notify(message);
}

} // namespace ioKro
