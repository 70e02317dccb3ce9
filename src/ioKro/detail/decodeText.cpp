/*
 * Tries the locale first; an empty result, wxWidgets' sign of a failed conversion, selects
 * Latin-1.
 */
#include <ioKro/detail/decodeText.hpp>

namespace ioKro::detail {

wxString decodeText(const std::string& bytes)
{
    const wxString local(bytes.data(), wxConvLocal, bytes.size());
    return local.empty() ? wxString(bytes.data(), wxConvISO8859_1, bytes.size()) : local;
}

} // namespace ioKro::detail
