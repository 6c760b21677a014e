#pragma once
// The frame of a benchmark that drives a video page against the test platform program: the
// program's skin, the event loop run for a time, the wait for every window's first picture,
// the steady-state measure, and the main that turns a failure into a message.
#include <signal.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPattern.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/SkinXml.h"
#include "bench/Support/VideoPageMeasures.h"

namespace kvbench {

// The Nocta skin from the program folder, made the one the pages and the kit draw with.
inline HMODULE LoadNoctaSkin() {
    const HMODULE skin = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
    if (skin == 0) throw std::runtime_error("no skin Nocta in the program folder");
    SkinXml::GetInstance()->SetSkinModule(skin);
    SetKitSkinModule(skin);
    SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId);
    return skin;
}

// The platform's test pattern as a program stream at path, with the filter chain drawn over
// it (FrameMarks.h) when one is given.
inline std::string MakePatternStream(const std::string& path, int width, int height, int frameRate,
                                     int seconds, const std::string& filter = std::string()) {
    kvtest::TestPatternSpec spec;
    spec.width = width;
    spec.height = height;
    spec.frameRate = frameRate;
    spec.seconds = seconds;
    spec.filter = filter;
    std::string error;
    if (!kvtest::TestPattern::Make(spec, path, &error))
        throw std::runtime_error("cannot make the stream: " + error);
    return path;
}

inline void RunEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// True once every watched window showed a picture, false when deadlineMs passed first.
inline bool WaitAllPainted(const PaintedFrames& painted, int deadlineMs) {
    return uitest::WaitFor(
        [&] {
            const std::vector<long> counts = painted.Counts();
            return std::all_of(counts.begin(), counts.end(), [](long n) { return n > 0; });
        },
        deadlineMs);
}

// What the windows did while the event loop ran on its own.
struct SteadyRun {
    double seconds = 0;
    double cpuSeconds = 0;  // the whole process's
    std::vector<long> painted;
    long longestStall = 0;
};

inline SteadyRun MeasureSteady(PaintedFrames& painted, int ms) {
    painted.Reset();
    GuiStallMeter stalls;
    stalls.Start();
    const double cpuBefore = OwnCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    RunEvents(ms);
    SteadyRun run;
    run.seconds = clock.elapsed() / 1000.0;
    run.cpuSeconds = OwnCpuSeconds() - cpuBefore;
    run.painted = painted.Counts();
    run.longestStall = stalls.LongestMs();
    return run;
}

// A page made as the client makes it, on a 1920 x 1080 host of its own; shown by the caller.
template <typename Page>
class FullScreenPage {
public:
    template <typename Business>
    FullScreenPage(Business* business, HMODULE skin) {
        host_.CreatePopup(CRect(0, 0, 1920, 1080));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<Page>();
        page_->SetBusiness(business);
        page_->SetSkinModule(skin);
        if (!page_->Create(&host_)) throw std::runtime_error("the page was not made");
        page_->MoveWindow(0, 0, 1920, 1080);
    }
    ~FullScreenPage() { Close(); }
    Page* operator->() const { return page_.get(); }
    // Before the log-out, so that the page lets go of its streams first.
    void Close() {
        if (!page_) return;
        page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
    }

private:
    uitest::RecordingWnd host_;
    std::unique_ptr<Page> page_;
};

// Runs benchMain under an offscreen application; its exception is printed as "<name>: what".
template <typename Main>
int RunVideoPageBench(int argc, char** argv, const char* name, Main benchMain) {
    setenv("KV_AUDIO", "null", 0);
    signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int result = 1;
    try {
        result = benchMain();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
    }
    std::fflush(nullptr);
    std::quick_exit(result);
}

}  // namespace kvbench
