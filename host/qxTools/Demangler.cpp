/*
 * Demangles once and splits at the last `::` that is not after the first `<`, so `a::b<c::D>` has
 * the leaf `b<c::D>` and the namespace `a`.
 */
#include <qxTools/Demangler.hpp>

#include <boost/core/demangle.hpp>

namespace qxTools {

// Template arguments have separators of their own.
Demangler::Demangler(const std::type_info& type)
    : m_name(boost::core::demangle(type.name())), m_lastSeparator(m_name.rfind("::", m_name.find('<')))
{
}

std::string Demangler::getLeafClassname() const
{
    return m_lastSeparator == std::string::npos ? m_name : m_name.substr(m_lastSeparator + 2);
}

std::string Demangler::getNamespace() const
{
    return m_lastSeparator == std::string::npos ? "" : m_name.substr(0, m_lastSeparator);
}

} // namespace qxTools
