#include "Channels/Quillo/Cache/CacheLog.h"

#include "Platform/KvLogger/KvLogger.h"

namespace quillo_cache {

void CacheLog(int level, const char* text) {
    // Lives to the end of the process: the cache's threads may log until then.
    static KvLogger* const logger = new KvLogger("Quillo");
    logger->Log(level, text);
}

}  // namespace quillo_cache
