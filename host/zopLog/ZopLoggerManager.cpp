#include <zopLog/ZopLoggerManager.hpp>

namespace zopLog {

ZopLoggerManager& ZopLoggerManager::getZopLoggerManager()
{
    // Built at the first call; concurrent first calls wait for it.
    static ZopLoggerManager manager;
    return manager;
}

} // namespace zopLog
