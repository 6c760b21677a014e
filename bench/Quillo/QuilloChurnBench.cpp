// Live channels opened and closed over and over from 4 threads, 50 open at a time, each
// decoding the test platform's stream for its frame callback, for a while (60 s by default,
// or the seconds given). Prints the process's resident size before the first channel, its
// peak and mean while they run, and after every channel is closed: what the decoders, queues
// and caches of closed channels keep.
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Channels/Quillo/CQuillo.h"
#include "Testing/Platform/TestPattern.h"
#include "bench/Quillo/PlatformProcess.h"

namespace quillo_churn_bench {

using quillo_bench_support::kPassword;
using quillo_bench_support::kUser;
using quillo_bench_support::PlatformProcess;

constexpr const char* kCamera = "34020000001310000001";
constexpr int kThreads = 4;
constexpr int kOpenAtOnce = 50;
constexpr int kPerThread = (kOpenAtOnce + kThreads - 1) / kThreads;

double ResidentMiB() {
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(statm);
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void CountFrame(long, void*, long, long, void* user) {
    static_cast<std::atomic<long>*>(user)->fetch_add(1, std::memory_order_relaxed);
}

// One thread's share: keeps its channels open, closing the oldest and opening a new one each
// step, until told to stop; then closes what it holds.
void Churn(CQuillo& quillo, const std::atomic<bool>& stop, std::atomic<long>& frames,
           std::atomic<long>& opened, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> holdMs(20, 200);
    std::deque<long> open;
    while (!stop.load()) {
        const long channel = quillo.StartRealPlay(kCamera, 0, nullptr, nullptr);
        if (channel > 0) {
            quillo.SetAVFrameCallback(channel, &CountFrame, &frames);
            open.push_back(channel);
            opened.fetch_add(1);
        }
        if (static_cast<int>(open.size()) >= kPerThread) {
            quillo.StopRealPlay(open.front());
            open.pop_front();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs(random)));
    }
    for (long channel : open) quillo.StopRealPlay(channel);
}

int Main(int seconds) {
    const std::string folder = std::filesystem::temp_directory_path().string() + "/kvchurnbench";
    std::filesystem::create_directories(folder);
    const std::string media = folder + "/d1.ps";
    kvtest::TestPatternSpec spec;
    spec.width = 704;
    spec.height = 576;
    std::string error;
    if (!kvtest::TestPattern::Make(spec, media, &error)) {
        std::fprintf(stderr, "cannot make the stream: %s\n", error.c_str());
        return 1;
    }
    PlatformProcess platform(media, kUser, kPassword);
    IKvNetIFNotifier notifier;
    CQuillo* quillo = quillo_bench_support::LogIn(platform, &notifier);
    if (quillo == nullptr) return 1;
    const double before = ResidentMiB();
    std::atomic<bool> stop{false};
    std::atomic<long> frames{0};
    std::atomic<long> opened{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(Churn, std::ref(*quillo), std::cref(stop), std::ref(frames),
                             std::ref(opened), 17u + static_cast<unsigned>(i));
    double peak = 0;
    double sum = 0;
    int samples = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double now = ResidentMiB();
        peak = std::max(peak, now);
        sum += now;
        ++samples;
    }
    stop.store(true);
    for (std::thread& t : threads) t.join();
    const double after = ResidentMiB();
    std::printf("%d channels at a time from %d threads for %d s: %ld opened, %ld frames decoded\n",
                kOpenAtOnce, kThreads, seconds, opened.load(), frames.load());
    std::printf(
        "resident size: before %.1f MiB, while running mean %.1f MiB and peak %.1f MiB, "
        "after every channel closed %.1f MiB (%.1f MiB above before)\n",
        before, samples > 0 ? sum / samples : 0.0, peak, after, after - before);
    quillo->Logout();
    CQuillo::DestroyInterface(quillo);
    CQuillo::UnInit();
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace quillo_churn_bench

int main(int argc, char** argv) {
    setenv("KV_AUDIO", "null", 0);
    QCoreApplication app(argc, argv);
    try {
        return quillo_churn_bench::Main(argc > 1 ? std::max(1, std::atoi(argv[1])) : 60);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "QuilloChurnBench: %s\n", e.what());
        return 1;
    }
}
