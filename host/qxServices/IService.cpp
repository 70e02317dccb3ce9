#include <qxServices/IService.hpp>

namespace qxServices {

IService::~IService() = default;

std::string IService::getLeafClassname() const
{
    return qxTools::Demangler(typeid(*this)).getLeafClassname();
}

std::string IService::getClassname() const
{
    return qxTools::Demangler(typeid(*this)).getClassname();
}

std::string IService::getFullClassname() const
{
    return qxTools::Demangler(typeid(*this)).getFullClassname();
}

std::string IService::getRootedClassname() const
{
    return qxTools::Demangler(typeid(*this)).getRootedClassname();
}

std::string IService::getNamespace() const
{
    return qxTools::Demangler(typeid(*this)).getNamespace();
}

std::string IService::getFullNamespace() const
{
    return getNamespace();
}

std::string IService::getRootedNamespace() const
{
    return "::" + getNamespace();
}

} // namespace qxServices
