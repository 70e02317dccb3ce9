#pragma once

#include <pugixml.hpp>

#include <charconv>
#include <stdexcept>
#include <string>

/// A field as a child element: any bytes and any number read back exactly, whatever the locale.
/// Reading throws std::runtime_error for an element that is missing or holds something else.
namespace xmlkro::detail {

pugi::xml_node requiredChild(pugi::xml_node parent, const std::string& name);

[[noreturn]] void failInvalid(pugi::xml_node element);

struct ElementWriter {
    void operator()(const std::string& name, const std::string& bytes);
    void operator()(const std::string& name, bool flag);

    template <class Number>
    void operator()(const std::string& name, Number number)
    {
        char digits[32];
        (*this)(name, std::string(digits, std::to_chars(digits, std::end(digits), number).ptr));
    }

    pugi::xml_node parent;
};

struct ElementReader {
    void operator()(const std::string& name, std::string& bytes) const;
    void operator()(const std::string& name, bool& flag) const;

    template <class Number>
    void operator()(const std::string& name, Number& number) const
    {
        const pugi::xml_node element = requiredChild(parent, name);
        const std::string_view digits = element.child_value();
        const auto [stop, error] = std::from_chars(digits.begin(), digits.end(), number);
        if (error != std::errc() || stop != digits.end())
            failInvalid(element);
    }

    pugi::xml_node parent;
};

} // namespace xmlkro::detail
