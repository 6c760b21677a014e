// The video-wall page's strategy commands in the client against the test platform, as the
// operator runs them from the strategy tree's menus: a strategy added on the wall with both
// of its outputs, a 2*2 screen on its first output, the strategy started, stopped and deleted,
// and a delete the platform refuses, which is told and keeps the strategy.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/Edit.h"
#include "Platform/Ui/Menu.h"
#include "Platform/Ui/Pointer.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Input.h"
#include "UiKit/PngButton.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

namespace panox_commands_end_to_end_test {

constexpr const char* kInner = "KV_PANOX_COMMANDS_E2E_INNER";

// The operator selects the item, right-clicks it and clicks the entry of its menu.
bool Choose(CCustomTreeCtrl& tree, HTREEITEM item, UINT command) {
    for (HTREEITEM up = tree.GetParentItem(item); up != 0; up = tree.GetParentItem(up))
        tree.Expand(up, TVE_EXPAND);
    tree.EnsureVisible(item);
    tree.SelectItem(item);
    bool chosen = false;
    kvui::test::SetMenuHandler([&](CMenu& menu) {
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            if (menu.GetMenuItemID(i) == command) chosen = uitest::PointMenuItem(menu, i, true);
    });
    CRect r;
    tree.GetItemRect(item, &r, TRUE);
    const QPoint at(static_cast<int>(r.left + 3), static_cast<int>((r.top + r.bottom) / 2));
    kvtest::Click(tree, at, Qt::RightButton);
    kvui::test::SetMenuHandler(nullptr);
    return chosen;
}

// The add dialogs' controls, by their ids: the name box, the split-mode list and OK.
constexpr UINT kNameBox = 3002;
constexpr UINT kOkButton = 3003;
constexpr UINT kModeList = 3006;

// The name typed and OK clicked in the dialog of that class; with a mode, that split mode
// picked from the list first.
std::function<INT_PTR(CDialog&)> Fill(const char* className, const char* name, int mode = -1) {
    return [=](CDialog& d) -> INT_PTR {
        EXPECT_EQ(GetRuntimeClassName(&d), className);
        if (auto* box = dynamic_cast<CEdit*>(d.GetDlgItem(kNameBox))) box->SetWindowText(name);
        if (mode >= 0) {
            auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(kModeList));
            auto* list = combo != nullptr ? qobject_cast<QComboBox*>(combo->GetQWidget()) : nullptr;
            EXPECT_NE(list, nullptr);
            if (list != nullptr) {
                list->setCurrentIndex(mode);
                emit list->activated(mode);
            }
        }
        if (auto* ok = dynamic_cast<CPngButton*>(d.GetDlgItem(kOkButton))) ok->click();
        return IDCANCEL;  // the dialog stayed open
    };
}

// The text between the first <tag> and its end.
std::string Field(const std::string& body, const std::string& tag) {
    const size_t from = body.find("<" + tag + ">");
    if (from == std::string::npos) return std::string();
    const size_t start = from + tag.size() + 2;
    return body.substr(start, body.find('<', start) - start);
}

TEST(PanoxCommandsEndToEnd, StrategiesAreAddedStartedStoppedAndDeletedOnThePlatform) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run plays";
    apptest::ExpectInnerRunPasses("PanoxCommandsEndToEnd", kInner,
                                  "PanoxCommandsEndToEnd.Inner*", {"Panox.plx"});
}

