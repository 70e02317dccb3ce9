#pragma once

#include <qxServices/IService.hpp>

namespace io {

/// A service whose updating() writes its object to files.
class IWriter : public qxServices::IService {
public:
    ~IWriter() override;

    /// Asks the user where to write.
    virtual void configureWithIHM() = 0;

    /// The name under which the host keeps the service's settings.
    virtual std::string getPersistanceId() = 0;
};

} // namespace io
