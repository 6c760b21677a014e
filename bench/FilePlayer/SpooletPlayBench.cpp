// Sixteen playback windows of the file player, each playing a 720p25 H.264 ".mp4" made by the
// ffmpeg program, against sixteen single-threaded ffmpeg programs decoding the same files at
// once in the same run: main prints the ratio of their processor times, the lowest play rate
// any window reached while all sixteen played, and the pictures each window painted against
// the file's frames. The benchmark's own waiting is a timer in the event loop, never a spin.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "FilePlayer/Binding/ModuleDirectory.h"
#include "FilePlayer/Binding/PlayerBinding.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "Platform/Ui/ResourceModule.h"
#include "FilePlayer/Video/PlayerVideoWnd.h"
#include "bench/Support/VideoPageMeasures.h"
#include "bench/Support/RatioMain.h"

// Compares the processor time of a windowed player with that of separate decoder processes working
// on the same clips. Files() makes the clips on first use, and its folder also serves as the
// player's module directory. The player side plays one clip in each window, samples play rates
// from a timer and counts painted pictures; the decoder side starts its processes together and
// then reaps them. Both hand processor seconds to the benchmark library as manual time, and
// RunAndPrintRatio gets their names and the target.
extern char** environ;

namespace {

constexpr const char* kPlayerBench = "BM_SpooletSixteenWindows";
constexpr const char* kProgramBench = "BM_FfmpegSixteenDecodes";
constexpr double kTargetRatio = 1.3;
constexpr float kTargetRate = 24.0f;
constexpr int kSeconds = 10;
constexpr int kWindows = 16;
// The 25 must agree with r=25 in the ffmpeg source below; 10 seconds make 250 frames.
constexpr int kFrames = kSeconds * 25;
constexpr int kPollMs = 100;
// Rates are read once all windows have started and before the first may end.
constexpr double kRateFrom = 2.0;
constexpr double kRateUntil = kSeconds - 2.0;

// User plus system time. RUSAGE_SELF covers all threads of this process; RUSAGE_CHILDREN covers
// only children that have ended and been waited for. Callers take the difference of two readings.
double CpuSeconds(int who) {
    rusage use{};
    getrusage(who, &use);
    return use.ru_utime.tv_sec + use.ru_stime.tv_sec +
           (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

pid_t Spawn(const std::vector<std::string>& argv) {
    // posix_spawnp wants writable char pointers, so the strings are copied. raw points into args,
    // which must stay unchanged until the call returns.
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ) != 0) return -1;
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Workspace {
public:
    Workspace() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/kvspoolet-XXXXXX";
        // mkdtemp writes the final name over the X characters in place, so pattern holds the real
        // path afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern + "/";
        for (int i = 0; i < kWindows; ++i) files_.push_back(folder_ + "cam" + std::to_string(i) + ".mp4");
        // Only the first clip is encoded; the others are copies, so each window and each decoder
        // has equal work on a file of its own.
        if (Wait(Spawn({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                        "testsrc2=s=1280x720:r=25:d=" + std::to_string(kSeconds), "-c:v",
                        "libx264", "-preset", "veryfast", "-g", "50", "-pix_fmt", "yuv420p",
                        files_[0]})) != 0)
            throw std::runtime_error("ffmpeg could not make the file");
        for (int i = 1; i < kWindows; ++i) std::filesystem::copy_file(files_[0], files_[static_cast<size_t>(i)]);
        // The links let this folder stand in for the program folder, so skin and player are found
        // beside the clips.
        std::filesystem::create_symlink(std::string(KV_BIN_DIR) + "/skin", folder_ + "skin");
        std::filesystem::create_symlink(std::string(KV_BIN_DIR) + "/player", folder_ + "player");
    }
    ~Workspace() { std::filesystem::remove_all(folder_); }
    // A copy would share the folder, and the first destructor to run would remove it under the
    // other.
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    const std::string& Folder() const { return folder_; }
    const std::vector<std::string>& Files() const { return files_; }

private:
    std::string folder_;
    std::vector<std::string> files_;
};

Workspace& Files() {
    static Workspace workspace;
    return workspace;
}

using PlayFps = int (*)(int, float*);

void BM_SpooletSixteenWindows(benchmark::State& state) {
    // Done before the dialog is created, so that its parts are looked up in the workspace folder.
    // This first call to Files() also makes the clips, well ahead of the processor time reading.
    spoolet::SetModuleDirectoryForTests(Files().Folder());
    const HMODULE glimra = LoadResourceModule(Files().Folder() + "skin/Glimra");
    SetGlimraModule(glimra);
    float lowest = 1000;
    for (auto _ : state) {
        CSpooletDlg main;
        main.Create(spoolet::kMainTemplate, nullptr);
        main.ShowWindow(SW_SHOW);
        CDlgVideo* area = main.View()->Video();
        // The layout is chosen, computed and placed before any window is used below.
        area->layout = 4;
        area->ComputeLayout();
        area->PlaceWindows();
        const auto fps = reinterpret_cast<PlayFps>(dlsym(PlayerLibrary().handle, "Spoolet_GetPlayFPS"));
        std::vector<float> perWindow(kWindows, 1000.0f);
        kvbench::PaintedFrames painted;
        // Windows count from 1, while files and perWindow count from 0. Watching starts before
        // play, so the first pictures are counted too.
        for (int n = 1; n <= kWindows; ++n) painted.Watch(area->Window(n)->Surface());
        painted.Reset();
        // Read after the dialog is set up, so its creation is not charged to playback.
        const double before = CpuSeconds(RUSAGE_SELF);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kWindows; ++i) {
            // PlayInCurrent works on the window selected here, so window 1 gets file 0 and window
            // 16 gets file 15.
            area->current = i + 1;
            area->PlayInCurrent(Files().Files()[static_cast<size_t>(i)]);
        }
        const auto anyPlays = [&] {
            for (int n = 1; n <= kWindows; ++n) {
                if (area->Window(n)->playing) return true;
            }
            return false;
        };
        // The event loop sleeps between events; a timer looks at the windows.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Checked before the time limits below, so the end of play is still noticed after
            // second 8, when rates are no longer read.
            if (!anyPlays()) {
                loop.quit();
                return;
            }
            const double at = clock.elapsed() / 1000.0;
            // Without the rate function the timer still runs to detect the end; it just takes no
            // samples. A tick at 1.9 s is skipped, one at 2.1 s is read.
            if (fps == nullptr || at < kRateFrom || at > kRateUntil) return;
            for (int n = 1; n <= kWindows; ++n) {
                float rate = 0;
                // A failed read leaves both minimums as they were.
                if (fps(area->Window(n)->port, &rate) == 0) {
                    lowest = std::min(lowest, rate);
                    perWindow[static_cast<size_t>(n - 1)] = std::min(perWindow[static_cast<size_t>(n - 1)], rate);
                }
            }
        });
        poll.start(kPollMs);
        loop.exec();
        // Processor seconds, not elapsed ones: ten seconds of play that cost 4 seconds of
        // processor time are reported as 4.
        state.SetIterationTime(CpuSeconds(RUSAGE_SELF) - before);
        std::printf("lowest play rate of each window: ");
        for (float r : perWindow) std::printf("%.1f ", r);
        std::printf("\n");
        const std::vector<long> counts = painted.Counts();
        long mostShort = 0;
        std::printf("pictures painted by each window (%d in the file):", kFrames);
        for (long c : counts) {
            std::printf(" %ld", c);
            // A window that painted 247 pictures is 3 short. One that painted more than 250 gives
            // a negative number, which the maximum with 0 ignores.
            mostShort = std::max(mostShort, kFrames - c);
        }
        std::printf("\nmost frames dropped in a window: %ld (target 0)%s\n", mostShort,
                    mostShort == 0 ? "" : " OVER TARGET");
        main.DestroyWindow();
    }
    state.counters["lowest_fps"] = lowest;
    std::printf("lowest play rate of %d windows: %.1f (target at least %.0f)%s\n", kWindows,
                lowest, kTargetRate, lowest >= kTargetRate ? "" : " OVER TARGET");
    // The module is unset before it is freed, so the player is not left with a handle to an
    // unloaded skin.
    SetGlimraModule(0);
    FreeResourceModule(glimra);
}
BENCHMARK(BM_SpooletSixteenWindows)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

