/*
 * Puts a buffer in front of each standard stream that collects text until a newline or flush,
 * converts it with kro::terminalText and passes it to the stream's former buffer.
 */
#include <terminal/Streams.hpp>

#include <kro/terminalText.hpp>

#include <clocale>
#include <iostream>

namespace terminal {

Streams::Streams() : m_out(std::cout), m_err(std::cerr), m_log(std::clog)
{
    std::setlocale(LC_CTYPE, "");
}

Streams::~Streams() = default;

Streams::Lines::Lines(std::ostream& stream) : m_stream(stream), m_terminal(stream.rdbuf(this)) {}

Streams::Lines::~Lines()
{
    // An unfinished last line is written out first; then the stream gets its own buffer back, as
    // this one is about to vanish.
    sync();
    m_stream.rdbuf(m_terminal);
}

int Streams::Lines::overflow(int character)
{
    if (character == traits_type::eof())
        return sync() == 0 ? traits_type::not_eof(character) : traits_type::eof();
    m_pending += traits_type::to_char_type(character);
    if (character == '\n' && sync() != 0)
        return traits_type::eof();
    return character;
}

int Streams::Lines::sync()
{
    if (!m_pending.empty()) {
        const std::string text = kro::terminalText(m_pending);
        m_pending.clear();
        if (m_terminal->sputn(text.data(), static_cast<std::streamsize>(text.size())) !=
            static_cast<std::streamsize>(text.size()))
            return -1;
    }
    return m_terminal->pubsync();
}

} // namespace terminal
