#include <qxServices/attachment.hpp>

#include <boost/weak_ptr.hpp>

#include <list>

namespace qxServices {
namespace {

std::list<boost::weak_ptr<IService>> attachedServices;

} // namespace

void attach(boost::shared_ptr<qxTools::Object> object, const boost::shared_ptr<IService>& service)
{
    attachedServices.remove_if([](const auto& entry) { return entry.expired(); });
    attachedServices.emplace_back(service);
    service->m_object = std::move(object);
}

std::vector<boost::shared_ptr<IService>> attachedTo(const qxTools::Object& object)
{
    std::vector<boost::shared_ptr<IService>> found;
    for (const auto& entry : attachedServices)
        if (const auto service = entry.lock(); service && service->getObject().get() == &object)
            found.push_back(service);
    return found;
}

} // namespace qxServices
