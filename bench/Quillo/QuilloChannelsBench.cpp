// N live channels (1, 4, 16) of a 1080p25 H.264 program stream from the test platform program
// on loopback, each decoded and converted into an offscreen video window (or, without windows,
// converted in its frame callback) at the size of its pane in a grid, against the ffmpeg
// program decoding the same file flat out on one thread and converting it to 32-bit BGR at
// that pane's size, in the same run. Prints the CPU time of the whole process per channel per
// second of video (the GUI thread's painting included, and also printed apart), the
// reference's, their ratio against the target, and the frames lost: missing from the decoded
// sequence, decoded damaged, or dropped late by the renderer. The process is measured in a few
// windows and the least is taken, as the reference's least run is.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Channels/Quillo/CQuillo.h"
#include "Platform/Win/DebugOutput.h"
#include "Platform/Ui/WndT.h"
#include "Players/Vidra/FrameConverter.h"
#include "Testing/Platform/TestPattern.h"
#include "bench/Quillo/PlatformProcess.h"
#include "UiKit/VideoWnd.h"

namespace quillo_bench {

using quillo_bench_support::kPassword;
using quillo_bench_support::kUser;
using quillo_bench_support::PlatformProcess;
using quillo_bench_support::Spawn;

constexpr const char* kCamera = "34020000001310000001";
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrameRate = 25;
constexpr int kPatternSeconds = 8;
constexpr int kWarmUpMs = 3000;
// Measured in a few windows, and the least taken, as the reference takes its least run.
constexpr int kMeasureMs = 6000;
constexpr int kMeasureWindows = 3;
constexpr double kTargetWithoutWindows = 1.25;
constexpr double kTargetWithWindows = 1.5;
constexpr int kFrameTicks = 90000 / kFrameRate;  // the program stream's clock per frame
constexpr int kPatternFrames = kFrameRate * kPatternSeconds;
constexpr int kReferenceLoops = 9;
constexpr int kReferenceRuns = 3;
// What the renderer says of a picture it drops because it is late.
constexpr const char* kLateText = "actual_delay < 0";

double CpuSeconds(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

double OwnCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

// The CPU seconds of one ffmpeg program on one thread, reading the file flat out `loops` more
// times after the first, decoding it and converting every picture to 32-bit BGR at
// width x height with the scaler the players use for a scaled picture.
double FfmpegCpuSeconds(const std::string& stream, int width, int height, int loops) {
    const std::string scale =
        "scale=" + std::to_string(width) + ":" + std::to_string(height) + ":flags=bilinear";
    const pid_t pid = Spawn({"ffmpeg", "-v", "error", "-nostdin", "-threads", "1",
                             "-filter_threads", "1", "-filter_complex_threads", "1",
                             "-stream_loop", std::to_string(loops), "-f", "mpeg", "-i", stream,
                             "-vf", scale, "-pix_fmt", "bgra", "-f", "null", "-"},
                            -1, -1);
    if (pid < 0) throw std::runtime_error("cannot start ffmpeg");
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("ffmpeg failed");
    return CpuSeconds(usage);
}

// The least of a few runs: what other programs on the machine add to a run is no part of it.
double LeastFfmpegCpuSeconds(const std::string& stream, int width, int height, int loops) {
    double least = FfmpegCpuSeconds(stream, width, height, loops);
    for (int run = 1; run < kReferenceRuns; ++run)
        least = std::min(least, FfmpegCpuSeconds(stream, width, height, loops));
    return least;
}

// Its CPU seconds per second of video: the difference of a long and a short run, so that
// neither its start nor the stream analysis before its first picture (it decodes seconds of
// a program stream to find its parameters) is counted against the stream's decoding.
double ReferenceCpuPerSecond(const std::string& stream, int width, int height) {
    const double once = LeastFfmpegCpuSeconds(stream, width, height, 0);
    const double looped = LeastFfmpegCpuSeconds(stream, width, height, kReferenceLoops);
    return (looped - once) / (kReferenceLoops * kPatternSeconds);
}

int Columns(int count) { return count == 1 ? 1 : count == 4 ? 2 : 4; }
int PaneWidth(int count) { return kWidth / Columns(count); }
int PaneHeight(int count) { return kHeight / Columns(count); }

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

struct Channel {
    long handle = -1;
    // Without a window, the conversion a window's renderer does, on the decoding thread, into
    // a picture of the pane's size.
    std::unique_ptr<FrameConverter> converter;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> picture;
    // Decoding thread: the pattern frame last decoded, and the frames missing or damaged
    // since counting began.
    int64_t lastFrame = -1;
    std::atomic<bool> counting{false};
    std::atomic<int> lost{0};
};

// The pictures are the pattern's frames in order, over and over: a gap in their frame numbers
// is frames lost on the way.
void CountFrame(long, void* frame, long, long, void* user) {
    auto* channel = static_cast<Channel*>(user);
    const auto* picture = static_cast<const AVFrame*>(frame);
    if (channel->converter) {
        uint8_t* const planes[4] = {channel->picture.data(), nullptr, nullptr, nullptr};
        const int lineSizes[4] = {channel->width * 4, 0, 0, 0};
        channel->converter->ConvertInto(picture, channel->width, channel->height, planes,
                                        lineSizes);
    }
    if (picture->best_effort_timestamp == AV_NOPTS_VALUE) return;
    const int64_t number = (picture->best_effort_timestamp + kFrameTicks / 2) / kFrameTicks;
    if (channel->counting.load()) {
        const int64_t step = ((number - channel->lastFrame) % kPatternFrames + kPatternFrames) %
                             kPatternFrames;
        int lost = step == 0 ? 0 : static_cast<int>(step) - 1;
        if (picture->decode_error_flags != 0 || (picture->flags & AV_FRAME_FLAG_CORRUPT) != 0)
            ++lost;
        channel->lost.fetch_add(lost);
    }
    channel->lastFrame = number;
}

int CountLate(const kvwin::DebugOutputCapture& capture) {
    int late = 0;
    for (const std::string& text : capture.Texts())
        if (text.find(kLateText) != std::string::npos) ++late;
    return late;
}

// The GUI thread paints what the players hand over, and sleeps in between.
void RunEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Result {
    double cpuPerChannel = 0;    // the whole process's CPU seconds per channel per second
    double paintPerChannel = 0;  // of that: the GUI thread's, painting the windows
    int lost = 0;                // over every window
    int late = 0;                // of those: dropped late by the renderer
};

// drawn: each channel draws into its video window; otherwise its frame callback converts.
Result Measure(CQuillo& quillo, int count, bool drawn) {
    CWndT<QWidget> grid;
    const int columns = Columns(count);
    grid.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 1920, 1080), nullptr, 0);
    grid.ShowWindow(SW_SHOW);
    std::vector<std::unique_ptr<CVideoWnd>> windows;
    std::vector<std::unique_ptr<Channel>> channels;
    for (int i = 0; i < count; ++i) {
        const int w = 1920 / columns;
        const int h = 1080 / columns;
        auto window = std::make_unique<CVideoWnd>();
        const int x = (i % columns) * w;
        const int y = (i / columns) * h;
        if (!window->Create(CRect(x, y, x + w, y + h), &grid, 100 + i))
            throw std::runtime_error("cannot make a video window");
        auto channel = std::make_unique<Channel>();
        if (!drawn) {
            channel->converter = std::make_unique<FrameConverter>(AV_PIX_FMT_BGRA);
            channel->width = w;
            channel->height = h;
            channel->picture.resize(static_cast<size_t>(w) * h * 4);
        }
        const long hwnd = drawn ? window->GetSafeHwnd() : 0;
        channel->handle = quillo.StartRealPlay(kCamera, hwnd, nullptr, nullptr);
        if (channel->handle <= 0) throw std::runtime_error("a live channel did not open");
        windows.push_back(std::move(window));
        channels.push_back(std::move(channel));
    }
    RunEvents(500);
    for (auto& c : channels) {
        if (quillo.SetAVFrameCallback(c->handle, &CountFrame, c.get()) != 0)
            throw std::runtime_error("no frame callback");
    }
    RunEvents(kWarmUpMs);
    for (auto& c : channels) c->counting.store(true);
    kvwin::DebugOutputCapture capture;
    Result result;
    for (int window = 0; window < kMeasureWindows; ++window) {
        const double cpuBefore = OwnCpuSeconds();
        const double paintBefore = ThreadCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        RunEvents(kMeasureMs);
        const double seconds = clock.elapsed() / 1000.0;
        const double paint = (ThreadCpuSeconds() - paintBefore) / count / seconds;
        const double cpu = (OwnCpuSeconds() - cpuBefore) / count / seconds;
        if (window == 0 || cpu < result.cpuPerChannel) {
            result.cpuPerChannel = cpu;
            result.paintPerChannel = paint;
        }
    }
    for (auto& c : channels) c->counting.store(false);
    result.late = CountLate(capture);
    result.lost = result.late;
    for (auto& c : channels) result.lost += c->lost.load();
    for (auto& c : channels) quillo.StopRealPlay(c->handle);
    for (auto& w : windows) w->DestroyWindow();
    grid.DestroyWindow();
    return result;
}

