/*
 * Backs the run-time pixel type with one constant table of names, C++ types and sizes. The
 * constructor finds a row by name to get its size; makeDynamicType() finds it by C++ type, then
 * constructs from its name.
 */
#include <qxTools/DynamicType.hpp>

#include <stdexcept>
#include <typeinfo>

namespace qxTools {
namespace {

struct KnownType {
    const char* name;
    const std::type_info& type;
    std::size_t size;
};

template <class T>
constexpr KnownType known(const char* name)
{
    return {name, typeid(T), sizeof(T)};
}

// The first row lets the default type's name pass through the constructor, with size 0. char and
// signed char are distinct C++ types, so each has a row.
constexpr KnownType knownTypes[] = {
    {"unspecified pixel type", typeid(void), 0},
    known<char>("char"),
    known<signed char>("signed char"),
    known<unsigned char>("unsigned char"),
    known<short>("signed short"),
    known<unsigned short>("unsigned short"),
    known<int>("signed int"),
    known<unsigned int>("unsigned int"),
    known<float>("float"),
    known<double>("double"),
};

template <class Predicate>
const KnownType& findType(Predicate matches)
{
    for (const KnownType& candidate : knownTypes)
        if (matches(candidate))
            return candidate;
    // Names must match exactly: "short" ends here, since its row is "signed short".
    throw std::invalid_argument("KeyType value incorrect : no corresponding Type in typelist");
}

} // namespace

DynamicType::DynamicType(const std::string& name)
    : m_name(name), m_size(findType([&](const KnownType& candidate) { return name == candidate.name; }).size)
{
}

template <class T>
DynamicType makeDynamicType()
{
    return DynamicType(findType([](const KnownType& candidate) { return candidate.type == typeid(T); }).name);
}

// The template's body is in this source file, so other files link against these instantiations.
template DynamicType makeDynamicType<char>();
template DynamicType makeDynamicType<signed char>();
template DynamicType makeDynamicType<unsigned char>();
template DynamicType makeDynamicType<short>();
template DynamicType makeDynamicType<unsigned short>();
template DynamicType makeDynamicType<int>();
template DynamicType makeDynamicType<unsigned int>();
template DynamicType makeDynamicType<float>();
template DynamicType makeDynamicType<double>();

} // namespace qxTools
