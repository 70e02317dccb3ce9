#pragma once

#include <string>

namespace kro {

/// A text of the model or a message of the libraries, as bytes to print on a terminal in the encoding of
/// the C library's locale (a program takes the user's with `std::setlocale(LC_ALL, "")`). Bytes valid in
/// that encoding are kept; any other text is read as Latin-1, the libraries' encoding, and what the
/// terminal's encoding lacks, a control character among them, becomes "?". The texts themselves stay bytes:
/// this is for printing only.
std::string terminalText(const std::string& bytes);

} // namespace kro
