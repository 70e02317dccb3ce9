#pragma once

#include <string>
#include <typeinfo>

namespace qxTools {

/// The names of a type. The examples are those of `a::b::C`.
class Demangler {
public:
    explicit Demangler(const std::type_info& type);

    /// "C".
    std::string getLeafClassname() const;
    /// "a::b::C", like getFullClassname().
    std::string getClassname() const { return m_name; }
    std::string getFullClassname() const { return m_name; }
    /// "::a::b::C".
    std::string getRootedClassname() const { return "::" + m_name; }
    /// "a::b".
    std::string getNamespace() const;

private:
    std::string m_name;
    std::size_t m_lastSeparator;
};

template <class T>
std::string getClassname()
{
    return Demangler(typeid(T)).getClassname();
}

} // namespace qxTools
