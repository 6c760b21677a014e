// Run: QT_QPA_PLATFORM=offscreen build/bench/LumetRestoreBench
// The live page with the real business manager against the test platform (16 generated
// cameras streaming the pattern): the time from handing the view 16 saved panes to the last
// pane's first picture, and the longest GUI-thread stall meanwhile, next to the same 16 cameras
// opened by StartRealPlay straight into the same panes' windows, in the same run.

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Business/tests/support/PlatformSession.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/WindowRegistry.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/TempFolder.h"
#include "bench/Support/VideoPageMeasures.h"
#include "bench/Support/VideoPageRun.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Pane/LiveVideoWnd.h"

namespace lumet_restore_bench {

// Fills the same 16-pane grid twice and times both passes, first with direct StartRealPlay calls,
// then with the view's own reopening of saved panes. A test platform with its own fixtures serves
// the cameras, and Main waits until enough of them are online and permitted before it opens the
// page. Between the passes the direct streams are stopped and the window surfaces released, so
// that the second pass starts from empty panes. Both clocks stop on the same condition,
// AllShowPattern. A failed step throws out of Main, while a missed target is only printed and
// turned into the return value 2.
constexpr int kPanes = 16;
// A mode number for SetLayoutMode, not a pane count. The layout it selects must offer at least
// kPanes windows, because the code asks for windows 1 to kPanes.
constexpr int kSixteenPaneMode = 4;
constexpr double kTargetRatio = 1.3;
constexpr long kTargetStallMs = 50;
// Limits each wait separately, not the run as a whole.
constexpr int kDeadlineMs = 120000;
constexpr const char* kUser = "admin";

// The platform's pattern in the window: a frame of more than a few colours.
bool ShowsPattern(HWND hwnd) {
    // A window without a surface counts as not showing a picture yet, so the caller simply polls
    // again.
    auto surface = WindowRegistry::Instance().Surface(hwnd, false);
    if (!surface) return false;
    std::vector<uint32_t> sample;
    surface->ReadFrame([&](const uint8_t* pixels, int w, int h, int stride, const RECT*) {
        const auto* words = reinterpret_cast<const uint32_t*>(pixels);
        // Rows can be padded, so the step runs over stride / 4 words a row and drops the samples
        // that fall into the padding. With w = 100 and a stride of 416, row is 104; i = 97 is
        // column 97 and is kept, i = 1455 is column 103 of row 13 and is skipped. The mask removes
        // the top byte, so that only the colour is compared.
        const size_t row = static_cast<size_t>(stride / 4);
        for (size_t i = 0; i < row * h; i += 97) {
            if (i % row < static_cast<size_t>(w)) sample.push_back(words[i] & 0xFFFFFF);
        }
    });
    std::sort(sample.begin(), sample.end());
    // At least five different colours are needed. A blank or single-coloured frame gives one, and
    // an empty sample gives none, so both fail.
    return std::unique(sample.begin(), sample.end()) - sample.begin() > 4;
}

// Panes are numbered from 1. The check stops at the first pane without a picture, and its sampling
// cost falls inside both timings alike.
bool AllShowPattern(CDlgVideoView& grid) {
    for (int n = 1; n <= kPanes; ++n)
        if (!ShowsPattern(grid.GetVideoWnd(n)->GetSafeHwnd())) return false;
    return true;
}

// The platform's fixtures with the live right on every generated camera (half are online).
std::string FixturesWithRights(const kvtest::TempFolder& folder, int cameras) {
    namespace fs = std::filesystem;
    const std::string fixtures = folder.Path() + "/fixtures";
    fs::copy(kvtest::TestPlatform::DefaultDataFolder() + "/fixtures", fixtures,
             fs::copy_options::recursive);
    // Truncates the copy in the temporary folder, so the default fixtures stay as they are.
    std::ofstream out(fixtures + "/PrivilegeCatalog.xml", std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Response><CmdType>PrivilegeCatalog"
           "</CmdType><SN>0</SN><DeviceID>34020000002000000001</DeviceID><SumNum>0</SumNum>"
           "<ResourceType>0</ResourceType><PrivilegeList Num=\"0\">";
    char id[32];
    for (int i = 1; i <= cameras; ++i) {
        // The number is padded to seven digits, so i = 1 gives 34020000001310000001, 20
        // characters. These ids have to match the generated cameras, or the wait for live rights
        // in Main runs into its deadline.
        std::snprintf(id, sizeof id, "3402000000131%07d", i);
        out << "<Item><RessourceID>" << id << "</RessourceID><PurviewType>5</PurviewType>"
            << "<PurviewCode>111111</PurviewCode></Item>";
    }
    out << "</PrivilegeList></Response>";
    return fixtures;
}

struct Timing {
    double ms = 0;
    long stall = 0;
};

int Main() {
    const HMODULE skin = kvbench::LoadNoctaSkin();
    kvplatformsession::ProgramFolderFactory factory(KV_BIN_DIR);
    SetNetInterfaceFactory(&factory);

    // Declared before the platform and therefore destroyed after it, since the platform's fixture
    // folder lies inside.
    kvtest::TempFolder folder;
    kvtest::PlatformOptions options;
    options.users[kUser] = kUser;
    // With half of the cameras online, 32 generated ones leave just the 16 that the panes need.
    options.generatedCameras = 2 * kPanes;
    options.fixtureFolder = FixturesWithRights(folder, 2 * kPanes);
    kvtest::TestPlatform platform(options);
    std::string error;
    if (!platform.Start(&error)) throw std::runtime_error("test platform: " + error);
    BusinessManager* business = kvplatformsession::LogIn(platform.SipPort(), kUser, kUser);
    if (business == nullptr) throw std::runtime_error("login to the test platform failed");
    business->QueryCamera();
    business->QueryPrivilege(5);
    std::vector<std::string> cameras;
    if (!uitest::WaitFor(
            [&] {
                std::map<std::string, KvDOMAIN::Camera> all;
                business->GetCamerRsrc(all);
                // The condition runs many times while the answers to the two queries come in.
                // Without the clear, one camera would be added again on each poll and duplicates
                // could reach 16.
                cameras.clear();
                for (const auto& [id, camera] : all)
                    if (camera.Status == 1 && business->JudgePrivilege(id.c_str(), 1) == 0)
                        cameras.push_back(id);
                return static_cast<int>(cameras.size()) >= kPanes;
            },
            kDeadlineMs))
        throw std::runtime_error("the cameras or their live rights never came");
    // The map is ordered by id, so this keeps the lowest ids. Pane n gets cameras[n - 1] in both
    // passes, which keeps them comparable.
    cameras.resize(kPanes);

    kvbench::FullScreenPage<CDlgLiveVideo> page(business, skin);
    page->ShowWindow(SW_SHOW);
    CDlgVideoView& grid = *page->VideoView();
    grid.SetLayoutMode(kSixteenPaneMode, true);

    // Directly: StartRealPlay into each pane's window.
    Timing direct;
    {
        kvbench::GuiStallMeter stalls;
        stalls.Start();
        QElapsedTimer clock;
        clock.start();
        std::vector<long> handles;
        for (int n = 1; n <= kPanes; ++n)
            handles.push_back(business->StartRealPlay(
                cameras[n - 1].c_str(), grid.GetVideoWnd(n)->GetSafeHwnd(), nullptr, nullptr));
        if (!uitest::WaitFor([&] { return AllShowPattern(grid); }, kDeadlineMs))
            throw std::runtime_error("not every direct stream showed a picture");
        // Both figures are read before the streams are stopped, so the teardown is not measured.
        direct.ms = static_cast<double>(clock.elapsed());
        direct.stall = stalls.LongestMs();
        for (long h : handles) business->StopRealPlay(h);
    }
    // Streams left over from the direct pass would be counted in the check for exactly 16 streams
    // below.
    uitest::WaitFor([&] { return platform.Streams().empty(); }, kDeadlineMs);
    // The restore's first pictures must be its own.
    for (int n = 1; n <= kPanes; ++n) ReleaseVideoSurface(grid.GetVideoWnd(n)->GetSafeHwnd());

    // The restore: the business manager's pane list, handed to the view as at an open.
    Timing restore;
    {
        std::vector<KvDOMAIN::ViewStatus> saved;
        for (int n = 1; n <= kPanes; ++n) {
            KvDOMAIN::ViewStatus v;
            v.WndNo = n;
            std::snprintf(v.CameraId, sizeof v.CameraId, "%s", cameras[n - 1].c_str());
            saved.push_back(v);
        }
        // ReopenSavedPanes takes no arguments, so the list has to be in the business manager
        // before the call. Storing it comes before the clock starts and is not timed.
        business->SetViewStatusList(saved);
        kvbench::GuiStallMeter stalls;
        stalls.Start();
        QElapsedTimer clock;
        clock.start();
        grid.ReopenSavedPanes();
        if (!uitest::WaitFor([&] { return AllShowPattern(grid); }, kDeadlineMs))
            throw std::runtime_error("not every restored pane showed a picture");
        restore.ms = static_cast<double>(clock.elapsed());
        if (platform.Streams().size() != static_cast<size_t>(kPanes))
            throw std::runtime_error("the restore did not open its 16 streams");
        restore.stall = stalls.LongestMs();
    }
    // The page was built on the business manager, so it closes before the logout, and the platform
    // stops last.
    page.Close();
    kvplatformsession::LogOut(business);
    platform.Stop();

    const double ratio = restore.ms / direct.ms;
    std::printf("16 panes, trigger to the last pane's first picture:\n");
    std::printf("  direct StartRealPlay: %.0f ms (longest GUI-thread stall %ld ms)\n", direct.ms,
                direct.stall);
    std::printf("  view restore: %.0f ms, %.2f x direct (target at most %.1f)%s\n", restore.ms,
                ratio, kTargetRatio, ratio <= kTargetRatio ? "" : " OVER TARGET");
    std::printf("  longest GUI-thread stall of the restore: %ld ms (target at most %ld)%s\n",
                restore.stall, kTargetStallMs,
                restore.stall <= kTargetStallMs ? "" : " OVER TARGET");
    std::fflush(stdout);
    // Both limits are inclusive: 1200 ms against 1000 ms with a stall of 50 ms returns 0, but a
    // stall of 51 ms returns 2.
    return ratio <= kTargetRatio && restore.stall <= kTargetStallMs ? 0 : 2;
}

}  // namespace lumet_restore_bench

int main(int argc, char** argv) {
    return kvbench::RunVideoPageBench(argc, argv, "LumetRestoreBench", lumet_restore_bench::Main);
}