void BM_FfmpegSixteenDecodes(benchmark::State& state) {
    for (auto _ : state) {
        // Earlier children, such as the encoder when the player benchmark ran first, are already
        // in this reading and cancel out.
        const double before = CpuSeconds(RUSAGE_CHILDREN);
        std::vector<pid_t> programs;
        // All programs are started before the first wait, so they compete for the machine as the
        // windows do. The null output discards the decoded pictures.
        for (const std::string& file : Files().Files())
            programs.push_back(Spawn({"ffmpeg", "-v", "error", "-nostdin", "-threads", "1", "-i",
                                      file, "-f", "null", "-"}));
        // Each child has to be reaped before the second reading, or its time would be missing from
        // RUSAGE_CHILDREN.
        for (pid_t pid : programs) Wait(pid);
        state.SetIterationTime(CpuSeconds(RUSAGE_CHILDREN) - before);
    }
}
BENCHMARK(BM_FfmpegSixteenDecodes)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = kvbench::RunAndPrintRatio(argc, argv, kPlayerBench, kProgramBench,
                                                 "player CPU / 16 ffmpeg decodes at once", kTargetRatio);
    // quick_exit does not flush the standard streams, so buffered results would be lost without
    // this.
    std::fflush(nullptr);
    std::quick_exit(result);
}
