#pragma once

#include <qxData/Patient.hpp>

#include <boost/filesystem/path.hpp>
#include <boost/make_shared.hpp>
#include <wx/string.h>

#include <functional>
#include <optional>

/// The steps that the two reader services share.
namespace ioKro::detail {

/// Asks for a patient folder, starting from `lastChosen`, which follows the answer.
std::optional<boost::filesystem::path> choosePatientFolder(wxString& lastChosen);

/// Reads the folder into a new patient under a progress dialog, and hands it to `onSuccess`. A failure is
/// shown in a warning box once that dialog is closed, and the patient is returned as far as it was read.
boost::shared_ptr<data::Patient>
readPatient(const boost::filesystem::path& folder,
            const std::function<void(boost::shared_ptr<data::Patient>)>& onSuccess = {});

void warnOfEmptyResult(const wxString& message);

/// A message that says that the object has a new content.
template <class Message, class Object>
boost::shared_ptr<Message> newContentMessage(const boost::shared_ptr<Object>& object)
{
    auto message = boost::make_shared<Message>(object.get());
    message->addMessageInformation(Message::NEW_CONTENT, boost::make_shared<data::Object>());
    return message;
}

} // namespace ioKro::detail
