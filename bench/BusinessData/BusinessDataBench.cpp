// Merging a camera answer and a custom-group member answer into the caches, and copying the
// cameras out, each against the plain std::map / std::vector work on the same records in the
// same run; then 10,000 device-status records delivered to four listeners.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Business/Data/DataManagerImpl.h"
#include "Business/Data/DeviceStatusWorker.h"
#include "Business/Data/IRemoteDataManager.h"
#include "Business/Data/RemoteDataManager.h"
#include "Common/Domain/CopyText.h"

namespace {

using CameraMap = std::map<std::string, KvDOMAIN::Camera>;

// Pads the number to seven digits behind a prefix of 13, so every id has 20 characters: 42 gives
// 34020000001320000042. The number must have no more than seven digits, because 7 - digits.size()
// is unsigned and would wrap round for a longer one.
std::string Id(int n) {
    const std::string digits = std::to_string(n);
    return "3402000000132" + std::string(7 - digits.size(), '0') + digits;
}

// Cameras as a catalogue answer fills them: ids, names and the texts of the device.
std::vector<KvDOMAIN::Camera> Cameras(int count) {
    std::vector<KvDOMAIN::Camera> cameras(count);
    for (int i = 0; i < count; ++i) {
        KvDOMAIN::Camera& c = cameras[i];
        CopyText(c.DeviceID, Id(i));
        c.Name = "监控点 " + std::to_string(i);
        c.Manufacturer = "Manufacturer";
        c.Model = "IPC-Model";
        c.Owner = "Owner";
        c.CivilCode = "340200";
        c.Address = "Address of camera " + std::to_string(i);
        // The last part runs from 0 to 249 and then repeats, so camera 250 shares its address with
        // camera 0; the ids stay distinct.
        c.IPAddress = "192.168.1." + std::to_string(i % 250);
        CopyText(c.ParentID, "34020000002160000001");
        c.Status = i % 2;
    }
    return cameras;
}

// Members spread over 100 groups.
std::vector<KvDOMAIN::Group_Camera> Members(int count) {
    std::vector<KvDOMAIN::Group_Camera> members(count);
    for (int i = 0; i < count; ++i) {
        CopyText(members[i].CameraId, Id(i));
        // Group ids start at 1,000,000, clear of the member ids, which count up from 0. With
        // 10,000 members each group gets 100 of them, with 40,000 it gets 400.
        CopyText(members[i].ParentID, Id(1000000 + i % 100));
        CopyText(members[i].Name, "监控点");
    }
    return members;
}

// A device panel: wants the member events and copies the ids it is told.
class PanelListener : public IDataUpdateListener {
public:
    PanelListener() {
        Key = 1;
        AddUpdateType(UpdateData::kGroupCameras);
    }
    long OnDataUpdate(UpdateDataType* event) override {
        // The copy is the listener's own share of the timed merge. After the first event the
        // string can usually reuse its buffer, so little allocation is added.
        last.assign(static_cast<const char*>(event->Items[0]));
        return 0;
    }
    std::string last;
};

// Each iteration merges into a new, empty cache, so the time is that of a first fill and not of an
// update. The answer is built once, outside the loop.
void BM_CameraMerge(benchmark::State& state) {
    const auto answer = Cameras(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto remote = std::make_unique<RemoteDataManager>();
        remote->SetCameraRsrc({});  // the worker thread stands before the clock runs
        remote->WaitForMerges();
        state.ResumeTiming();
        remote->SetCameraRsrc(answer);
        // The wait belongs inside the timed part: SetCameraRsrc hands the records to a worker
        // thread, so its return alone does not mean that they are merged.
        remote->WaitForMerges();
        state.PauseTiming();
        // Tearing down the manager and freeing its cameras happens with the clock stopped, as in
        // the plain map benchmark.
        remote.reset();
        state.ResumeTiming();
    }
}

void BM_PlainMapBuild(benchmark::State& state) {
    const auto answer = Cameras(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that reset() can free the map while the clock stands; a plain local
        // would be destroyed at the end of the loop body, with the clock running again.
        auto map = std::make_unique<CameraMap>();
        state.ResumeTiming();
        for (const KvDOMAIN::Camera& camera : answer) map->emplace(camera.DeviceID, camera);
        benchmark::DoNotOptimize(map->size());
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
}

// Shared body of the two member benchmarks, which differ only in whether a listener is registered.
// Each iteration wires up a new data manager, sends an empty answer through it to have the worker
// running, and then times the real answer until its merge is done.
void MergeMembers(benchmark::State& state, bool withPanel) {
    const auto answer = Members(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<DataManagerImpl>();
        // The manager is given the address of this local. The reset() at the end of the loop body
        // destroys the manager first, so it does not outlive the panel it points to.
        PanelListener panel;
        if (withPanel) data->AddDataUpdateListener(&panel);
        IRemoteDataManager& remote = *data->GetRemoteDataManagerHandle();
        remote.SetCustomGroupRsrc({}, {});
        remote.WaitForMerges();
        state.ResumeTiming();
        remote.SetCustomGroupRsrc({}, answer);
        remote.WaitForMerges();
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
}

// The merge alone: the data manager is wired, no listener is registered.
void BM_MemberMerge(benchmark::State& state) { MergeMembers(state, false); }
// The same with a device panel told of every member.
void BM_MemberMergeToPanel(benchmark::State& state) { MergeMembers(state, true); }

void BM_PlainVectorBuild(benchmark::State& state) {
    const auto answer = Members(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<std::vector<KvDOMAIN::Group_Camera>>();
        state.ResumeTiming();
        // The list grows without a reserve, so the reference time includes the reallocations of a
        // plain push_back loop.
        for (const KvDOMAIN::Group_Camera& member : answer) list->push_back(member);
        benchmark::DoNotOptimize(list->data());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

// The cache is filled, and its merge waited for, once before the loop. Only the copying out is
// timed, each time into an empty map.
void BM_GetCamerRsrc(benchmark::State& state) {
    RemoteDataManager remote;
    remote.SetCameraRsrc(Cameras(static_cast<int>(state.range(0))));
    remote.WaitForMerges();
    for (auto _ : state) {
        CameraMap copy;
        remote.GetCamerRsrc(copy);
        benchmark::DoNotOptimize(copy.size());
        state.PauseTiming();
        // Clearing with the clock stopped leaves the destructor at the end of the loop body an
        // empty map, so freeing the nodes is not counted as copying.
        copy.clear();
        state.ResumeTiming();
    }
}

void BM_PlainMapCopy(benchmark::State& state) {
    CameraMap cached;
    for (const KvDOMAIN::Camera& c : Cameras(static_cast<int>(state.range(0))))
        cached.emplace(c.DeviceID, c);
    for (auto _ : state) {
        CameraMap copy = cached;
        benchmark::DoNotOptimize(copy.size());
        state.PauseTiming();
        copy.clear();
        state.ResumeTiming();
    }
}

// The merges run on the caches' worker threads: CPU time is the process's, all threads, so
// that a busy shared machine's scheduling delays do not count as merge cost.
#define KV_BENCH(name) BENCHMARK(name)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)
// The argument and the process CPU clock both become part of the reported name, as in
// BM_CameraMerge/10000/process_time. The look-ups in main use these full names, so a change to an
// argument here must be repeated there, or the ratio is silently not printed.
KV_BENCH(BM_CameraMerge)->Arg(10000);
KV_BENCH(BM_PlainMapBuild)->Arg(10000);
KV_BENCH(BM_MemberMerge)->Arg(10000)->Arg(40000);
KV_BENCH(BM_MemberMergeToPanel)->Arg(10000)->Arg(40000);
KV_BENCH(BM_PlainVectorBuild)->Arg(10000)->Arg(40000);
KV_BENCH(BM_GetCamerRsrc)->Arg(10000);
KV_BENCH(BM_PlainMapCopy)->Arg(10000);

// Keeps each run's time under its full name (with its argument).
class TimesReporter : public benchmark::ConsoleReporter {
public:
    // Collects the times first and then lets the console reporter print as usual. Aggregates and
    // failed runs are left out, so a ratio rests on measured iterations only; both times are per
    // iteration, in the unit of the benchmark.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
        ConsoleReporter::ReportRuns(runs);
    }
    struct Times {
        double cpu;
        double real;
    };
    std::map<std::string, Times> times;
};

// Compares two finished benchmarks by CPU time and shows the real-time ratio beside it for
// information. If either one did not run, for instance because of a filter on the command line,
// nothing is printed. Example: 45 ms against 18 ms prints 2.50, which is within a target of 3.0.
void PrintRatio(const TimesReporter& r, const std::string& ours, const std::string& reference,
                const char* label, double target) {
    const auto a = r.times.find(ours);
    const auto b = r.times.find(reference);
    if (a == r.times.end() || b == r.times.end() || b->second.cpu <= 0) return;
    const double ratio = a->second.cpu / b->second.cpu;
    std::printf("%s: %.2f in CPU time, %.2f in real time", label, ratio,
                a->second.real / b->second.real);
    // A target of 0 means that the ratio is shown without a verdict.
    if (target > 0)
        std::printf(" (target at most %.1f)%s", target, ratio <= target ? "" : " OVER TARGET");
    std::printf("\n");
}

// Counts what it is told, as a device panel would before posting.
class CountingStatusListener : public IEncoderOnlineListener {
public:
    explicit CountingStatusListener(long key) { Key = key; }
    int OnEncoderOnline(const char* id, int status) override {
        last[0] = id[0];
        last[1] = static_cast<char>(status);
        ++count;
        return 0;
    }
    // Atomic so that the count can be read from a thread other than the one that delivers.
    std::atomic<int> count{0};
    char last[2] = {};
};

// 10,000 records from one on/off notice to four listeners, each after the camera cache.
void DeliverStatusRecords() {
    constexpr int kRecords = 10000;
    RemoteDataManager cache;
    cache.SetCameraRsrc(Cameras(kRecords));
    cache.WaitForMerges();
    // The atomic member makes the listeners impossible to copy or move. The array compiles because
    // C++17 builds each element in place from its initializer.
    CountingStatusListener listeners[4] = {CountingStatusListener(1), CountingStatusListener(2),
                                           CountingStatusListener(3), CountingStatusListener(4)};
    // Declared after the cache and the listeners, so the worker is destroyed first, while both
    // still exist.
    DeviceStatusWorker worker(cache);
    for (auto& listener : listeners) worker.AddDeviceStatusListener(&listener);
    std::vector<KvDOMAIN::DeviceOnOffStatus> notice(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        CopyText(notice[i].DeviceID, Id(i));
        // Two records in three are online: 0 is offline, 1 and 2 are online, 3 is offline again.
        notice[i].Online = i % 3 != 0;
    }
    // The clock covers handing over the notice and waiting until it is delivered, 10,000 records
    // times four listeners or 40,000 calls. Building the notice and filling the cache come before
    // it.
    const auto start = std::chrono::steady_clock::now();
    worker.OnDeviceOnOffStatus(notice);
    worker.WaitDelivered();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The number printed is what the last listener counted, not the constant, so records that did
    // not reach it show up in the output.
    std::printf("device status: %d records to 4 listeners in %.3f s (target under 1 s)%s\n",
                listeners[3].count.load(), seconds, seconds < 1.0 ? "" : " OVER TARGET");
}

}  // namespace

// Initialize takes the benchmark library's own flags out of argv, so whatever is left is unknown
// and ends the program with 1. The ratios need the reporter filled, so they come after the run. A
// missed target is only printed and leaves the exit code at 0.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatio(reporter, "BM_CameraMerge/10000/process_time", "BM_PlainMapBuild/10000/process_time",
               "camera merge / plain map build, 10,000", 3.0);
    PrintRatio(reporter, "BM_MemberMerge/10000/process_time", "BM_PlainVectorBuild/10000/process_time",
               "member merge / plain vector build, 10,000", 3.0);
    PrintRatio(reporter, "BM_MemberMerge/40000/process_time", "BM_PlainVectorBuild/40000/process_time",
               "member merge / plain vector build, 40,000", 3.0);
    // No target is set here, since the reference does nothing that matches telling a listener.
    PrintRatio(reporter, "BM_MemberMergeToPanel/10000/process_time", "BM_PlainVectorBuild/10000/process_time",
               "member merge told to a panel / plain vector build, 10,000", 0);
    PrintRatio(reporter, "BM_GetCamerRsrc/10000/process_time", "BM_PlainMapCopy/10000/process_time",
               "GetCamerRsrc / plain map copy, 10,000", 1.5);
    DeliverStatusRecords();
    return 0;
}
