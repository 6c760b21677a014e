#pragma once
// What the resource gauges read of the client process: its share of all processors since the
// previous sample, and its resident memory as a share of the machine's physical memory.
#include <cstdint>

namespace lumet {

// One processor gauge's arithmetic on 100-nanosecond counts: the first sample only primes,
// a sample at the same wall-clock count changes nothing; both give -1.
class CpuUsageSampler {
public:
    // processTime: kernel + user time of the process over all its threads.
    int Sample(uint64_t processTime, uint64_t wallTime, int processors);

private:
    uint64_t lastProcess_ = 0;
    uint64_t lastWall_ = 0;
};

// The processor percentage of this process since the previous call, shared by every
// processor gauge (GUI thread only); -1 on the first call or when the times cannot be read.
int GetProcessCpuUsage();

namespace test {
// Forgets the shared sample, so that the next call primes again.
void ResetCpuUsageSampling();
}  // namespace test

// Physical memory and this process's resident set, in bytes; false when unreadable.
bool ReadMemoryTotal(uint64_t* bytes);
bool ReadResidentSet(uint64_t* bytes);
// used * 100 / total in 64 bits; 0 for a total of 0.
int MemoryPercent(uint64_t used, uint64_t total);
// The physical memory as the gauge counts it: a 32-bit count of bytes, which a machine of 4 GiB
// or more fills to its top.
uint64_t GaugeMemoryTotal(uint64_t physical);

// Pixels of a gauge bar filled at the percentage (negative values fill nothing).
int GaugeFillWidth(int width, int percent);

}  // namespace lumet
