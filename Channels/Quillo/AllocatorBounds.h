#pragma once
// The process's allocator, bounded for channels that come and go. glibc gives each new thread
// an arena of its own (up to eight per core) and raises its mapping threshold to the largest
// block freed, so the picture buffers and queues of closed channels' decoder and receive
// threads would stay resident in arenas that nothing uses again.
namespace quillo_memory {

// Once per process, before the first channel; a limit the environment sets is kept.
void BoundAllocator();
// Gives the pages that closed channels freed back to the system, once they add up.
void ReturnFreedMemory();

}  // namespace quillo_memory
