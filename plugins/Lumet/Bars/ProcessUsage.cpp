/*
 * Reads processor time and memory figures from the Linux system interfaces and turns them into
 * percentages and bar widths. Processor usage is a difference between two calls, so the one shared
 * sampler measures from whichever gauge asked last. The readers return false on failure and leave
 * their output untouched.
 */
#include "plugins/Lumet/Bars/ProcessUsage.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace lumet {

namespace {

constexpr uint64_t k100nsPerSecond = 10000000;

uint64_t To100ns(const timeval& t) {
    return static_cast<uint64_t>(t.tv_sec) * k100nsPerSecond +
           static_cast<uint64_t>(t.tv_usec) * 10;
}

bool ReadProcessTime(uint64_t* time) {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return false;
    *time = To100ns(usage.ru_utime) + To100ns(usage.ru_stime);
    return true;
}

// The system time as a 100-nanosecond count.
uint64_t WallTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint64_t>(now.tv_sec) * k100nsPerSecond +
           static_cast<uint64_t>(now.tv_nsec) / 100;
}

// Shared by every processor gauge; GUI thread only.
int g_processors = -1;
CpuUsageSampler g_cpuSampler;

}  // namespace

int CpuUsageSampler::Sample(uint64_t processTime, uint64_t wallTime, int processors) {
    // Spreads the time over the processors: one thread busy for a full second on four gives
    // 10000000 / 4 = 2500000, which comes out below as 25 %.
    const uint64_t process = processTime / static_cast<uint64_t>(processors > 0 ? processors : 1);
    // Zero marks a sampler that is not primed, so a stored process count of 0 primes again.
    if (lastProcess_ == 0 || lastWall_ == 0) {
        lastProcess_ = process;
        lastWall_ = wallTime;
        return -1;
    }
    // Avoids a division by zero, and keeps the old sample so the interval goes on growing.
    if (wallTime == lastWall_) return -1;
    const int64_t wallDelta = static_cast<int64_t>(wallTime - lastWall_);
    const int64_t processDelta = static_cast<int64_t>(process - lastProcess_);
    lastProcess_ = process;
    lastWall_ = wallTime;
    // Adding half the divisor rounds a positive share to the nearest percent.
    return static_cast<int>((processDelta * 100 + wallDelta / 2) / wallDelta);
}

int GetProcessCpuUsage() {
    // The count is cached; a failed query leaves -1, so the next call asks again and Sample
    // meanwhile divides by 1.
    if (g_processors < 0) g_processors = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    uint64_t process = 0;
    if (!ReadProcessTime(&process)) return -1;
    return g_cpuSampler.Sample(process, WallTime(), g_processors);
}

namespace test {
void ResetCpuUsageSampling() { g_cpuSampler = CpuUsageSampler(); }
}  // namespace test

bool ReadMemoryTotal(uint64_t* bytes) {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return false;
    *bytes = static_cast<uint64_t>(info.totalram) * info.mem_unit;
    return true;
}

bool ReadResidentSet(uint64_t* bytes) {
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return false;
    unsigned long long size = 0, resident = 0;
    // Both fields count pages; the first is read only to reach the second.
    const bool read = std::fscanf(file, "%llu %llu", &size, &resident) == 2;
    std::fclose(file);
    if (!read) return false;
    *bytes = static_cast<uint64_t>(resident) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    return true;
}

int MemoryPercent(uint64_t used, uint64_t total) {
    if (total == 0) return 0;
    return static_cast<int>(used * 100 / total);
}

uint64_t GaugeMemoryTotal(uint64_t physical) {
    constexpr uint64_t kCountTop = 0xFFFFFFFFu;
    // A 16 GiB machine counts as 4294967295 bytes, so 512 MiB in use shows as 12 %.
    return physical < kCountTop ? physical : kCountTop;
}

int GaugeFillWidth(int width, int percent) {
    if (percent <= 0 || width <= 0) return 0;
    return width * percent / 100;
}

}  // namespace lumet
