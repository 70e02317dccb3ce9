/*
 * Runs kro::terminalText under a chosen locale and compares the bytes it returns. Text that is
 * valid UTF-8 passes through, other bytes are read as Latin-1, and a character that the locale or
 * the terminal cannot take comes out as "?".
 */
#include <kro/terminalText.hpp>
#include <support/CharacterType.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using support::CharacterType;

struct Printing {
    const char* locale;
    std::string bytes;
    std::string printed;
};

TEST(TerminalText, KeepsWhatTheTerminalReadsAndConvertsLatin1)
{
    const std::string deja = "cette acquisition existe d\xe9j\xe0";
    // The explicit lengths keep the zero byte, at which a string made from the bare literal would
    // end. The expected length is 4 because é takes two bytes in UTF-8.
    const Printing cases[] = {
        {"C.UTF-8", "plain ASCII", "plain ASCII"},
        {"C.UTF-8", deja, "cette acquisition existe déjà"},
        {"C.UTF-8", "Müller", "Müller"},
        {"C.UTF-8", std::string("a\0\xe9", 3), std::string("a\0é", 4)},
        // A UTF-8 sequence cut at its end is not UTF-8.
        {"C.UTF-8", "ends in \xc3", "ends in Ã"},
        // The C1 controls, and the first characters beyond them.
        {"C.UTF-8", "CSI \x9b[2J, \x80\x9f", "CSI ?[2J, ??"},
        {"C.UTF-8", "\xa0\xab 20\xb0 \xbb", "\u00a0« 20° »"},
        {"C", deja, "cette acquisition existe d?j?"},
        {"C", "plain ASCII", "plain ASCII"},
    };
    for (const Printing& row : cases) {
        const CharacterType type(row.locale);
        EXPECT_EQ(kro::terminalText(row.bytes), row.printed) << row.locale << ' ' << row.bytes;
    }
}

TEST(TerminalText, ConvertsATextLongerThanOneBufferWhole)
{
    const CharacterType type("C.UTF-8");
    std::string latin1;
    std::string utf8;
    // Each round adds 4 bytes of Latin-1 and 6 of UTF-8, so 4000 bytes must become 6000: the
    // result outgrows its input.
    for (int i = 0; i < 1000; ++i) {
        latin1 += "\xe9t\xe9 ";
        utf8 += "été ";
    }
    EXPECT_EQ(kro::terminalText(latin1), utf8);
}

} // namespace
