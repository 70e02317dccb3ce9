#pragma once

#include <exception>
#include <string>

namespace dbkro {

/// The one error that the client throws itself. Its message is complete text, in Latin-1 bytes.
class dbkroException : public std::exception {
public:
    explicit dbkroException(const std::string& message) : m_message(message) {}

    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

} // namespace dbkro
