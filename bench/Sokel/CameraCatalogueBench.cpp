// Loading the camera catalogue: a QueryCamera to the test platform, run as a program of its
// own on loopback, which answers with generated cameras in parts of 100 (each part sent when
// the previous one was answered), until onQueryCameraR has the whole list. The real time
// includes the platform and the round trips; the CPU time is this process alone, that is
// the library's share: SIP, the MANSCDP parse of each part, the join and the callback. The
// counter load_cpu_ms is the CPU time per load less the idle share measured before, and
// idle_cpu_ms_per_s that share (target: under 1 ms per second). For the 10,000 cameras over
// TCP, codec_cpu_ms is the part of a load that the codec takes: the loaded cameras written
// again as bodies of 100 and read as the library reads each part (parse, then conversion to
// cameras), on one thread; rest_cpu_ms is the load less that.
// Targets: under 200 ms of library time per load of 10,000; the 100,000-camera load over UDP
// within 1.5 times its CPU over TCP (printed at the end).
//
//   build/bench/SokelBench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Signalling/Codec/CatalogConversions.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/INetNotifier.h"
#include "Signalling/Session/NetServer.h"
#include "Signalling/Session/NetSession.h"
#include "Signalling/Session/SokelDll.h"

extern char** environ;

namespace {

// The protocols of SokelDll::CreateServer.
constexpr int kUdp = 1;
constexpr int kTcp = 2;
constexpr const char* kUser = "34020000002220000001";
constexpr const char* kPassword = "bench";
constexpr const char* kOwnId = "34020000002020000001";
constexpr auto kLoadDeadline = std::chrono::seconds(120);
constexpr auto kIdleSpell = std::chrono::seconds(2);

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double WallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string ProgramFolder() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string text(path, static_cast<std::size_t>(n));
    return text.substr(0, text.rfind('/'));
}

