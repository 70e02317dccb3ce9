/*
 * Loads a patient folder into the attached database in two steps: configureWithIHM keeps the
 * chosen folder, then updating reads it into a separate database and copies that over the attached
 * one before notifying the host.
 */
#include <ioKro/KroPatientDBReaderService.hpp>
#include <ioKro/detail/reading.hpp>
#include <ioKro/detail/registerService.hpp>
#include <qxComEd/PatientDBMsg.hpp>
#include <qxServices/IConfigurer.hpp>
#include <qxServices/IEditionService.hpp>
#include <qxServices/attachment.hpp>
#include <qxTools/Factory.hpp>

#include <wx/intl.h>
#include <wx/utils.h>

#include <ostream>

namespace ioKro {

// Exists for its initializer, which registers the service while the library loads.
static const bool registered =
    detail::registerService<detail::Moment::load, io::IReader, data::PatientDB, KroPatientDBReaderService>();

void KroPatientDBReaderService::starting()
{
    // A folder chosen before this call is lost, so configureWithIHM has to come after it.
    m_isConfigured = false;
    m_folderPath.clear();
}

void KroPatientDBReaderService::updating()
{
    if (!m_isConfigured)
        return;
    const auto database = createPatientDB(m_folderPath);
    // createPatientDB adds the patient only after a complete read, so a count of 0 also stands for
    // a failure already reported.
    if (database->getPatientSize() == 0) {
        detail::warnOfEmptyResult(_("File format unknown. Retry with another file reader."));
        return;
    }
    *getObject<data::PatientDB>() = *database;
    const wxBusyCursor busy;
    notificationOfDBUpdate();
}

void KroPatientDBReaderService::info(std::ostream& stream)
{
    stream << "KroPatientDBReaderService::info";
}

void KroPatientDBReaderService::configureWithIHM()
{
    static wxString _sDefaultPath;
    if (const auto folder = detail::choosePatientFolder(_sDefaultPath)) {
        m_folderPath = *folder;
        m_isConfigured = true;
    }
}

boost::shared_ptr<data::PatientDB> KroPatientDBReaderService::createPatientDB(boost::filesystem::path folder)
{
    auto database = qxTools::Factory::New<data::PatientDB>();
    // The addition runs inside readPatient's guard, so its failure is reported like one of the
    // reading.
    detail::readPatient(folder, [&](const auto& patient) { database->addPatient(patient); });
    return database;
}

void KroPatientDBReaderService::notificationOfDBUpdate()
{
    const auto database = getObject<data::PatientDB>();
    const auto message = detail::newContentMessage<qxComEd::PatientDBMsg>(database);
    qxServices::get<qxServices::IEditionService>(database, 0)->notify(message);
}

} // namespace ioKro
