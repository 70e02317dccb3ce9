#pragma once

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include <string>

namespace suvo {

/// Reads a decimal text as an 8-bit number; `T` is `unsigned char` or `char`.
/// Throws boost::bad_lexical_cast when the text is no number or out of range.
template <class T>
T Convert(std::string text);

} // namespace suvo