TEST(PanoxCommandsEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    kvtest::TestPlatform platform(apptest::VideoWallPlatformOptions());
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));
    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());
    CCustomTreeCtrl* tree = nullptr;
    HTREEITEM day = 0;
    ASSERT_TRUE(apptest::OpenVideoWallPage(&tree, &day));
    const HTREEITEM wall = tree->GetParentItem(day);
    const auto cmd = [](const char* type) {
        return [type](const kvtest::ReceivedRequest& r) { return r.cmdType == type; };
    };

    // A strategy on the wall: both of its outputs go with it.
    client.answers.scripted.push_back(Fill("CDlgDecStrategyAdd", "测试方案"));
    ASSERT_TRUE(Choose(*tree, wall, 3001));
    kvtest::ReceivedRequest added;
    ASSERT_TRUE(platform.WaitForRequest(cmd("AddDecStrategy"), std::chrono::seconds(10), &added));
    // The bodies are read back as UTF-8.
    EXPECT_NE(added.body.find(u8"测试方案"), std::string::npos) << added.body;
    EXPECT_NE(added.body.find("34020000001330000001"), std::string::npos) << added.body;
    EXPECT_NE(added.body.find("34020000001330000002"), std::string::npos) << added.body;
    const HTREEITEM strategy = apptest::TreeChild(*tree, wall, "测试方案");
    ASSERT_NE(strategy, 0);
    const HTREEITEM left = apptest::TreeChild(*tree, strategy, "左屏");
    ASSERT_NE(left, 0);
    ASSERT_NE(apptest::TreeChild(*tree, strategy, "右屏"), 0);

    // A 2*2 screen on its first output.
    client.answers.scripted.push_back(Fill("CDlgDecOutTourAdd", "大屏", 1));
    ASSERT_TRUE(Choose(*tree, left, 3003));
    kvtest::ReceivedRequest screen;
    ASSERT_TRUE(
        platform.WaitForRequest(cmd("AddSpecDecOutTour"), std::chrono::seconds(10), &screen));
    EXPECT_NE(screen.body.find(u8"大屏"), std::string::npos) << screen.body;
    const HTREEITEM tour = apptest::TreeChild(*tree, left, "大屏");
    ASSERT_NE(tour, 0);
    EXPECT_NE(apptest::TreeChild(*tree, tour, "子屏4"), 0);
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QCoreApplication::processEvents();
        QDir().mkpath(KV_SCREENSHOT_DIR);
        EXPECT_TRUE(tree->GetQWidget()->grab().save(QString(KV_SCREENSHOT_DIR) +
                                                    "/panox_client_screen_added.png"));
    }

    // 白班策略 runs on the wall: stopped first, then the new one starts and stops.
    const std::string id = Field(added.body, "DecStrategyID");
    ASSERT_FALSE(id.empty()) << added.body;
    const auto control = [&id](const kvtest::ReceivedRequest& r) {
        return r.root == "Control" && r.body.find(id) != std::string::npos;
    };
    const size_t boxesBefore = client.answers.boxes.size();
    ASSERT_TRUE(Choose(*tree, apptest::TreeChild(*tree, wall, "白班策略"), 3011));
    platform.ClearRequests();
    ASSERT_TRUE(Choose(*tree, strategy, 3010));
    EXPECT_TRUE(platform.WaitForRequest(control, std::chrono::seconds(10)));
    platform.ClearRequests();
    ASSERT_TRUE(Choose(*tree, strategy, 3011));
    EXPECT_TRUE(platform.WaitForRequest(control, std::chrono::seconds(10)));
    EXPECT_EQ(client.answers.boxes.size(), boxesBefore);

    // A delete the platform refuses is told, and the strategy stays.
    platform.SetStrategyStatus(1);
    ASSERT_TRUE(Choose(*tree, strategy, 3005));
    EXPECT_TRUE(platform.WaitForRequest(cmd("DelDecStrategy"), std::chrono::seconds(10)));
    // The question, then the refusal.
    ASSERT_EQ(client.answers.boxes.size(), boxesBefore + 2);
    EXPECT_EQ(client.answers.boxes.back(), "删除解码方案失败！");
    client.answers.boxes.clear();
    EXPECT_EQ(apptest::TreeChild(*tree, wall, "测试方案"), strategy);
    platform.SetStrategyStatus(0);
    ASSERT_TRUE(Choose(*tree, strategy, 3005));
    EXPECT_TRUE(platform.WaitForRequest(cmd("DelDecStrategy"), std::chrono::seconds(10),
                                        nullptr, 2));
    EXPECT_EQ(client.answers.boxes, std::vector<std::string>{"你确定要删除选择的解码方案吗?"});
    EXPECT_EQ(apptest::TreeChild(*tree, wall, "测试方案"), 0);

    apptest::ExitClient(client.app);
    platform.Stop();
}

}  // namespace panox_commands_end_to_end_test
