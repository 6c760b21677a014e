// A 1080p H.264 program stream decoded and converted to 32-bit BGR: pushed through the stream
// player (one decoding thread, the conversion on it) and by the ffmpeg program on one thread,
// in the same run; main prints the ratio of their times.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Players/Vidra/FrameConverter.h"
#include "Players/Vidra/Vidra.h"
#include "bench/Support/RatioMain.h"

extern char** environ;

namespace {

constexpr const char* kVidraBench = "BM_VidraStreamDecodeConvert";
constexpr const char* kProgramBench = "BM_FfmpegProgramDecodeConvert";
constexpr double kTargetRatio = 1.1;
constexpr int kSeconds = 8;
constexpr int kFrames = kSeconds * 25;
// The stream player keeps the newest pictures until more of a live stream comes: both sides
// stop short of the end by this many.
constexpr int kUncounted = 5;
constexpr int kCounted = kFrames - kUncounted;
constexpr size_t kPiece = 65536;
// Pushed before the play start; the rest after it, as a live source would.
constexpr size_t kHead = 16 * kPiece;

int Run(const std::vector<std::string>& argv) {
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Workspace {
public:
    Workspace() {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/kvvidrabench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        stream_ = folder_ + "/1080p.mpg";
        if (Run({"ffmpeg",   "-v",      "error",
                 "-nostdin", "-y",      "-f",
                 "lavfi",    "-i",      "testsrc2=s=1920x1080:r=25:d=" + std::to_string(kSeconds),
                 "-c:v",     "libx264", "-preset",
                 "veryfast", "-g",      "50",
                 "-pix_fmt", "yuv420p", "-f",
                 "mpeg",     stream_}) != 0) {
            throw std::runtime_error("ffmpeg could not make the stream");
        }
        std::ifstream in(stream_, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Bytes become readable in whole blocks: padding lets the last ones through.
        bytes_.resize(bytes_.size() + 2 * kPiece, 0);
    }
    ~Workspace() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& Stream() const { return stream_; }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    std::string folder_;
    std::string stream_;
    std::vector<unsigned char> bytes_;
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

// Converts every decoded picture on the decoding thread and counts it.
struct Counter {
    static void OnFrame(int, AVFrame* frame, int, int, void* user) {
        auto* self = static_cast<Counter*>(user);
        if (!self->converter.Convert(frame)) self->failed = true;
        std::lock_guard<std::mutex> guard(self->lock);
        if (++self->frames == kCounted) self->done.notify_all();
    }
    FrameConverter converter{AV_PIX_FMT_BGRA};
    std::mutex lock;
    std::condition_variable done;
    int frames = 0;  // guarded by lock
    std::atomic<bool> failed{false};
};

void BM_VidraStreamDecodeConvert(benchmark::State& state) {
    const Workspace& ws = TheWorkspace();
    if (Spoolet_Init() != 0) {
        state.SkipWithError("FFmpeg is not bound");
        return;
    }
    constexpr int kPort = 1;
    for (auto _ : state) {
        Counter counter;
        if (Spoolet_OpenStream(kPort) != 0 ||
            Spoolet_SetAVFrameCB(kPort, &Counter::OnFrame, &counter) != 0) {
            state.SkipWithError("cannot open a stream player");
            return;
        }
        // Until the stream is parsed a full buffer is cleared, not refused.
        std::promise<void> started;
        std::shared_future<void> playing = started.get_future().share();
        std::thread feeder([&ws, playing] {
            const auto& bytes = ws.Bytes();
            for (size_t at = 0; at < bytes.size();) {
                if (at == kHead) playing.wait();
                const int n = static_cast<int>(std::min(kPiece, bytes.size() - at));
                const int result = Spoolet_InputSteam(kPort, bytes.data() + at, n, 0);
                if (result == kSpooletBufferFull) {
                    std::this_thread::yield();  // the reader frees a block soon
                    continue;
                }
                if (result != 0) return;
                at += static_cast<size_t>(n);
            }
        });
        const bool played = Spoolet_PlayStream(kPort, 0) == 0;
        started.set_value();
        {
            std::unique_lock<std::mutex> guard(counter.lock);
            if (played) counter.done.wait(guard, [&] { return counter.frames >= kCounted; });
        }
        Spoolet_CloseStream(kPort);
        feeder.join();
        if (!played || counter.failed) state.SkipWithError("the stream did not play");
    }
}

void BM_FfmpegProgramDecodeConvert(benchmark::State& state) {
    const Workspace& ws = TheWorkspace();
    for (auto _ : state) {
        if (Run({"ffmpeg", "-v", "error", "-nostdin", "-threads", "1", "-filter_threads", "1", "-i",
                 ws.Stream(), "-frames:v", std::to_string(kCounted), "-pix_fmt", "bgra", "-f",
                 "null", "-"}) != 0) {
            state.SkipWithError("ffmpeg failed");
        }
    }
}

BENCHMARK(BM_VidraStreamDecodeConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FfmpegProgramDecodeConvert)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    setenv("KV_AUDIO", "null", 0);
    return kvbench::RunAndPrintRatio(
        argc, argv, kVidraBench, kProgramBench,
        "Vidra / ffmpeg program, " + std::to_string(kCounted) + " pictures of 1080p", kTargetRatio);
}
