#pragma once

#include <qxServices/IService.hpp>

#include <boost/filesystem/path.hpp>

#include <vector>

namespace io {

/// A service whose updating() fills its object from files.
class IReader : public qxServices::IService {
public:
    ~IReader() override;

    /// Asks the user what to read.
    virtual void configureWithIHM() = 0;

    /// For the readers that leave the choice of a file to the host.
    virtual std::vector<std::string> getSupportedExtensions() { return {}; }
    virtual std::string getSelectorDialogTitle() { return "Choose a file"; }
    virtual void setLocation(boost::filesystem::path location) { m_location = std::move(location); }
    virtual boost::filesystem::path getLocation() { return m_location; }

private:
    boost::filesystem::path m_location;
};

} // namespace io
