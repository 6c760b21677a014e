// Sixteen windows of the playback page play the test platform program's recording (a D1 25 fps
// H.264 program stream) at pace 1 into offscreen windows, through the real business manager,
// for 20 s; next to it, in the same run and on the same stream, sixteen ffmpeg programs at once
// each decoding it alone on one thread, and one decoding and converting it to 32-bit BGRA at a
// window's frame size. Prints the whole process's CPU time per window per second of video, the
// references', the ratio to decoding alone against the target, and the pictures each window
// painted against the frames due at 25 fps.

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Business/tests/support/PlatformSession.h"
#include "Client/Host/PlugInInterface.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "bench/Quillo/PlatformProcess.h"
#include "bench/Support/VideoPageMeasures.h"
#include "bench/Support/VideoPageRun.h"
#include "plugins/Rewa/DlgPlayback.h"
#include "plugins/Rewa/Grid/DlgPlaybackView.h"
#include "plugins/Rewa/Window/PlayBackVideoWnd.h"
#include "plugins/Rewa/Window/PlaybackChildWnd.h"

namespace rewa_bench {

constexpr const char* kCamera = "34020000001310000001";
constexpr int kWindows = 16;
constexpr int kWidth = 704;
constexpr int kHeight = 576;
constexpr int kFrameRate = 25;
constexpr int kPatternSeconds = 30;
constexpr int kWarmUpMs = 3000;
constexpr int kMeasureMs = 20000;
constexpr double kTargetRatio = 1.5;
constexpr double kTargetShort = 0.01;
constexpr int kPlaybackRight = 5;
constexpr int kStartDeadlineMs = 60000;

PlayRecordMap SixteenRecords() {
    HLV_DATA_TYPE::RECORD_INFO record;
    std::snprintf(record.DeviceID, sizeof record.DeviceID, "%s", kCamera);
    record.StartTime = HLV_DATA_TYPE::HLV_TIME{2013, 5, 7, 8, 0, 0, 0};
    record.EndTime = HLV_DATA_TYPE::HLV_TIME{2013, 5, 7, 9, 0, 0, 0};
    PlayRecordMap records;
    for (int n = 1; n <= kWindows; ++n) records[n] = {record};
    return records;
}

int Main() {
    const std::string folder = std::filesystem::temp_directory_path().string() + "/kvrewabench";
    std::filesystem::create_directories(folder);
    const std::string media = kvbench::MakePatternStream(folder + "/d1.ps", kWidth, kHeight,
                                                         kFrameRate, kPatternSeconds);

    const HMODULE skin = kvbench::LoadNoctaSkin();

    quillo_bench_support::PlatformProcess platform(media, quillo_bench_support::kUser,
                                                   quillo_bench_support::kPassword);
    kvplatformsession::ProgramFolderFactory factory(KV_BIN_DIR);
    SetNetInterfaceFactory(&factory);
    BusinessManager* business = kvplatformsession::LogIn(
        platform.Port(), quillo_bench_support::kUser, quillo_bench_support::kPassword);
    if (business == nullptr) throw std::runtime_error("login to the test platform failed");
    business->QueryPrivilege(5);
    if (!uitest::WaitFor([&] { return business->JudgePrivilege(kCamera, kPlaybackRight) == 0; },
                         kStartDeadlineMs))
        throw std::runtime_error("the playback right never came");

    kvbench::FullScreenPage<CDlgPlayback> page(business, skin);
    page->ShowWindow(SW_SHOW);
    page->PlayRemoteRecord(SixteenRecords());
    CDlgPlaybackView* grid = page->View();
    kvbench::PaintedFrames painted;
    for (int n = 1; n <= kWindows; ++n) {
        CPlayBackVideoWnd* wnd = grid->GetWindow(n);
        if (wnd == nullptr || !wnd->IsPlaying()) throw std::runtime_error("a window did not start");
        painted.Watch(*wnd->Surface());
    }
    int paneWidth = 0, paneHeight = 0;
    GetVideoFrameSize(grid->GetWindow(1)->Surface()->GetSafeHwnd(), &paneWidth, &paneHeight);
    if (!kvbench::WaitAllPainted(painted, kStartDeadlineMs))
        throw std::runtime_error("not every window showed a picture");
    kvbench::RunEvents(kWarmUpMs);

    const kvbench::SteadyRun run = kvbench::MeasureSteady(painted, kMeasureMs);
    const double seconds = run.seconds;
    const double cpu = run.cpuSeconds / kWindows / seconds;
    const std::vector<long>& counts = run.painted;
    const long longestStall = run.longestStall;
    page.Close();
    kvplatformsession::LogOut(business);

    // The references after the playbacks, so that they do not run beside them.
    const double reference =
        kvbench::ReferenceCpuPerSecond(media, kPatternSeconds, paneWidth, paneHeight);
    const double decodeAlone =
        kvbench::DecodeAloneCpuPerSecond(media, kPatternSeconds, kWindows);
    const double due = seconds * kFrameRate;
    double worstShort = 0;
    std::printf("ffmpeg -threads 1, decoding and converting to BGRA at %dx%d: %.4f CPU s per s "
                "of D1 25 fps video\n",
                paneWidth, paneHeight, reference);
    std::printf("%d x ffmpeg -threads 1 at once, decoding alone: %.4f CPU s per program per s\n",
                kWindows, decodeAlone);
    std::printf("%d playback windows over %.1f s: %.4f CPU s per window per s of video\n",
                kWindows, seconds, cpu);
    std::printf("pictures painted per window (%.0f due):", due);
    for (long c : counts) {
        std::printf(" %ld", c);
        worstShort = std::max(worstShort, (due - static_cast<double>(c)) / due);
    }
    std::printf("\n");
    const double ratio = cpu / decodeAlone;
    std::printf("CPU per window / decoding and converting: %.2f\n", cpu / reference);
    std::printf("CPU per window / decoding alone: %.2f (target at most %.1f)%s\n", ratio,
                kTargetRatio, ratio <= kTargetRatio ? "" : " OVER TARGET");
    std::printf("most frames short in a window: %.1f %% (target at most %.0f %%)%s\n",
                worstShort * 100, kTargetShort * 100,
                worstShort <= kTargetShort ? "" : " OVER TARGET");
    std::printf("longest GUI-thread stall: %lld ms\n", static_cast<long long>(longestStall));
    std::filesystem::remove_all(folder);
    return ratio <= kTargetRatio && worstShort <= kTargetShort ? 0 : 2;
}

}  // namespace rewa_bench

int main(int argc, char** argv) {
    return kvbench::RunVideoPageBench(argc, argv, "RewaPlaybackBench", rewa_bench::Main);
}
