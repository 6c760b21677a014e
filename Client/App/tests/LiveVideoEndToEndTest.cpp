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
#include "Platform/Ui/UiClock.h"
#include "Testing/Support/Input.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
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

CRect ScreenRect(CWnd& wnd) {
    CRect r;
    wnd.GetWindowRect(&r);
    return r;
}

// The shown pane farthest down, or up, and of those the leftmost (within the offscreen
// screen, where windows are found by point).
CWnd* CornerPane(bool lower) {
    CWnd* found = nullptr;
    for (CWnd* pane : ShownPanes()) {
        if (found == nullptr) {
            found = pane;
            continue;
        }
        const CRect a = ScreenRect(*pane), b = ScreenRect(*found);
        const bool further = lower ? (a.top > b.top || (a.top == b.top && a.left < b.left))
                                   : (a.top < b.top || (a.top == b.top && a.left < b.left));
        if (further) found = pane;
    }
    return found;
}

// A slow drag of a tree item onto a screen point, as a user makes it: pressed, held past the
// drag delay, moved down off the item's row and released over the point.
void DragItemTo(CCustomTreeCtrl& tree, HTREEITEM item, CPoint drop, DWORD* tick) {
    tree.EnsureVisible(item);
    QCoreApplication::processEvents();
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
    const CPoint start(r.left + 5, (r.top + r.bottom) / 2);
    const auto send = [&](QEvent::Type type, CPoint at) {
        kvtest::Mouse(tree, type, QPoint(static_cast<int>(at.x), static_cast<int>(at.y)),
                      Qt::LeftButton, Qt::LeftButton);
    };
    send(QEvent::MouseButtonPress, start);
    *tick += 200;
    send(QEvent::MouseMove, CPoint(start.x + 1, start.y + 2));
    send(QEvent::MouseMove, CPoint(start.x + 4, start.y + 24));
    tree.ScreenToClient(&drop);
    send(QEvent::MouseMove, drop);
    send(QEvent::MouseButtonRelease, drop);
}

CWnd* CtrlBarButton(UINT id) {
    for (CWnd* button : apptest::ShownWindows("CPngButton"))
        if (button->GetDlgCtrlID() == static_cast<int>(id) && button->GetParent() != nullptr &&
            GetRuntimeClassName(button->GetParent()) == "CDlgLiveVideoCtrlBar")
            return button;
    return nullptr;
}

bool Streaming(const kvtest::TestPlatform& platform, const std::vector<std::string>& cameras) {
    const std::vector<kvtest::StreamInfo> streams = platform.Streams();
    for (const std::string& camera : cameras) {
        bool found = false;
        for (const kvtest::StreamInfo& stream : streams)
            found = found || (stream.deviceId == camera && stream.framesSent > 10);
        if (!found) return false;
    }
    return true;
}

void SaveScreen(CTavrinApp& app, const char* name) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    QCoreApplication::processEvents();
    QDir().mkpath(KV_SCREENSHOT_DIR);
    EXPECT_TRUE(app.Frame()->Window()->GetQWidget()->grab().save(
        QString(KV_SCREENSHOT_DIR) + "/" + name + ".png"));
}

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

    // The control bar's stop closes every pane.
    CWnd* stop = CtrlBarButton(2003);
    ASSERT_NE(stop, nullptr);
    kvtest::ClickCentre(*stop);
    EXPECT_TRUE(uitest::WaitFor([&] { return platform.Streams().empty(); }, 30000))
        << Described(platform.Streams());

    // The two cameras the operator may watch, dragged from the device tree onto a pane of the
    // lower row and one of the upper.
    CCustomTreeCtrl* tree = nullptr;
    ASSERT_TRUE(apptest::WaitForTree(
        "CDlgDeviceGroup",
        [](CCustomTreeCtrl& t) {
            return apptest::FindItem(t, "东门入口") != 0 && apptest::FindItem(t, "周界球机") != 0;
        },
        &tree));
    // The departments above the two cameras open (their labels carry counts).
    for (const char* camera : {"东门入口", "周界球机"}) {
        std::vector<HTREEITEM> above;
        for (HTREEITEM at = tree->GetParentItem(apptest::FindItem(*tree, camera)); at != 0;
             at = tree->GetParentItem(at))
            above.insert(above.begin(), at);
        for (HTREEITEM department : above) tree->ExpandItem(department);
    }
    DWORD tick = 1000;
    kvui::test::SetTickProvider([&] { return tick; });
    CWnd* lower = CornerPane(true);
    CWnd* upper = CornerPane(false);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, lower);
    const CRect lowerRect = ScreenRect(*lower), upperRect = ScreenRect(*upper);
    DragItemTo(*tree, apptest::FindItem(*tree, "东门入口"),
               CPoint(lowerRect.left + lowerRect.Width() / 2, lowerRect.bottom - 3), &tick);
    DragItemTo(*tree, apptest::FindItem(*tree, "周界球机"),
               CPoint(upperRect.left + upperRect.Width() / 2, upperRect.top + 2), &tick);
    kvui::test::SetTickProvider(nullptr);
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return platform.Streams().size() == 2 &&
                   Streaming(platform, {apptest::kGateCamera, apptest::kDomeCamera});
        },
        30000))
        << Described(platform.Streams());
    SaveScreen(client.app, "lumet_client_dragged");

    // The main window moves: the panes' bars over the pictures go along.
    CWnd* frame = client.app.Frame()->Window();
    const CRect before = ScreenRect(*frame);
    frame->MoveWindow(before.left + 40, before.top + 30, before.Width(), before.Height());
    QCoreApplication::processEvents();
    for (CWnd* bar : apptest::ShownWindows("CDlgLiveVideoFloatTitleBar")) {
        bool over = false;
        for (CWnd* pane : ShownPanes()) over = over || ScreenRect(*pane).PtInRect(ScreenRect(*bar).TopLeft());
        EXPECT_TRUE(over) << "a title bar left behind";
    }
    frame->MoveWindow(before.left, before.top, before.Width(), before.Height());

    // Full screen by the control bar's button, and back by Esc as the host hands it over.
    CWnd* fullScreen = CtrlBarButton(2000);
    ASSERT_NE(fullScreen, nullptr);
    kvtest::ClickCentre(*fullScreen);
    EXPECT_TRUE(uitest::WaitFor([] { return apptest::ShownWindows("CDlgDeviceGroup").empty(); }, 10000))
        << "the grid alone";
    SaveScreen(client.app, "lumet_client_fullscreen");
    MSG esc{};
    esc.message = WM_KEYDOWN;
    esc.wParam = VK_ESCAPE;
    CUIManager::GetInstance()->PreTranslateMessage(&esc);
    EXPECT_TRUE(uitest::WaitFor([] { return !apptest::ShownWindows("CDlgDeviceGroup").empty(); }, 10000))
        << "the page again";

    // And closes them all again.
    stop = CtrlBarButton(2003);
    ASSERT_NE(stop, nullptr);
    kvtest::ClickCentre(*stop);
    EXPECT_TRUE(uitest::WaitFor([&] { return platform.Streams().empty(); }, 30000))
        << Described(platform.Streams());
    SaveScreen(client.app, "lumet_client_closed");

    apptest::ExitClient(client.app);
    platform.Stop();

    const auto rows = LogRows(apptest::ProgramFolder() + "log.db");
    const std::pair<std::string, std::string> open(
        std::string("点播<") + apptest::kGateCamera + ">摄像机操作", "成功");
    EXPECT_NE(std::find(rows.begin(), rows.end(), open), rows.end()) << rows.size() << " rows";
}

}  // namespace live_video_end_to_end_test
