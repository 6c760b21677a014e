// The live page's device panel in the client against the test platform with the real
// libraries, as an operator uses it: the fixture's camera "东门入口" double-clicked in the tree
// plays the platform's pattern in a pane and its items turn "playing"; the camera going
// offline closes the pane and greys its items, online brings them back. The client finds its
// plug-ins beside its program, so the test runs a copy of itself from a program folder of its
// own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Input.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

namespace device_panel_end_to_end_test {

constexpr const char* kGateName = "东门入口";
constexpr const char* kInner = "KV_DEVICE_PANEL_E2E_INNER";
constexpr int kDeadlineMs = 30000;
constexpr int kLivePage = 1001;
// Item images of a camera: online and idle, playing, offline.
constexpr int kIdleImage = 2;
constexpr int kPlayingImage = 4;
constexpr int kOfflineImage = 16;

bool AllItemsShow(const CTreeCtrl& tree, const std::vector<HTREEITEM>& items, int image) {
    for (HTREEITEM item : items) {
        if (apptest::ItemImage(tree, item) != image) return false;
    }
    return !items.empty();
}

void DoubleClick(CTreeCtrl& tree, HTREEITEM item) {
    // The operator opens the camera's department first.
    for (HTREEITEM parent = tree.GetParentItem(item); parent != 0;
         parent = tree.GetParentItem(parent))
        tree.Expand(parent, TVE_EXPAND);
    QCoreApplication::processEvents();
    tree.EnsureVisible(item);
    QCoreApplication::processEvents();
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
    const QPoint at(r.left + 5, (r.top + r.bottom) / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        kvtest::Mouse(tree, type, at);
        QCoreApplication::processEvents();
    }
}

// The camera's item images, for a failed wait.
std::string Images(const CTreeCtrl& tree, const std::vector<HTREEITEM>& items) {
    std::string text = "the camera's images:";
    for (HTREEITEM item : items) text += " " + std::to_string(apptest::ItemImage(tree, item));
    return text;
}

bool GateStreams(const kvtest::TestPlatform& platform) {
    for (const kvtest::StreamInfo& stream : platform.Streams()) {
        if (stream.deviceId == apptest::kGateCamera && stream.framesSent > 10) return true;
    }
    return false;
}

TEST(DevicePanelEndToEnd, ADoubleClickedCameraPlaysAndItsItemsFollowItsState) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run plays";
    apptest::ExpectInnerRunPasses("DevicePanelEndToEnd", kInner, "DevicePanelEndToEnd.Inner*");
}

TEST(DevicePanelEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    kvtest::PlatformOptions platformOptions = apptest::AutoLoginPlatformOptions();
    platformOptions.pace = 1;
    kvtest::TestPlatform platform(platformOptions);
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));

    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());
    for (const std::string& box : client.answers.boxes) ADD_FAILURE() << "message box: " << box;
    ASSERT_TRUE(apptest::WaitForRights(apptest::kGateCamera, {1}));

    // The operator opens the live page; its panel loads the platform's tree, where the gate
    // camera shows online.
    ASSERT_TRUE(CUIManager::GetInstance()->Activate(kLivePage, -1));
    CCustomTreeCtrl* tree = nullptr;
    std::vector<HTREEITEM> gate;
    ASSERT_TRUE(apptest::WaitForTree(
        "CDlgDeviceGroup",
        [&gate](CCustomTreeCtrl& t) {
            gate = apptest::ItemsNamed(t, kGateName);
            return AllItemsShow(t, gate, kIdleImage);
        },
        &tree, kDeadlineMs))
        << (tree != nullptr ? Images(*tree, gate) : std::string());

    DoubleClick(*tree, gate.front());
    ASSERT_TRUE(uitest::WaitFor([&] { return GateStreams(platform); }, kDeadlineMs));
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            for (CWnd* pane : apptest::ShownWindows("CLiveVideoWnd")) {
                int width = 0, height = 0;
                if (apptest::DistinctColours(apptest::Picture(pane->GetSafeHwnd(), &width,
                                                              &height)) > 4u)
                    return true;
            }
            return false;
        },
        kDeadlineMs))
        << "a pane shows the pattern";
    EXPECT_TRUE(uitest::WaitFor([&] { return AllItemsShow(*tree, gate, kPlayingImage); }, kDeadlineMs));

    // Offline: the pane closes, its stream ends and the items grey; online, they come back.
    EXPECT_EQ(platform.SendDeviceOnOff(apptest::kGateCamera, false), 200);
    EXPECT_TRUE(uitest::WaitFor([&] { return AllItemsShow(*tree, gate, kOfflineImage); }, kDeadlineMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return !GateStreams(platform); }, kDeadlineMs));
    EXPECT_EQ(platform.SendDeviceOnOff(apptest::kGateCamera, true), 200);
    EXPECT_TRUE(uitest::WaitFor([&] { return AllItemsShow(*tree, gate, kIdleImage); }, kDeadlineMs));

    apptest::ExitClient(client.app);
    platform.Stop();
}

}  // namespace device_panel_end_to_end_test
