// Run: QT_QPA_PLATFORM=offscreen build/bench/LumetCycleBench
// A multi-window cycle's switch to a page of 16 panes on the live page, with the real business
// manager against the test platform program: the time from the switch's beat to the last
// pane's first picture and the longest GUI-thread stall meanwhile. Next to it, in the same run,
// the same 16 StartRealPlay calls made directly on the business manager into the same panes'
// windows, timed to the last first picture.

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Business/tests/support/PlatformSession.h"
#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "bench/Quillo/PlatformProcess.h"
#include "bench/Support/VideoPageMeasures.h"
#include "bench/Support/VideoPageRun.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"

namespace lumet_cycle_bench {

constexpr int kPanes = 16;
constexpr int kGridMode = 4;  // 4 x 4
constexpr const char* kDepartment = "34020000002160000002";
constexpr double kTargetRatio = 1.3;
constexpr long kTargetStallMs = 50;
constexpr int kDeadlineMs = 120000;
constexpr int kLiveRight = 1;

std::string CameraId(int i) {
    char text[32];
    std::snprintf(text, sizeof text, "340200000013100%05d", 100 + i);
    return text;
}

// The default fixtures with a department of 16 online cameras, each with its live right.
std::string MakeFixtures(const std::string& folder) {
    const std::string fixtures = folder + "/fixtures";
    std::filesystem::remove_all(fixtures);
    std::filesystem::copy(kvtest::TestPlatform::DefaultDataFolder() + "/fixtures", fixtures,
                          std::filesystem::copy_options::recursive);
    std::string cameras =
        "<?xml version=\"1.0\"?><Response><CmdType>CameraList</CmdType><SN>0</SN>"
        "<DeviceID>34020000002000000001</DeviceID><SumNum>0</SumNum><DeviceList Num=\"0\">";
    std::string rights =
        "<?xml version=\"1.0\"?><Response><CmdType>PrivilegeCatalog</CmdType><SN>0</SN>"
        "<DeviceID>34020000002000000001</DeviceID><SumNum>0</SumNum><ResourceType>0"
        "</ResourceType><PrivilegeList Num=\"0\">";
    for (int i = 0; i < kPanes; ++i) {
        cameras += "<Item><DeviceID>" + CameraId(i) + "</DeviceID><Name>Cam " +
                   std::to_string(i + 10) + "</Name><Parental>0</Parental><ParentID>" +
                   kDepartment +
                   "</ParentID><IPAddress>127.0.0.1</IPAddress><Port>0</Port><Info><CameraType>1"
                   "</CameraType></Info><Status>ON</Status><EmergencyState>-1</EmergencyState>"
                   "<NeedEmergency>0</NeedEmergency><StreamType>0</StreamType><BeofflineHide>0"
                   "</BeofflineHide></Item>";
        rights += "<Item><RessourceID>" + CameraId(i) +
                  "</RessourceID><PurviewType>5</PurviewType><PurviewCode>111111</PurviewCode>"
                  "</Item>";
    }
    std::ofstream(fixtures + "/CameraList.xml") << cameras << "</DeviceList></Response>";
    std::ofstream(fixtures + "/PrivilegeCatalog.xml") << rights << "</PrivilegeList></Response>";
    return fixtures;
}

std::string MakeStream(const std::string& folder) {
    return kvbench::MakePatternStream(folder + "/cif.ps", 352, 288, 25, 10);
}

BusinessManager* LogIn(const quillo_bench_support::PlatformProcess& platform) {
    BusinessManager* business = kvplatformsession::LogIn(
        platform.Port(), quillo_bench_support::kUser, quillo_bench_support::kPassword);
    if (business == nullptr) throw std::runtime_error("login to the test platform failed");
    business->QueryDepartment();
    business->QueryCamera();
    business->QueryPrivilege(5);
    KvDOMAIN::Camera camera;
    if (!uitest::WaitFor(
            [&] {
                for (int i = 0; i < kPanes; ++i)
                    if (!business->GetCamera(CameraId(i).c_str(), camera) || camera.Status != 1 ||
                        business->JudgePrivilege(CameraId(i).c_str(), kLiveRight) != 0)
                        return false;
                return true;
            },
            kDeadlineMs))
        throw std::runtime_error("the cameras or their live rights never came");
    return business;
}

// From `start` until every watched window showed a picture, in ms.
long UntilAllPainted(const kvbench::PaintedFrames& painted, const QElapsedTimer& start) {
    if (!kvbench::WaitAllPainted(painted, kDeadlineMs))
        throw std::runtime_error("not every pane showed a picture");
    return static_cast<long>(start.elapsed());
}

int Main() {
    const std::string folder = std::filesystem::temp_directory_path().string() + "/kvcyclebench";
    std::filesystem::create_directories(folder);
    const HMODULE skin = kvbench::LoadNoctaSkin();
    kvplatformsession::ProgramFolderFactory factory(KV_BIN_DIR);
    SetNetInterfaceFactory(&factory);

    const std::string media = MakeStream(folder);
    quillo_bench_support::PlatformProcess platform(media, quillo_bench_support::kUser,
                                                   quillo_bench_support::kPassword,
                                                   {"--fixtures", MakeFixtures(folder)});
    BusinessManager* business = LogIn(platform);
    kvbench::FullScreenPage<CDlgLiveVideo> page(business, skin);
    page->ShowPage(true);
    CDlgDeviceGroup* panel = page->DevicePanel();
    CDlgVideoView* grid = page->VideoView();
    HTREEITEM department = 0;
    if (!uitest::WaitFor(
            [&] {
                department = panel->IsTreeLoaded() ? panel->Departments()->ItemOf(kDepartment) : 0;
                return department != 0 && panel->IsIdle();
            },
            kDeadlineMs))
        throw std::runtime_error("the device tree never showed the department");
    grid->SetLayoutMode(kGridMode, true);
    // Each measure starts on panes without a picture, so that a pane repainting the last
    // run's picture is not taken for a new one.
    std::unique_ptr<kvbench::PaintedFrames> painted;
    const auto freshPanes = [&] {
        for (int n = 1; n <= kPanes; ++n) ReleaseVideoSurface(grid->GetVideoWnd(n)->GetSafeHwnd());
        painted = std::make_unique<kvbench::PaintedFrames>();
        for (int n = 1; n <= kPanes; ++n) painted->Watch(*grid->GetVideoWnd(n));
    };

    // The 16 opens made directly into the panes' windows: once to warm the player libraries
    // and the platform up, then measured.
    const auto openDirectly = [&] {
        freshPanes();
        std::vector<long> handles;
        QElapsedTimer clock;
        clock.start();
        for (int n = 1; n <= kPanes; ++n)
            handles.push_back(business->StartRealPlay(
                CameraId(n - 1).c_str(), grid->GetVideoWnd(n)->GetSafeHwnd(), nullptr, nullptr));
        const long ms = UntilAllPainted(*painted, clock);
        for (long handle : handles)
            if (handle >= 0) business->StopRealPlay(handle);
        return ms;
    };
    openDirectly();

    // Then the cycle's page into the same panes: from the beat that switches to the last
    // pane's first picture.
    CycleThread& cycle = grid->GetCycleThread();
    cycle.UseManualBeats();
    panel->Tree().SelectItem(department);
    grid->StartCycle(CycleThread::kModeGrid, 60);
    freshPanes();
    kvbench::GuiStallMeter stalls;
    stalls.Start();
    QElapsedTimer clock;
    clock.start();
    cycle.GiveBeat();
    const long cycleMs = UntilAllPainted(*painted, clock);
    const long longestStall = stalls.LongestMs();
    grid->StopCycle();
    grid->CloseAllVideo();
    const long directMs = openDirectly();

    page.Close();
    kvplatformsession::LogOut(business);
    std::filesystem::remove_all(folder);

    const double ratio = static_cast<double>(cycleMs) / std::max(1L, directMs);
    std::printf("A multi-window cycle's switch to a page of %d panes (CIF 25 fps):\n", kPanes);
    std::printf("  16 StartRealPlay calls made directly: %ld ms to the last first picture\n",
                directMs);
    std::printf("  the cycle's switch: %ld ms, %.2f x the direct opens (target at most %.1f)%s\n",
                cycleMs, ratio, kTargetRatio, ratio <= kTargetRatio ? "" : " OVER TARGET");
    std::printf("  longest GUI-thread stall: %ld ms (target at most %ld)%s\n", longestStall,
                kTargetStallMs, longestStall <= kTargetStallMs ? "" : " OVER TARGET");
    std::fflush(stdout);
    return ratio <= kTargetRatio && longestStall <= kTargetStallMs ? 0 : 2;
}

}  // namespace lumet_cycle_bench

int main(int argc, char** argv) {
    return kvbench::RunVideoPageBench(argc, argv, "LumetCycleBench", lumet_cycle_bench::Main);
}
