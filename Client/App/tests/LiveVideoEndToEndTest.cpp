// The live-video page in the client against the test platform with the real libraries: the
// host's PlayVideo makes a pane of the page play the platform's moving test pattern, an alarm's
// cameras play in panes of their own, a takeover closes its camera's pane, and the
// operator log holds the open. The client finds its plug-ins and players beside its program,
// so the test runs a copy of itself from a program folder of its own, laid out as build/bin.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Business/BusinessManager.h"
#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/App/MainFrameShell.h"
#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Frame/MainFrame.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/Pointer.h"
#include "Platform/Ui/WindowRegistry.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"

namespace live_video_end_to_end_test {

using apptest::DistinctColours;
using apptest::LogRows;
using apptest::Picture;

constexpr const char* kInner = "KV_LIVE_VIDEO_E2E_INNER";

// The shown panes of the live page: windows of the pane class, visible.
std::vector<CWnd*> ShownPanes() { return apptest::ShownWindows("CLiveVideoWnd"); }

// What the platform streams, for a failed wait.
std::string Described(const std::vector<kvtest::StreamInfo>& streams) {
    std::string text;
    for (const kvtest::StreamInfo& stream : streams) {
        text += stream.kind + " " + stream.deviceId + " frames " +
                std::to_string(stream.framesSent) + (stream.connected ? " connected" : "") + "; ";
    }
    return text;
}

TEST(LiveVideoEndToEnd, PlayVideoShowsThePlatformsPatternInAPaneAndLogsTheOpen) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run plays";
    apptest::ExpectInnerRunPasses("LiveVideoEndToEnd", kInner, "LiveVideoEndToEnd.Inner*");
}

TEST(LiveVideoEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    kvtest::PlatformOptions platformOptions = apptest::AutoLoginPlatformOptions();
    platformOptions.pace = 1;  // real time, so that the picture moves
    kvtest::TestPlatform platform(platformOptions);
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));

    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());
    for (const std::string& box : client.answers.boxes) ADD_FAILURE() << "message box: " << box;

    ASSERT_TRUE(apptest::WaitForRights(apptest::kGateCamera, {1}));
    IBusiness* business = BusinessManager::GetInstance();
    const long handle = CUIManager::GetInstance()->PlayVideo(apptest::kGateCamera);
    EXPECT_GE(handle, 0);
    EXPECT_TRUE(platform.WaitForStreams(
        [](const std::vector<kvtest::StreamInfo>& streams) {
            return streams.size() == 1 && streams[0].framesSent > 10;
        },
        std::chrono::seconds(30)));
    // A pane of the page shows the pattern, and it moves.
    std::vector<uint32_t> first, later;
    HWND paneHandle = 0;
    int width = 0, height = 0;
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            for (CWnd* pane : ShownPanes()) {
                first = Picture(pane->GetSafeHwnd(), &width, &height);
                if (!first.empty()) {
                    paneHandle = pane->GetSafeHwnd();
                    return true;
                }
            }
            return false;
        },
        30000));
    ASSERT_NE(paneHandle, 0);
    EXPECT_GT(DistinctColours(first), 4u) << "colour bars, not one colour";
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            later = Picture(paneHandle, &width, &height);
            return !later.empty() && later != first;
        },
        30000))
        << "the pattern moves";

    // The stream's lock and unlock go to the platform inside the call and are answered.
    std::string text;
    EXPECT_EQ(business->LockVideoChannel(handle, true, text), 0) << text;
    EXPECT_EQ(business->LockVideoChannel(handle, false, text), 0) << text;
    EXPECT_TRUE(platform.WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "INFO" && r.cmdType == "LockStream"; },
        std::chrono::seconds(10), nullptr, 2));
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QCoreApplication::processEvents();
        QDir().mkpath(KV_SCREENSHOT_DIR);
        EXPECT_TRUE(client.app.Frame()->Window()->GetQWidget()->grab().save(
            QString(KV_SCREENSHOT_DIR) + "/lumet_client_playing.png"));
    }

    // An alarm's linked cameras come by the main window's route, as the alarm bar sends them,
    // and each plays in a pane of its own, registered.
    ASSERT_TRUE(PostAlarmPopup(client.app.Frame()->Window()->GetSafeHwnd(),
                               std::make_unique<AlarmPopupInfo>(
                                   apptest::kGateCamera, "东门入口", "移动侦测",
                                   std::vector<std::string>{apptest::kGateCamera,
                                                            apptest::kDomeCamera})));
    // The page plays them from the main window's messages: the wait runs the event loop.
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            const std::vector<kvtest::StreamInfo> streams = platform.Streams();
            int gate = 0, dome = 0;
            for (const kvtest::StreamInfo& stream : streams) {
                if (stream.framesSent <= 10) continue;
                gate += stream.deviceId == apptest::kGateCamera;
                dome += stream.deviceId == apptest::kDomeCamera;
            }
            return streams.size() == 2 && gate == 1 && dome == 1;
        },
        30000))
        << Described(platform.Streams());
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            int showing = 0;
            for (CWnd* pane : ShownPanes()) {
                const std::vector<uint32_t> picture = Picture(pane->GetSafeHwnd(), &width, &height);
                if (DistinctColours(picture) > 4u) ++showing;
            }
            return showing >= 2;
        },
        30000))
        << "both alarm cameras show the pattern";
    // Another user takes the gate camera's stream over: its pane closes, the dome plays on.
    EXPECT_EQ(platform.SendNotice("GrabDevice"), 200);
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            const std::vector<kvtest::StreamInfo> streams = platform.Streams();
            return streams.size() == 1 && streams[0].deviceId == apptest::kDomeCamera;
        },
        30000))
        << Described(platform.Streams());

    apptest::ExitClient(client.app);
    platform.Stop();

    const auto rows = LogRows(apptest::ProgramFolder() + "log.db");
    const std::pair<std::string, std::string> open(
        std::string("点播<") + apptest::kGateCamera + ">摄像机操作", "成功");
    EXPECT_NE(std::find(rows.begin(), rows.end(), open), rows.end()) << rows.size() << " rows";
}

}  // namespace live_video_end_to_end_test
