#pragma once

#include <qxServices/IService.hpp>

namespace qxServices {

/// Where the host learns that the attached object was modified.
class IEditionService : public IService {
public:
    virtual void notify(boost::shared_ptr<const ObjectMsg> message) = 0;
};

} // namespace qxServices