int Main(const std::vector<int>& counts) {
    const std::string folder = std::filesystem::temp_directory_path().string() + "/kvquillobench";
    std::filesystem::create_directories(folder);
    const std::string media = folder + "/1080p.ps";
    kvtest::TestPatternSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.frameRate = kFrameRate;
    spec.seconds = kPatternSeconds;
    std::string error;
    if (!kvtest::TestPattern::Make(spec, media, &error)) {
        std::fprintf(stderr, "cannot make the stream: %s\n", error.c_str());
        return 1;
    }
    std::vector<double> references;
    for (int count : counts)
        references.push_back(ReferenceCpuPerSecond(media, PaneWidth(count), PaneHeight(count)));

    PlatformProcess platform(media, kUser, kPassword);
    // Statuses are of no interest here; the defaults take them.
    IKvNetIFNotifier notifier;
    CQuillo* quillo = quillo_bench_support::LogIn(platform, &notifier);
    if (quillo == nullptr) return 1;
    int failures = 0;
    std::printf("ffmpeg -threads 1 from the file flat out, decoding and converting to BGRA at "
                "the pane's size:\n");
    for (size_t i = 0; i < counts.size(); ++i)
        std::printf("  N=%2d (%dx%d): %.3f CPU s per s of 1080p25 video\n", counts[i],
                    PaneWidth(counts[i]), PaneHeight(counts[i]), references[i]);
    for (bool windows : {true, false}) {
        const double target = windows ? kTargetWithWindows : kTargetWithoutWindows;
        std::printf("%s\n", windows ? "Into offscreen video windows, the whole process:"
                                    : "Converted in the frame callback, no window, the whole "
                                      "process:");
        for (size_t i = 0; i < counts.size(); ++i) {
            const Result r = Measure(*quillo, counts[i], windows);
            const double ratio = r.cpuPerChannel / references[i];
            std::printf(
                "  N=%2d: %.3f CPU s per channel per s of video, %.2f x ffmpeg (target at "
                "most %.2f), %d frames lost (%d of them late); of it painting on the GUI "
                "thread %.3f\n",
                counts[i], r.cpuPerChannel, ratio, target, r.lost, r.late, r.paintPerChannel);
            std::fflush(stdout);
            if (ratio > target || (counts[i] == 16 && r.lost > 0)) ++failures;
        }
    }
    CQuillo::DestroyInterface(quillo);
    CQuillo::UnInit();
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 2;
}

}  // namespace quillo_bench

int main(int argc, char** argv) {
    setenv("KV_AUDIO", "null", 0);
    signal(SIGPIPE, SIG_IGN);  // a reference program that fails is told by its write
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        // Channel counts to measure; by default 1, 4 and 16.
        std::vector<int> counts;
        for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
        if (counts.empty()) counts = {1, 4, 16};
        return quillo_bench::Main(counts);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "QuilloChannelsBench: %s\n", e.what());
        return 1;
    }
}
