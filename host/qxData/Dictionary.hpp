#pragma once

#include <qxData/Object.hpp>

namespace data {

/// The organs in the order they were added; a structure type may repeat.
class Dictionary : public Object {
public:
    qxTools::ObjectRange getDictionaryOrgans() const { return {m_organs.begin(), m_organs.end()}; }
    void setDictionaryOrgan(boost::shared_ptr<qxTools::Object> child)
    {
        m_organs.push_back(std::move(child));
    }

private:
    qxTools::ObjectList m_organs;
};

} // namespace data
