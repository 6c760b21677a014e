// A package of 100 MB from the HTTP peer on loopback: the updater's download (the worker of
// the update window, which posts at most 101 progress notices besides) and the curl program
// writing the same file with -o, in the same run. Printed: the updater's rate as a share of
// curl's.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "Client/Update/PackageDownload.h"
#include "Platform/Http/tests/HttpPeer.h"
#include "Testing/Support/Program.h"
#include "bench/Support/RatioMain.h"

namespace {

namespace fs = std::filesystem;
using Outcome = kvupdate::PackageDownload::Outcome;

constexpr const char* kNovarBench = "BM_NovarDownload100MB";
constexpr const char* kCurlBench = "BM_CurlDownload100MB";
constexpr double kTargetShare = 0.8;
constexpr size_t kPackageBytes = 100u * 1000 * 1000;

class Workspace {
public:
    Workspace() : peer_(KV_HTTP_PEER) {
        std::string body(kPackageBytes, '\0');
        for (size_t i = 0; i < body.size(); i += 4096) body[i] = static_cast<char>(i / 4096);
        peer_.Put("pkg/Client.exe", body);
    }
    std::string Url() const { return peer_.Url("/pkg/Client.exe"); }
    std::string Target() const { return out_.File("Client.exe"); }
    // The request lines the peer prints are read, so that its pipe never fills.
    void Drain() {
        while (!peer_.NextRequest(0).empty()) {
        }
    }
    bool Complete() const {
        std::error_code error;
        return fs::file_size(Target(), error) == kPackageBytes;
    }
    void Clear() const {
        for (const char* suffix : {"", ".part", ".sig"}) std::remove((Target() + suffix).c_str());
    }

private:
    kvhttptest::HttpPeer peer_;
    kvtest::TempFolder out_;
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

void BM_NovarDownload100MB(benchmark::State& state) {
    Workspace& ws = TheWorkspace();
    for (auto _ : state) {
        kvupdate::PackageDownload download;
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
        Outcome outcome = Outcome::kFailed;
        download.Start(ws.Url(), ws.Target(), [](int) {}, [&](Outcome o, const std::string&) {
            std::lock_guard<std::mutex> hold(lock);
            outcome = o;
            done = true;
            ended.notify_all();
        });
        {
            std::unique_lock<std::mutex> hold(lock);
            ended.wait(hold, [&] { return done; });
        }
        state.PauseTiming();
        if (outcome != Outcome::kSucceeded || !ws.Complete()) state.SkipWithError("no package");
        ws.Clear();
        ws.Drain();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPackageBytes));
}

void BM_CurlDownload100MB(benchmark::State& state) {
    Workspace& ws = TheWorkspace();
    for (auto _ : state) {
        const kvtest::ProgramResult run = kvtest::RunProgram({"curl", "-s", "-o", ws.Target(), ws.Url()});
        state.PauseTiming();
        if (run.exitCode != 0 || !ws.Complete()) state.SkipWithError("curl failed");
        ws.Clear();
        ws.Drain();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPackageBytes));
}

BENCHMARK(BM_NovarDownload100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(BM_CurlDownload100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, double> times;
    if (!kvbench::RunBenchmarks(argc, argv, times)) return 1;
    const auto ours = times.find(kNovarBench);
    const auto curl = times.find(kCurlBench);
    if (ours == times.end() || curl == times.end() || ours->second <= 0) return 0;
    // The same bytes each: the rates are in the inverse ratio of the times.
    const double share = curl->second / ours->second;
    std::printf("Novar download rate / curl -o rate: %.2f (target at least %.1f)%s\n", share,
                kTargetShare, share >= kTargetShare ? "" : " UNDER TARGET");
    return 0;
}
