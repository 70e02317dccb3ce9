#pragma once

#include <ravIO/ImageReader.hpp>

namespace krohost {

/// Fills the image from an INR file. Throws qxTools::Failed.
inline void readPixels(const boost::shared_ptr<data::Image>& image, const boost::filesystem::path& file)
{
    ravIO::ImageReader reader;
    reader.setObject(image);
    data::location::getLocation<data::location::SingleFile>(reader)->setPath(file);
    reader.read();
}

} // namespace krohost
