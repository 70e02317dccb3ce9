#pragma once

#include <clocale>
#include <stdexcept>
#include <string>

namespace support {

/// The C library's character type set to that of `locale` for as long as it lives, as a program does that
/// takes the user's locale.
class CharacterType {
public:
    explicit CharacterType(const char* locale) : m_former(std::setlocale(LC_CTYPE, nullptr))
    {
        if (!std::setlocale(LC_CTYPE, locale))
            throw std::runtime_error(std::string("no locale ") + locale);
    }
    ~CharacterType() { std::setlocale(LC_CTYPE, m_former.c_str()); }
    CharacterType(const CharacterType&) = delete;
    CharacterType& operator=(const CharacterType&) = delete;

private:
    std::string m_former;
};

} // namespace support
