// The live page with the real business manager against the test platform program: 64 panes
// (mode 6) and 16 panes of a D1 25 fps H.264 stream, one pane of it over the whole page, then
// 16 panes of a 1080p25 one, 60 s each, painted into offscreen windows. Next to each, in the
// same run and on the same stream, the references: as many ffmpeg programs as panes at once,
// each decoding alone on one thread, and one ffmpeg program decoding and converting to 32-bit
// BGRA at the pane's frame size. Prints the whole process's CPU time per pane per second of
// video, the references' and the ratio its target is set against (decoding alone, or for the
// one pane the converting reference), the frames
// each pane dropped (every picture carries its number, so a picture never painted shows as a
// gap in the numbers painted), how far each pane's display fell behind the stream's 25 fps over
// the measured time, and the longest stall of the GUI thread.
// One case alone: "LumetPanesBench D1", "D1x16", "D1x1" or "1080p".

#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Business/tests/support/PlatformSession.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "bench/Quillo/PlatformProcess.h"
#include "bench/Support/FrameMarks.h"
#include "bench/Support/VideoPageMeasures.h"
#include "bench/Support/VideoPageRun.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Grid/LayoutModes.h"
#include "plugins/Lumet/Pane/LiveVideoWnd.h"

namespace lumet_panes_bench {

constexpr const char* kCamera = "34020000001310000001";
constexpr int kFrameRate = 25;
constexpr int kPatternSeconds = 10;  // the live call loops it
constexpr int kPatternFrames = kFrameRate * kPatternSeconds;
static_assert(kPatternFrames <= kvbench::kMarkedFrames, "every frame of the loop gets its number");
constexpr int kWarmUpMs = 5000;
constexpr int kMeasureMs = 60000;
constexpr long kTargetStallMs = 50;
constexpr int kLiveRight = 1;
constexpr int kStartDeadlineMs = 120000;

struct Case {
    const char* name;
    const char* stream;
    int panes;
    int width;
    int height;
    // The target against decoding alone, or against decoding and converting.
    double target;
    bool againstConverting;
};

struct Outcome {
    double cpuPerPane = 0;
    double reference = 0;     // decoding and converting at the pane's frame size
    double decodeAlone = 0;   // as many programs as panes at once, decoding only
    std::vector<long> dropped;
    long unread = 0;  // pictures painted whose number could not be read
    // The frames due at 25 fps between its first and last picture less those painted.
    std::vector<long> fellBehind;
    std::vector<long> shortOfWindow;  // the frames due over the whole measured time less painted
    long longestStall = 0;
    int paneWidth = 0;
    int paneHeight = 0;
};

std::string MakeStream(const std::string& folder, const Case& c) {
    return kvbench::MakePatternStream(folder + "/" + c.stream + ".ps", c.width, c.height, kFrameRate,
                                      kPatternSeconds, kvbench::FrameMarkFilter());
}

BusinessManager* LogIn(const quillo_bench_support::PlatformProcess& platform) {
    BusinessManager* business = kvplatformsession::LogIn(
        platform.Port(), quillo_bench_support::kUser, quillo_bench_support::kPassword);
    if (business == nullptr) throw std::runtime_error("login to the test platform failed");
    business->QueryCamera();
    business->QueryPrivilege(5);
    KvDOMAIN::Camera camera;
    if (!uitest::WaitFor(
            [&] {
                return business->GetCamera(kCamera, camera) && camera.Status == 1 &&
                       business->JudgePrivilege(kCamera, kLiveRight) == 0;
            },
            kStartDeadlineMs))
        throw std::runtime_error("the camera or its live right never came");
    return business;
}

Outcome Measure(const Case& c, const std::string& media, HMODULE skin) {
    quillo_bench_support::PlatformProcess platform(media, quillo_bench_support::kUser,
                                                   quillo_bench_support::kPassword);
    BusinessManager* business = LogIn(platform);
    kvbench::FullScreenPage<CDlgLiveVideo> page(business, skin);
    page->ShowWindow(SW_SHOW);
    CDlgVideoView* grid = page->VideoView();
    grid->SetLayoutMode(lumet::ModeForMaxPreview(c.panes), true);
    kvbench::PaintedFrames painted;
    painted.CountMarks(kPatternFrames);
    for (int n = 1; n <= c.panes; ++n) {
        CLiveVideoWnd* pane = grid->GetVideoWnd(n);
        if (pane == nullptr || pane->OpenVideo(kCamera) < 0)
            throw std::runtime_error("pane " + std::to_string(n) + " did not open");
        painted.Watch(*pane);
    }
    Outcome outcome;
    GetVideoFrameSize(grid->GetVideoWnd(1)->GetSafeHwnd(), &outcome.paneWidth, &outcome.paneHeight);
    if (!kvbench::WaitAllPainted(painted, kStartDeadlineMs))
        throw std::runtime_error("not every pane showed a picture");
    kvbench::RunEvents(kWarmUpMs);

    const kvbench::SteadyRun run = kvbench::MeasureSteady(painted, kMeasureMs);
    outcome.cpuPerPane = run.cpuSeconds / c.panes / run.seconds;
    outcome.longestStall = run.longestStall;
    outcome.dropped = painted.Skipped();
    outcome.unread = painted.Unread();
    outcome.fellBehind = painted.Missing(kFrameRate);
    const long due = std::lround(run.seconds * kFrameRate);
    for (long n : run.painted) outcome.shortOfWindow.push_back(std::max(0L, due - n));
    page.Close();
    kvplatformsession::LogOut(business);
    // The references after the panes, so that they do not run beside them.
    outcome.reference = kvbench::ReferenceCpuPerSecond(media, kPatternSeconds, outcome.paneWidth,
                                                       outcome.paneHeight);
    outcome.decodeAlone = kvbench::DecodeAloneCpuPerSecond(media, kPatternSeconds, c.panes);
    return outcome;
}

int Main(const std::string& only) {
    // One folder per run: another run beside it removes its own when it ends.
    const std::string folder = std::filesystem::temp_directory_path().string() + "/kvlumetbench-" +
                               std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const HMODULE skin = kvbench::LoadNoctaSkin();
    kvplatformsession::ProgramFolderFactory factory(KV_BIN_DIR);
    SetNetInterfaceFactory(&factory);

    const Case cases[] = {{"D1", "d1", 64, 704, 576, 1.5, false},
                          {"D1x16", "d1", 16, 704, 576, 1.5, false},
                          {"D1x1", "d1", 1, 704, 576, 1.3, true},
                          {"1080p", "1080p", 16, 1920, 1080, 1.5, false}};
    int failures = 0;
    for (const Case& c : cases) {
        if (!only.empty() && only != c.name) continue;
        const std::string media = MakeStream(folder, c);
        const Outcome o = Measure(c, media, skin);
        const double ratio = o.cpuPerPane / (c.againstConverting ? o.reference : o.decodeAlone);
        const long mostDropped = *std::max_element(o.dropped.begin(), o.dropped.end());
        long allDropped = 0;
        for (long d : o.dropped) allDropped += d;
        std::printf("%d panes of %s 25 fps, %dx%d each, over %d s:\n", c.panes, c.name, o.paneWidth,
                    o.paneHeight, kMeasureMs / 1000);
        std::printf(
            "  %d x ffmpeg -threads 1 at once, decoding alone: %.4f CPU s per program per s of "
            "video\n",
            c.panes, o.decodeAlone);
        std::printf(
            "  ffmpeg -threads 1, decoding and converting to BGRA at %dx%d: %.4f CPU s per s of "
            "video\n",
            o.paneWidth, o.paneHeight, o.reference);
        std::printf(
            "  the page: %.4f CPU s per pane per s of video, %.2f x decoding alone, %.2f x "
            "decoding and converting\n",
            o.cpuPerPane, o.cpuPerPane / o.decodeAlone, o.cpuPerPane / o.reference);
        std::printf("  ratio %.2f x %s (target at most %.1f)%s\n", ratio,
                    c.againstConverting ? "decoding and converting" : "decoding alone", c.target,
                    ratio <= c.target ? "" : " OVER TARGET");
        std::printf(
            "  frames dropped per pane (pictures between its first and last painted one "
            "that it never painted):");
        for (long d : o.dropped) std::printf(" %ld", d);
        std::printf("\n  most in a pane %ld, all panes %ld (target 0)%s\n", mostDropped, allDropped,
                    mostDropped == 0 ? "" : " OVER TARGET");
        if (o.unread > 0)
            std::printf(
                "  pictures whose number could not be read: %ld (the count above misses "
                "what they hide)\n",
                o.unread);
        // Not lost: pictures still on their way when the measured time ended, which a display
        // that waited for a late picture took longer to show.
        std::printf(
            "  frames the display fell behind the stream's 25 fps over the measured time, "
            "per pane:");
        for (long d : o.fellBehind) std::printf(" %ld", d);
        std::printf("\n");
        // Real losses and also a picture in flight as the measured time starts or ends.
        std::printf("  short of the frames due over the whole measured time, per pane:");
        for (long d : o.shortOfWindow) std::printf(" %ld", d);
        std::printf("\n");
        std::printf("  longest GUI-thread stall: %ld ms (target at most %ld)%s\n", o.longestStall,
                    kTargetStallMs, o.longestStall <= kTargetStallMs ? "" : " OVER TARGET");
        std::fflush(stdout);
        if (ratio > c.target || mostDropped > 0 || o.unread > 0 ||
            o.longestStall > kTargetStallMs)
            ++failures;
    }
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 2;
}

}  // namespace lumet_panes_bench

int main(int argc, char** argv) {
    return kvbench::RunVideoPageBench(argc, argv, "LumetPanesBench", [&] {
        return lumet_panes_bench::Main(argc > 1 ? argv[1] : "");
    });
}
