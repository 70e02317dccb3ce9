/*
 * Formats a message with its level and place for std::clog. std::endl flushes it, so the line is
 * out before the caller goes on.
 */
#include <zopLog/ZopLogger.hpp>

#include <iostream>

namespace zopLog {
namespace {

void write(const char* level, const std::string& text, const char* file, int line)
{
    std::clog << '[' << level << "] " << file << ':' << line << ": " << text << std::endl;
}

} // namespace

void ZopLogger::error(const std::string& text, const char* file, int line) const
{
    write("error", text, file, line);
}

void ZopLogger::fatal(const std::string& text, const char* file, int line) const
{
    write("fatal", text, file, line);
}

} // namespace zopLog
