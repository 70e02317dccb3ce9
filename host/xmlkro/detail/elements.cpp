/*
 * Stores field values as the text of child elements and reads them back. Bytes become characters
 * of the same number, or hexadecimal digits under an "encoding" attribute if a control character
 * is among them, and the reader undoes these steps in reverse. Missing and malformed elements are
 * reported with their path in the document.
 */
#include <xmlkro/detail/elements.hpp>

#include <boost/algorithm/hex.hpp>

#include <algorithm>

namespace xmlkro::detail {

pugi::xml_node requiredChild(pugi::xml_node parent, const std::string& name)
{
    if (const pugi::xml_node child = parent.child(name.c_str()))
        return child;
    throw std::runtime_error("the element " + parent.path() + "/" + name + " is missing");
}

void failInvalid(pugi::xml_node element)
{
    throw std::runtime_error("the element " + element.path() + " has an invalid value");
}

void ElementWriter::operator()(const std::string& name, const std::string& bytes)
{
    pugi::xml_node element = parent.append_child(name.c_str());
    // XML forbids most control characters and rewrites line ends; scanners pad identifiers with NUL.
    if (std::any_of(bytes.begin(), bytes.end(), [](unsigned char byte) { return byte < ' '; })) {
        element.append_attribute("encoding") = "hex";
        element.text() = boost::algorithm::hex(bytes).c_str();
        return;
    }
    // Byte 0xE9 becomes U+00E9, which takes two bytes in UTF-8. Any byte has such a character, so
    // this step cannot fail.
    std::wstring characters;
    for (const unsigned char byte : bytes)
        characters += byte;
    element.text() = pugi::as_utf8(characters).c_str();
}

void ElementWriter::operator()(const std::string& name, bool flag)
{
    parent.append_child(name.c_str()).text() = flag;
}

void ElementReader::operator()(const std::string& name, std::string& bytes) const
{
    const pugi::xml_node element = requiredChild(parent, name);
    bytes.clear();
    // A character above 0xFF stands for no byte, so the writer cannot have produced it.
    for (const wchar_t character : pugi::as_wide(element.child_value())) {
        if (character > 0xFF)
            failInvalid(element);
        bytes += static_cast<char>(character);
    }
    try {
        if (element.attribute("encoding").value() == std::string_view("hex"))
            bytes = boost::algorithm::unhex(bytes);
    } catch (const boost::algorithm::hex_decode_error&) {
        failInvalid(element);
    }
}

void ElementReader::operator()(const std::string& name, bool& flag) const
{
    const pugi::xml_node element = requiredChild(parent, name);
    const std::string_view text = element.child_value();
    // as_bool() would quietly read a text such as "maybe" as false; comparing the whole text
    // refuses it.
    if (text != "true" && text != "false")
        failInvalid(element);
    flag = text == "true";
}

} // namespace xmlkro::detail
