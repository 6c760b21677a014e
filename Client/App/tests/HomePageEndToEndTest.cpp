// The logged-in client with every plug-in of the build, as the operator first meets it: the
// home page shows a launcher with its picture for each page, and each page's tab has its
// picture (a tab without one draws no caption either). Under Xvfb the frame is saved as the
// screenshot of the logged-in client.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Frame/MainFrame.h"
#include "Client/Host/PlugInInterface.h"
#include "Platform/Ui/Pointer.h"
#include "Testing/Platform/TestPlatform.h"
#include "UiKit/PngButton.h"

namespace home_page_end_to_end_test {

constexpr const char* kInner = "KV_HOME_E2E_INNER";

// The button of that class and control identifier, shown or not; null if none.
CPngButton* ButtonOf(const char* className, int id) {
    for (QWidget* widget : QApplication::allWidgets()) {
        CWnd* wnd = CWnd::FromWidget(widget);
        if (wnd != nullptr && GetRuntimeClassName(wnd) == className && wnd->GetDlgCtrlID() == id)
            return dynamic_cast<CPngButton*>(wnd);
    }
    return nullptr;
}

TEST(HomePageEndToEnd, EveryPageHasItsLauncherAndTabWithTheirPictures) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run plays";
    apptest::ExpectInnerRunPasses("HomePageEndToEnd", kInner, "HomePageEndToEnd.Inner*");
}

TEST(HomePageEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    kvtest::TestPlatform platform(apptest::AutoLoginPlatformOptions());
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));

    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());
    for (const std::string& box : client.answers.boxes) ADD_FAILURE() << "message box: " << box;

    struct Page {
        int id;
        const char* name;
        bool launcher;  // the alarm page opens from the alarm bar, not from the home page
    };
    const Page pages[] = {{PlugInIds::kLiveVideo, "视频预览", true},
                          {PlugInIds::kPlayback, "远程回放", true},
                          {PlugInIds::kRecordManager, "录像管理", true},
                          {1005, "系统配置", true},
                          {1006, "日志管理", true},
                          {1007, "解码上墙", true},
                          {PlugInIds::kAlarm, "报警事件", false}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        CPngButton* launcher = ButtonOf("CPanelButton", page.id);
        if (page.launcher) {
            ASSERT_NE(launcher, nullptr);
            EXPECT_TRUE(launcher->IsWindowVisible());
            EXPECT_GT(launcher->GetImageWidth(), 0) << "the launcher has its picture";
        } else {
            EXPECT_EQ(launcher, nullptr);
        }
        CPngButton* tab = ButtonOf("CNavigationBtn", page.id);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->GetButtonText(), page.name);
        EXPECT_GT(tab->GetImageWidth(), 0) << "the tab has its picture";
    }

    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QCoreApplication::processEvents();
        QDir().mkpath(KV_SCREENSHOT_DIR);
        EXPECT_TRUE(client.app.Frame()->Window()->GetQWidget()->grab().save(
            QString(KV_SCREENSHOT_DIR) + "/client_main_logged_in.png"));
    }
    apptest::ExitClient(client.app);
    platform.Stop();
}

}  // namespace home_page_end_to_end_test
