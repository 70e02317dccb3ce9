#pragma once

#include <string>

namespace zopLog {

/// Writes each message as the line "[level] file:line: text" on standard error. No level ends the process.
class ZopLogger {
public:
    void error(const std::string& text, const char* file, int line) const;
    void fatal(const std::string& text, const char* file, int line) const;
};

} // namespace zopLog
