/*
 * Base for the messages that tell a service's listeners about one observed object. A message pairs
 * a plain pointer to that object with a growing list of details, each a kind and a shared object.
 */
#pragma once

#include <qxData/Object.hpp>
#include <qxServices/ObjectMsg.hpp>

#include <vector>

namespace qxComEd {

/// What happened to a Subject, which the message does not keep alive.
template <class Subject>
class ModificationMsg : public qxServices::ObjectMsg {
public:
    enum MessageInformation { NEW_CONTENT = 0 };
    using Information = std::pair<MessageInformation, boost::shared_ptr<data::Object>>;

    explicit ModificationMsg(const Subject* subject) : m_subject(subject) {}

    // May be null if the message was built from null.
    const Subject* getSubject() const { return m_subject; }

    const std::vector<Information>& getMessageInformation() const { return m_information; }
    void addMessageInformation(MessageInformation kind, boost::shared_ptr<data::Object> details)
    {
        // Details stay in the order of the calls, duplicates and null pointers included.
        m_information.emplace_back(kind, std::move(details));
    }

private:
    // Not owned: whoever holds the message must keep the subject alive.
    const Subject* m_subject;
    std::vector<Information> m_information;
};

} // namespace qxComEd
