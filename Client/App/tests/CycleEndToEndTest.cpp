// Camera cycling in the client against the test platform with the real libraries, as an
// operator uses it: the department "总部" selected in the device tree, multi-window cycling
// chosen in the settings pop-up and started from the control bar; the department's cameras
// with a live right play in the panes, "下一页" opens the page again on the next beat, and
// "停止轮巡" leaves them playing. The client finds its plug-ins beside its program, so the
// test runs a copy of itself from a program folder of its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Host/PlugInInterface.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/Pointer.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Input.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

namespace cycle_end_to_end_test {

constexpr const char* kInner = "KV_CYCLE_E2E_INNER";
constexpr int kDeadlineMs = 30000;
// The control bar's cycle buttons and the settings pop-up's multi-window button.
constexpr int kNextPage = 2007;
constexpr int kStart = 2008;
constexpr int kSettings = 2009;
constexpr int kStop = 2012;
constexpr int kMultiWindow = 2001;

// The child of a shown window of class `parentClass` with that control id.
CWnd* Control(const char* parentClass, int id) {
    for (CWnd* wnd : apptest::ShownWindows("CPngButton")) {
        CWnd* parent = wnd->GetParent();
        if (parent != nullptr && GetRuntimeClassName(parent) == parentClass &&
            wnd->GetDlgCtrlID() == id)
            return wnd;
    }
    return nullptr;
}

// Waits for the button and clicks it.
bool ClickWhenShown(const char* parentClass, int id) {
    CWnd* button = nullptr;
    if (!uitest::WaitFor([&] { return (button = Control(parentClass, id)) != nullptr; },
                         kDeadlineMs))
        return false;
    const QWidget* w = button->GetQWidget();
    kvtest::Click(*button, QPoint(w->width() / 2, w->height() / 2));
    QCoreApplication::processEvents();
    return true;
}

HTREEITEM RootItem(CTreeCtrl& tree, const std::string& label) {
    for (HTREEITEM item = tree.GetRootItem(); item != 0; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item).rfind(label, 0) == 0) return item;
    return 0;
}

// Panes that show the platform's moving pattern.
int PanesShowingPattern() {
    int showing = 0;
    for (CWnd* pane : apptest::ShownWindows("CLiveVideoWnd")) {
        int width = 0, height = 0;
        if (apptest::DistinctColours(apptest::Picture(pane->GetSafeHwnd(), &width, &height)) > 4u)
            ++showing;
    }
    return showing;
}

bool BothCamerasStream(const kvtest::TestPlatform& platform) {
    int gate = 0, dome = 0;
    for (const kvtest::StreamInfo& stream : platform.Streams()) {
        if (stream.framesSent <= 10) continue;
        gate += stream.deviceId == apptest::kGateCamera;
        dome += stream.deviceId == apptest::kDomeCamera;
    }
    return gate == 1 && dome == 1;
}

TEST(CycleEndToEnd, ADepartmentCyclesThroughThePanes) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run plays";
    apptest::ExpectInnerRunPasses("CycleEndToEnd", kInner, "CycleEndToEnd.Inner*", {"Lumet.plx"});
}

TEST(CycleEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    kvtest::PlatformOptions platformOptions = apptest::AutoLoginPlatformOptions();
    platformOptions.pace = 1;
    kvtest::TestPlatform platform(platformOptions);
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));

    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());
    ASSERT_TRUE(CUIManager::GetInstance()->Activate(PlugInIds::kLiveVideo, -1));

    // The operator selects the department in the device tree.
    CCustomTreeCtrl* tree = nullptr;
    HTREEITEM headquarters = 0;
    ASSERT_TRUE(apptest::WaitForTree(
        "CDlgDeviceGroup",
        [&headquarters](CCustomTreeCtrl& t) { return (headquarters = RootItem(t, "总部")) != 0; },
        &tree, kDeadlineMs));
    tree->SelectItem(headquarters);

    // Multi-window cycling from the settings pop-up, then the start. The operator's cursor
    // moves over the pop-up, which stays while it has it.
    kvui::test::SetCursorProvider([](POINT* p) {
        for (CWnd* popup : apptest::ShownWindows("CDlgCycleConfig")) {
            CRect r;
            popup->GetWindowRect(&r);
            *p = POINT{r.left + 10, r.top + 10};
            return true;
        }
        return false;
    });
    ASSERT_TRUE(ClickWhenShown("CDlgLiveVideoCtrlBar", kSettings));
    ASSERT_TRUE(ClickWhenShown("CDlgCycleConfig", kMultiWindow));
    ASSERT_TRUE(ClickWhenShown("CDlgLiveVideoCtrlBar", kStart));
    // The department's two cameras with a live right play; the others are skipped.
    EXPECT_TRUE(uitest::WaitFor([&] { return BothCamerasStream(platform); }, kDeadlineMs));
    EXPECT_TRUE(uitest::WaitFor([] { return PanesShowingPattern() >= 2; }, kDeadlineMs));

    // "下一页" opens the page again from the department's first camera.
    ASSERT_TRUE(ClickWhenShown("CDlgLiveVideoCtrlBar", kNextPage));
    // The switch runs on this thread: the wait runs its events.
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return platform.WaitForRequest(
                [](const kvtest::ReceivedRequest& r) { return r.method == "INVITE"; },
                std::chrono::milliseconds(0), nullptr, 4);
        },
        kDeadlineMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return BothCamerasStream(platform); }, kDeadlineMs));

    // Stopping leaves the panes playing.
    ASSERT_TRUE(ClickWhenShown("CDlgLiveVideoCtrlBar", kStop));
    EXPECT_TRUE(uitest::WaitFor([] { return PanesShowingPattern() >= 2; }, kDeadlineMs));
    EXPECT_TRUE(BothCamerasStream(platform));
    for (const std::string& box : client.answers.boxes) ADD_FAILURE() << "message box: " << box;

    kvui::test::SetCursorProvider(nullptr);
    apptest::ExitClient(client.app);
    platform.Stop();
}

}  // namespace cycle_end_to_end_test
