#pragma once

#include <qxRuntime/ConfigurationElement.hpp>
#include <qxServices/ObjectMsg.hpp>
#include <qxTools/Demangler.hpp>
#include <qxTools/Failed.hpp>
#include <qxTools/Object.hpp>

#include <boost/make_shared.hpp>

#include <iosfwd>

namespace qxServices {

/// Work on one object of the host. The host attaches the service to the object (see attachment.hpp),
/// then calls configuring(), starting(), updating() as often as it likes, and stopping(), all on its GUI
/// thread. Only qxTools::Failed may leave them; by default they do nothing.
class IService {
public:
    /// The names of the dynamic type, as qxTools::Demangler gives them.
    virtual std::string getLeafClassname() const;
    virtual std::string getClassname() const;
    virtual std::string getFullClassname() const;
    virtual std::string getRootedClassname() const;
    virtual std::string getNamespace() const;
    virtual std::string getFullNamespace() const;
    virtual std::string getRootedNamespace() const;

    virtual ~IService();

    /// An empty element until the host sets one.
    virtual boost::shared_ptr<runtime::ConfigurationElement> getConfiguration() { return m_configuration; }
    void setConfiguration(boost::shared_ptr<runtime::ConfigurationElement> value)
    {
        m_configuration = std::move(value);
    }

    virtual void starting() {}
    virtual void stopping() {}
    virtual void swapping() {}
    virtual void configuring() {}
    virtual void reconfiguring() {}
    virtual void updating() {}
    virtual void updating(boost::shared_ptr<const ObjectMsg>) {}
    virtual void info(std::ostream&) {}

    /// Null until the service is attached.
    boost::shared_ptr<qxTools::Object> getObject() const { return m_object; }

    /// Throws qxTools::Failed when the service is not attached to a T.
    template <class T>
    boost::shared_ptr<T> getObject() const
    {
        if (auto object = boost::dynamic_pointer_cast<T>(m_object))
            return object;
        throw qxTools::Failed(getClassname() + " is not attached to a " + qxTools::getClassname<T>());
    }

private:
    friend void attach(boost::shared_ptr<qxTools::Object> object, const boost::shared_ptr<IService>& service);

    boost::shared_ptr<qxTools::Object> m_object;
    boost::shared_ptr<runtime::ConfigurationElement> m_configuration =
        boost::make_shared<runtime::ConfigurationElement>("service");
};

} // namespace qxServices
