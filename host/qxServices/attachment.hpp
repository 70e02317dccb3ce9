#pragma once

#include <qxServices/IService.hpp>
#include <qxTools/ClassFactoryRegistry.hpp>

#include <vector>

/// Which services work on which object. A service keeps its object alive, and stays attached for as
/// long as someone holds the service. For the GUI thread only.
namespace qxServices {

/// A service is attached once.
void attach(boost::shared_ptr<qxTools::Object> object, const boost::shared_ptr<IService>& service);

/// In the order of attachment.
std::vector<boost::shared_ptr<IService>> attachedTo(const qxTools::Object& object);

/// Creates and attaches the service registered under (Interface, the object's class). Throws
/// qxTools::Failed when there is none.
template <class Interface>
boost::shared_ptr<Interface> add(const boost::shared_ptr<qxTools::Object>& object)
{
    const qxTools::Object& subject = *object;
    const std::pair key(qxTools::getClassname<Interface>(),
                        qxTools::Demangler(typeid(subject)).getClassname());
    auto service =
        boost::dynamic_pointer_cast<Interface>(qxTools::ClassFactoryRegistry::create<IService>(key));
    if (!service)
        throw qxTools::Failed("No " + key.first + " is registered for a " + key.second);
    attach(object, service);
    return service;
}

/// One of the object's services of that interface, counted from 0. Throws qxTools::Failed when it has
/// fewer.
template <class Interface>
boost::shared_ptr<Interface> get(const boost::shared_ptr<qxTools::Object>& object, std::size_t index)
{
    for (const auto& candidate : attachedTo(*object))
        if (auto service = boost::dynamic_pointer_cast<Interface>(candidate); service && index-- == 0)
            return service;
    throw qxTools::Failed("The object has no such " + qxTools::getClassname<Interface>());
}

} // namespace qxServices
