#pragma once

#include <qxData/Object.hpp>
#include <qxTools/Factory.hpp>

#include <boost/filesystem/path.hpp>

/// Where a reader or a writer finds its files.
namespace data::location {

class ILocation : public Object {};

class Folder : public ILocation {
public:
    const boost::filesystem::path& getFolder() const { return m_folder; }
    void setFolder(boost::filesystem::path value) { m_folder = std::move(value); }

private:
    boost::filesystem::path m_folder;
};

class SingleFile : public ILocation {
public:
    const boost::filesystem::path& getPath() const { return m_path; }
    void setPath(boost::filesystem::path value) { m_path = std::move(value); }

private:
    boost::filesystem::path m_path;
};

/// The location of a reader or a writer, which is given a new one when it has none of that kind.
template <class Location, class ReaderOrWriter>
boost::shared_ptr<Location> getLocation(ReaderOrWriter& owner)
{
    auto location = boost::dynamic_pointer_cast<Location>(owner.getLocation());
    if (!location) {
        location = qxTools::Factory::New<Location>();
        owner.setLocation(location);
    }
    return location;
}

} // namespace data::location
