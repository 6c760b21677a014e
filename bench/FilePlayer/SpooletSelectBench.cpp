// The file player's selection with sixteen windows playing ffmpeg-made files: the selected
// window changed 1,000 times by clicks on the windows' video surfaces (the control bar's
// ShowWindowState, the mirror, the seek bar reset and the bar painted), against the same number
// of paints of a bare kit progress bar of the seek bar's size in the same run. main prints the
// ratio and the longest GUI-thread slice a click took. Both bars are painted into a picture of
// their own: a repaint on the screen would also paint whatever video pictures are waiting.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "FilePlayer/Binding/ModuleDirectory.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoControl.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/WndT.h"
#include "Testing/Support/Input.h"
#include "bench/Support/RatioMain.h"

extern char** environ;

namespace {

constexpr double kTargetRatio = 3.0;
constexpr double kTargetSliceMs = 16.0;
constexpr int kWindows = 16;
constexpr int kChanges = 1000;
// Long enough that every window still plays when the last click is made.
constexpr int kSeconds = 120;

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
        std::string pattern = std::filesystem::temp_directory_path().string() + "/kvselect-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern + "/";
        for (int i = 0; i < kWindows; ++i) files_.push_back(folder_ + "cam" + std::to_string(i) + ".mp4");
        if (Run({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                 "testsrc=s=320x240:r=25:d=" + std::to_string(kSeconds), "-c:v", "libx264",
                 "-preset", "veryfast", "-pix_fmt", "yuv420p", files_[0]}) != 0)
            throw std::runtime_error("ffmpeg could not make the file");
        for (int i = 1; i < kWindows; ++i) std::filesystem::copy_file(files_[0], files_[static_cast<size_t>(i)]);
        std::filesystem::create_symlink(std::string(KV_BIN_DIR) + "/skin", folder_ + "skin");
        std::filesystem::create_symlink(std::string(KV_BIN_DIR) + "/player", folder_ + "player");
    }
    ~Workspace() { std::filesystem::remove_all(folder_); }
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

double g_longestSliceMs = 0;
double g_selectMs = 0;
double g_bareMs = 0;

// Both measured in one loop while the sixteen windows play, so that both meet the same load.
void BM_SpooletSelectByClick(benchmark::State& state) {
    spoolet::SetModuleDirectoryForTests(Files().Folder());
    const HMODULE glimra = LoadResourceModule(Files().Folder() + "skin/Glimra");
    SetGlimraModule(glimra);
    for (auto _ : state) {
        CSpooletDlg main;
        main.Create(spoolet::kMainTemplate, nullptr);
        main.ShowWindow(SW_SHOW);
        CDlgVideo* area = main.View()->Video();
        area->layout = 4;
        area->ComputeLayout();
        area->PlaceWindows();
        for (int i = 0; i < kWindows; ++i) {
            area->current = i + 1;
            area->PlayInCurrent(Files().Files()[static_cast<size_t>(i)]);
        }
        QWidget* seek = main.View()->Control()->Progress()->Bar().GetQWidget();
        CWndT<QWidget> host;
        host.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE,
                      CRect(0, 0, seek->width() + 20, 40), nullptr, 0);
        CPlayerProgressBar bare;
        bare.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, seek->width(), seek->height()), &host,
                    CDlgVideoProgress::kBarId);
        bare.SetRange(1, 100);
        QPixmap picture(seek->size());
        QElapsedTimer slice;
        for (int i = 0; i < kChanges; ++i) {
            // Between clicks the players' pictures are painted, outside the measured slices.
            QCoreApplication::processEvents();
            CPlayerVideoWnd* w = area->Window(i % kWindows + 1);
            slice.start();
            kvtest::Click(w->Surface(), QPoint(20, 20));
            seek->render(&picture);
            const double ms = slice.nsecsElapsed() / 1e6;
            g_selectMs += ms;
            g_longestSliceMs = std::max(g_longestSliceMs, ms);
            slice.start();
            bare.SetPos(i % 100 + 1);
            bare.GetQWidget()->render(&picture);
            g_bareMs += slice.nsecsElapsed() / 1e6;
        }
        state.SetIterationTime(g_selectMs / 1000.0);
        state.counters["bare_ms"] = g_bareMs;
        bare.DestroyWindow();
        host.DestroyWindow();
        area->StopAll();
        main.DestroyWindow();
    }
    SetGlimraModule(0);
    FreeResourceModule(glimra);
}
BENCHMARK(BM_SpooletSelectByClick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::map<std::string, double> times;
    const int result = kvbench::RunBenchmarks(argc, argv, times) ? 0 : 1;
    if (g_bareMs > 0) {
        const double ratio = g_selectMs / g_bareMs;
        std::printf("1,000 selections by click (%.1f ms) / 1,000 bare seek bar paints (%.1f ms): "
                    "%.2f (target at most %.1f)%s\n",
                    g_selectMs, g_bareMs, ratio, kTargetRatio, ratio <= kTargetRatio ? "" : " OVER TARGET");
    }
    std::printf("longest GUI-thread slice of a selection: %.2f ms (target at most %.0f)%s\n",
                g_longestSliceMs, kTargetSliceMs, g_longestSliceMs <= kTargetSliceMs ? "" : " OVER TARGET");
    std::fflush(nullptr);
    std::quick_exit(result);
}
