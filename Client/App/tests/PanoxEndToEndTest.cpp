// The video-wall page in the client against the test platform with the real libraries: the
// platform's wall and strategies stand in the strategy tree with their running state, the
// subscription reaches the platform, a selection draws the wall with the strategy's screen,
// the platform's synchronisation notice marks what runs, in the tree and on the wall, and the
// decode service going down shows the strategy idle. The test runs a copy of itself from a
// program folder of its own, laid out as build/bin with only the video-wall plug-in.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Frame/MainFrame.h"
#include "Platform/Ui/Pointer.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Program.h"
#include "UiKit/FontStatic.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "UiKit/VideoWnd.h"

namespace panox_end_to_end_test {

constexpr const char* kInner = "KV_PANOX_E2E_INNER";

TEST(PanoxEndToEnd, TheWallsStrategiesAndTheirRunningStateReachThePage) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run plays";
    apptest::ExpectInnerRunPasses("PanoxEndToEnd", kInner, "PanoxEndToEnd.Inner*", {"Panox.plx"});
}

TEST(PanoxEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    kvtest::TestPlatform platform(apptest::VideoWallPlatformOptions());
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));

    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());
    for (const std::string& box : client.answers.boxes) ADD_FAILURE() << "message box: " << box;

    CCustomTreeCtrl* tree = nullptr;
    HTREEITEM day = 0;
    ASSERT_TRUE(apptest::OpenVideoWallPage(&tree, &day));
    EXPECT_EQ(tree->GetQWidget()->window(), client.app.Frame()->Window()->GetQWidget())
        << "the page stands inside the main frame, not in a window of its own";
    const HTREEITEM wall = tree->GetParentItem(day);
    const HTREEITEM night = apptest::TreeChild(*tree, wall, "夜班策略");
    ASSERT_NE(night, 0);
    EXPECT_EQ(apptest::ItemImage(*tree, wall), 0);
    EXPECT_EQ(apptest::ItemImage(*tree, day), 6);  // running
    EXPECT_EQ(apptest::ItemImage(*tree, night), 4);
    EXPECT_TRUE(platform.WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.root == "Subscribe"; },
        std::chrono::seconds(10)));

    // The operator selects 白班策略: the 2 x 2 wall with 左屏 on its left half.
    tree->SelectItem(day);
    std::vector<CWnd*> screens;
    ASSERT_TRUE(uitest::WaitFor([&] { return !(screens = apptest::ShownWindows("CDecScreenWnd")).empty(); }, 10000));
    ASSERT_EQ(screens.size(), 1u);
    const std::vector<CWnd*> canvases = apptest::ShownWindows("CDlgDecScreenS");
    ASSERT_EQ(canvases.size(), 1u);
    CRect screen, canvas;
    screens[0]->GetWindowRect(&screen);
    canvases[0]->GetWindowRect(&canvas);
    EXPECT_EQ(screen.left, canvas.left);
    EXPECT_NEAR(static_cast<double>(screen.Width()), canvas.Width() / 2.0, 2.0);
    EXPECT_NEAR(static_cast<double>(screen.Height()), canvas.Height(), 2.0);
    bool titled = false;
    for (CWnd* label : apptest::ShownWindows("CFontStatic")) {
        auto* text = dynamic_cast<CFontStatic*>(label);
        CRect at;
        label->GetWindowRect(&at);
        titled = titled || (text != nullptr && text->GetText() == "左屏" &&
                            screen.PtInRect(at.TopLeft()));
    }
    EXPECT_TRUE(titled) << "the screen's title names its output";

    // The platform tells what runs: the output, screen, window and camera, and the cell
    // shows the camera.
    EXPECT_EQ(platform.SendNotice("DecStrategySync"), 200);
    const HTREEITEM output = tree->GetChildItem(day);
    const HTREEITEM tour = tree->GetChildItem(output);
    const HTREEITEM window = tree->GetChildItem(tour);
    const HTREEITEM camera = tree->GetChildItem(window);
    EXPECT_TRUE(uitest::WaitFor([&] { return apptest::ItemImage(*tree, camera) == 26; }, 10000));
    EXPECT_EQ(apptest::ItemImage(*tree, output), 12);
    EXPECT_EQ(apptest::ItemImage(*tree, tour), 16);
    EXPECT_EQ(apptest::ItemImage(*tree, window), 30);  // auto-decoding and running
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            for (CWnd* cell : apptest::ShownWindows("CDecSubScreenWnd")) {
                auto* video = dynamic_cast<CVideoWnd*>(cell);
                if (video != nullptr && video->GetText() == "东门入口") return true;
            }
            return false;
        },
        10000))
        << "a cell shows the camera's name";
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QCoreApplication::processEvents();
        QDir().mkpath(KV_SCREENSHOT_DIR);
        EXPECT_TRUE(client.app.Frame()->Window()->GetQWidget()->grab().save(
            QString(KV_SCREENSHOT_DIR) + "/panox_client_running.png"));
    }

    // The decode service goes down: the strategy shows idle.
    EXPECT_EQ(platform.SendNotice("ServiceImplStatus",
                                  {{"ServiceStatusList/Item/ServiceStatus", "0"}}),
              200);
    EXPECT_TRUE(uitest::WaitFor([&] { return apptest::ItemImage(*tree, day) == 4; }, 10000));
    EXPECT_EQ(apptest::ItemImage(*tree, output), 8);

    apptest::ExitClient(client.app);
    platform.Stop();
}

}  // namespace panox_end_to_end_test
