#pragma once
// The record cache and the cached player write through the net interface's logger "Quillo";
// texts are GBK.
namespace quillo_cache {

void CacheLog(int level, const char* text);

}  // namespace quillo_cache
