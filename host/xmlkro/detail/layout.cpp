/*
 * Keeps file names taken from a description inside their folder.
 */
#include <xmlkro/detail/layout.hpp>

#include <boost/filesystem/operations.hpp>

#include <algorithm>

namespace xmlkro::detail {

namespace fs = boost::filesystem;

fs::path pathInside(const fs::path& folder, const std::string& relative)
{
    const auto climbs = [](const fs::path& path) {
        return path.is_absolute() || std::find(path.begin(), path.end(), "..") != path.end();
    };
    const fs::path root = fs::canonical(folder);
    // The text is checked first, then the real path: a link to a sibling folder "other" resolves
    // to "../other", which is refused.
    if (climbs(relative) || climbs(fs::weakly_canonical(root / relative).lexically_relative(root)))
        throw std::runtime_error("the path " + relative + " leaves the folder");
    return folder / relative;
}

} // namespace xmlkro::detail
