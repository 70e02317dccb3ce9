#pragma once

#include <kro/CAcquisition.hpp>

#include <boost/filesystem/path.hpp>

namespace seed {

/// Gives the acquisition a generated abdomen, `width` voxels across, as its image, and a reconstruction with
/// its mask for each organ, which joins the organ dictionary. The INR files are written below `root`, in the
/// folder of the image's path.
void scanPhantom(kro::CAcquisition& acquisition, unsigned int width, const boost::filesystem::path& root);

} // namespace seed
