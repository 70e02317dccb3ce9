#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace terminal {

/// For as long as it lives, what the program and the libraries write to std::cout, std::cerr and std::clog
/// reaches the terminal in its encoding, each line or flushed piece converted by kro::terminalText. Takes
/// the character type of the user's locale, and no other part of it. One per program, made first in main.
class Streams {
public:
    Streams();
    ~Streams();
    Streams(const Streams&) = delete;
    Streams& operator=(const Streams&) = delete;

private:
    class Lines : public std::streambuf {
    public:
        explicit Lines(std::ostream& stream);
        ~Lines() override;

    protected:
        int overflow(int character) override;
        int sync() override;

    private:
        std::ostream& m_stream;
        std::streambuf* m_terminal;
        std::string m_pending;
    };

    Lines m_out;
    Lines m_err;
    Lines m_log;
};

} // namespace terminal
