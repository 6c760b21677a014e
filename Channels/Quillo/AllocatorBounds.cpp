#include "Channels/Quillo/AllocatorBounds.h"

#include <malloc.h>

#include <cstdlib>
#include <mutex>

namespace quillo_memory {
namespace {

// A few arenas serve the channels' threads; more only spread freed blocks thinner.
constexpr int kArenas = 4;
// Blocks from this size up (a picture, a frame buffer) are mapped and unmapped on their own.
constexpr int kMapThreshold = 256 * 1024;
// Freed bytes the arenas may gather before they are given back: a trim walks every arena
// under its lock, too dear for each close while other channels decode.
constexpr size_t kFreeSlack = 32u << 20;

std::mutex g_trimLock;
size_t g_freeAtTrim = 0;  // guarded by g_trimLock: the arenas' free bytes after the last trim

}  // namespace

void BoundAllocator() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (std::getenv("MALLOC_ARENA_MAX") == nullptr) mallopt(M_ARENA_MAX, kArenas);
        // A fixed threshold also stops glibc raising it after each large free.
        if (std::getenv("MALLOC_MMAP_THRESHOLD_") == nullptr)
            mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    });
}

void ReturnFreedMemory() {
    const size_t free = mallinfo2().fordblks;
    std::lock_guard<std::mutex> guard(g_trimLock);
    // Free bytes taken up again since the last trim are resident again when freed once more.
    if (free < g_freeAtTrim) g_freeAtTrim = free;
    if (free - g_freeAtTrim < kFreeSlack) return;
    malloc_trim(0);
    g_freeAtTrim = mallinfo2().fordblks;
}

}  // namespace quillo_memory
