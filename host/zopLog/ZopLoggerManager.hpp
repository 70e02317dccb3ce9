/*
 * Gives the whole process one shared logger, reached through a single manager.
 */
#pragma once

#include <zopLog/ZopLogger.hpp>

namespace zopLog {

class ZopLoggerManager {
public:
    static ZopLoggerManager& getZopLoggerManager();

    ZopLogger& getMainZopLogger() { return m_mainLogger; }

private:
    ZopLogger m_mainLogger;
};

} // namespace zopLog