// The test platform as a child program: started with an argument vector, stopped with
// SIGTERM when this goes.
class PlatformProgram {
public:
    explicit PlatformProgram(const std::vector<std::string>& args) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        output_ = pipeFds[0];
    }
    ~PlatformProgram() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    PlatformProgram(const PlatformProgram&) = delete;
    PlatformProgram& operator=(const PlatformProgram&) = delete;

    // The next line it writes; empty when none comes in time.
    std::string ReadLine(std::chrono::milliseconds deadline) {
        auto end = std::chrono::steady_clock::now() + deadline;
        while (true) {
            std::size_t newline = pending_.find('\n');
            if (newline != std::string::npos) {
                std::string line = pending_.substr(0, newline);
                pending_.erase(0, newline + 1);
                return line;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd p{output_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char buffer[512];
            ssize_t n = read(output_, buffer, sizeof buffer);
            if (n <= 0) return {};
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
};

class CameraWaiter : public SOKEL_LIB::INetNotifier {
public:
    long onQueryCameraR(SOKEL_LIB::NetSession*, int sn, int result,
                        std::vector<KvDOMAIN::Camera>& cameras) override {
        {
            std::lock_guard<std::mutex> guard(lock_);
            sn_ = sn;
            result_ = result;
            count_ = cameras.size();
            if (keep_) kept_ = cameras;
        }
        done_.notify_all();
        return 0;
    }
    // The number of cameras of the query's callback; -1 when it failed or did not come.
    long WaitFor(long sn) {
        std::unique_lock<std::mutex> lock(lock_);
        if (!done_.wait_for(lock, kLoadDeadline, [&] { return sn_ == sn; })) return -1;
        return result_ == 0 ? static_cast<long>(count_) : -1;
    }

    // The cameras of the next callbacks are kept (a copy, outside the measured loads).
    void Keep() {
        std::lock_guard<std::mutex> guard(lock_);
        keep_ = true;
    }
    std::vector<KvDOMAIN::Camera> Kept() {
        std::lock_guard<std::mutex> guard(lock_);
        return kept_;
    }

private:
    std::mutex lock_;
    std::condition_variable done_;
    bool keep_ = false;                   // guarded by lock_
    std::vector<KvDOMAIN::Camera> kept_;  // guarded by lock_
    long sn_ = -1;                        // guarded by lock_
    int result_ = -1;                     // guarded by lock_
    std::size_t count_ = 0;               // guarded by lock_
};

// The catalogue as the platform sends it: parts of 100 cameras.
std::vector<std::string> CatalogueParts(const std::vector<KvDOMAIN::Camera>& cameras) {
    constexpr std::size_t kPerPart = 100;
    std::vector<std::string> parts;
    for (std::size_t first = 0; first < cameras.size(); first += kPerPart) {
        DeviceDirInfoResponseCmd answer;
        answer.CmdType = kCmdCameraList;
        answer.SN = 1;
        answer.SumNum = static_cast<int>(cameras.size());
        for (std::size_t i = first; i < first + kPerPart && i < cameras.size(); ++i) {
            CatalogItem item;
            CameraToCatalogItem(cameras[i], item);
            answer.DeviceList.push_back(item);
        }
        std::string xml;
        if (GetDeviceDirInfoResponseCmdXML(answer, xml)) parts.push_back(std::move(xml));
    }
    return parts;
}

// The codec's share of one load: every part read and its entries made cameras, as the
// library does with each part it receives; CPU milliseconds of this thread.
double CodecCpuMs(const std::vector<std::string>& parts) {
    constexpr int kRounds = 5;
    double start = ThreadCpuMs();
    for (int round = 0; round < kRounds; ++round) {
        for (const std::string& part : parts) {
            DeviceDirInfoResponseCmd record;
            if (!ParseDeviceDirInfoResponseCmdXML(record, part)) return -1;
            std::vector<KvDOMAIN::Camera> cameras(record.DeviceList.size());
            for (std::size_t i = 0; i < cameras.size(); ++i) {
                CatalogItemToCamera(record.DeviceList[i], cameras[i]);
            }
            benchmark::DoNotOptimize(cameras.data());
        }
    }
    return (ThreadCpuMs() - start) / kRounds;
}

// The library CPU per load of each run, by protocol and number of cameras, for the ratio
// printed at the end.
std::map<std::pair<int, int>, double>& LoadCpu() {
    static std::map<std::pair<int, int>, double> loads;
    return loads;
}

void LoadCameraCatalogue(benchmark::State& state, int protocol, int cameraCount, bool split) {
    char usersFile[] = "/tmp/sokel-bench-users-XXXXXX";
    int fd = mkstemp(usersFile);
    if (fd < 0) {
        state.SkipWithError("no users file");
        return;
    }
    std::string users = std::string(kUser) + ":" + kPassword + "\n";
    bool written = write(fd, users.data(), users.size()) == static_cast<ssize_t>(users.size());
    close(fd);
    PlatformProgram platform({ProgramFolder() + "/../bin/TestPlatform", "--sip-port", "0",
                              "--cameras", std::to_string(cameraCount), "--full-right-cameras", "0",
                              "--users-file", usersFile,
                              "--quiet"});
    std::string line = platform.ReadLine(std::chrono::seconds(20));
    unlink(usersFile);
    std::size_t colon = line.rfind(':', line.find(" (UDP"));
    if (!written || line.rfind("TestPlatform: SIP", 0) != 0 || colon == std::string::npos) {
        state.SkipWithError("the test platform did not start");
        return;
    }
    int port = std::atoi(line.c_str() + colon + 1);

    SOKEL_LIB::SokelDll::Init();
    CameraWaiter waiter;
    SOKEL_LIB::NetServer* server =
        SOKEL_LIB::SokelDll::CreateServer("", "127.0.0.1", 0, protocol, "255.255.255.0");
    server->SetNotifier(&waiter);
    server->Start();
    SOKEL_LIB::NetSession* session = server->CreateSession();
    if (session->Login("127.0.0.1", port, kOwnId, kUser, kPassword, 2) < 0) {
        state.SkipWithError("login refused");
    } else {
        double idleCpu = ProcessCpuMs();
        double idleWall = WallMs();
        std::this_thread::sleep_for(kIdleSpell);
        double idleRate = (ProcessCpuMs() - idleCpu) / (WallMs() - idleWall);
        double cpu = ProcessCpuMs();
        double wall = WallMs();
        for (auto _ : state) {
            long sn = session->QueryCamera();
            if (sn < 0 || waiter.WaitFor(sn) != cameraCount) {
                state.SkipWithError("the catalogue did not load whole");
                break;
            }
        }
        cpu = ProcessCpuMs() - cpu;
        wall = WallMs() - wall;
        double loads = static_cast<double>(state.iterations());
        state.counters["cameras"] = cameraCount;
        state.counters["idle_cpu_ms_per_s"] = idleRate * 1000;
        double load = (cpu - idleRate * wall) / loads;
        state.counters["load_cpu_ms"] = load;
        LoadCpu()[{protocol, cameraCount}] = load;
        if (split) {
            waiter.Keep();
            long sn = session->QueryCamera();
            if (sn >= 0 && waiter.WaitFor(sn) == cameraCount) {
                double codec = CodecCpuMs(CatalogueParts(waiter.Kept()));
                state.counters["codec_cpu_ms"] = codec;
                state.counters["rest_cpu_ms"] = load - codec;
            }
        }
        session->Logout();
    }
    SOKEL_LIB::SokelDll::DestroyServer(server->GetServerID());
}

// CPU time is the whole process's: every thread of the library that took part.
BENCHMARK_CAPTURE(LoadCameraCatalogue, tcp_10000, kTcp, 10000, true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(LoadCameraCatalogue, udp_100000, kUdp, 100000, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(LoadCameraCatalogue, tcp_100000, kTcp, 100000, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double udp = LoadCpu()[{kUdp, 100000}];
    double tcp = LoadCpu()[{kTcp, 100000}];
    if (udp > 0 && tcp > 0) {
        std::printf(
            "100,000-camera catalogue, library CPU per load: UDP %.0f ms, TCP %.0f ms: %.2f "
            "(target at most 1.5)\n",
            udp, tcp, udp / tcp);
    }
    return 0;
}
