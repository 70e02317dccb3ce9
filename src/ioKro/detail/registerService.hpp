#pragma once

#include <qxServices/IService.hpp>
#include <qxTools/ClassFactoryRegistry.hpp>
#include <qxTools/Demangler.hpp>

namespace ioKro::detail {

enum class Moment { load, start };

template <class Service, class Key>
bool addFactory(const Key& key)
{
    qxTools::ClassFactoryRegistry::addFactory(
        boost::make_shared<qxTools::ClassFactory<qxServices::IService, Service, Key>>(key));
    return true;
}

/// Registers Service under (Interface, Data), then under its class name: once for each Moment, however
/// many calls and threads there are. Returns true, so that it can initialise a static.
template <Moment, class Interface, class Data, class Service>
bool registerService()
{
    // The keys are static because a factory only refers to its key.
    static const std::pair pairKey(qxTools::getClassname<Interface>(), qxTools::getClassname<Data>());
    static const bool byPair = addFactory<Service>(pairKey);
    static const std::string nameKey = qxTools::getClassname<Service>();
    static const bool byName = addFactory<Service>(nameKey);
    return byPair && byName;
}

} // namespace ioKro::detail
