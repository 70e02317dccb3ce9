#include <suvo/Convert.hpp>

#include <boost/lexical_cast.hpp>

#include <cstdint>
#include <limits>
#include <type_traits>

namespace suvo {

template <class T>
T Convert(std::string text)
{
    // Plain char is unsigned on some platforms; the accepted range is the same everywhere.
    using Range = std::numeric_limits<std::conditional_t<std::is_same_v<T, char>, signed char, T>>;
    const auto number = boost::lexical_cast<std::int32_t>(text);
    if (number < Range::min() || number > Range::max())
        throw boost::bad_lexical_cast();
    return static_cast<T>(number);
}

template unsigned char Convert<unsigned char>(std::string);
template char Convert<char>(std::string);

} // namespace suvo
