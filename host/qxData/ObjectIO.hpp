#pragma once

#include <qxData/location.hpp>
#include <qxTools/Demangler.hpp>
#include <qxTools/Failed.hpp>

#include <boost/weak_ptr.hpp>

namespace data {

/// Base of the readers and writers of a T: the object, which is not kept alive, and its location.
template <class T>
class ObjectIO {
public:
    void setObject(const boost::shared_ptr<T>& object) { m_object = object; }

    boost::shared_ptr<location::ILocation> getLocation() const { return m_location; }
    void setLocation(boost::shared_ptr<location::ILocation> value) { m_location = std::move(value); }

protected:
    /// Throws qxTools::Failed when there is none, or no longer.
    boost::shared_ptr<T> lockObject() const
    {
        if (auto object = m_object.lock())
            return object;
        throw qxTools::Failed("There is no " + qxTools::getClassname<T>() + " to read or write");
    }

private:
    boost::weak_ptr<T> m_object;
    boost::shared_ptr<location::ILocation> m_location;
};

} // namespace data
