// The video-wall page in the client against the test platform: the operator opens the camera
// section, drags a camera from the device panel onto a display cell of the running strategy's
// screen, and moves the screen by its title; the platform receives the new display tour, and
// once it tells that the tour decodes the cell shows the camera's name; the platform receives
// the screen's new place.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Platform/Ui/Pointer.h"
#include "Platform/Ui/UiClock.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Input.h"
#include "UiKit/FontStatic.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "UiKit/VideoWnd.h"

namespace panox_drop_end_to_end_test {

constexpr const char* kInner = "KV_PANOX_DROP_E2E_INNER";
// Not the camera the strategy's window decodes already (东门入口).
constexpr const char* kDropped = "周界球机";

void Mouse(CWnd& wnd, QEvent::Type type, QPoint global, bool held) {
    kvtest::Mouse(wnd, type, wnd.GetQWidget()->mapFromGlobal(global), Qt::LeftButton,
                  held ? Qt::LeftButton : Qt::NoButton);
}

// Pressed, held a moment, dragged in steps and let go, as the operator drags.
void Drag(CWnd& wnd, QPoint from, QPoint to) {
    DWORD now = 1000;
    kvui::test::SetTickProvider([&now] { return now; });
    Mouse(wnd, QEvent::MouseMove, from, false);
    Mouse(wnd, QEvent::MouseButtonPress, from, true);
    now += 200;
    // Past the drag distance along the pressed row first: a tree starts a drag only there.
    Mouse(wnd, QEvent::MouseMove, from + QPoint(12, 0), true);
    for (int i = 1; i <= 4; ++i) Mouse(wnd, QEvent::MouseMove, from + (to - from) * i / 4, true);
    Mouse(wnd, QEvent::MouseButtonRelease, to, false);
    kvui::test::SetTickProvider(nullptr);
}

QPoint Centre(CWnd& wnd) {
    const QWidget* w = wnd.GetQWidget();
    return w->mapToGlobal(w->rect().center());
}

bool Received(kvtest::TestPlatform& platform, const char* cmdType,
              kvtest::ReceivedRequest* request = nullptr) {
    return platform.WaitForRequest(
        [cmdType](const kvtest::ReceivedRequest& r) { return r.cmdType == cmdType; },
        std::chrono::seconds(10), request);
}

// The text of the first element of that name in a MANSCDP body; empty when there is none.
std::string ElementText(const std::string& body, const std::string& name) {
    const std::string open = "<" + name + ">";
    const size_t from = body.find(open);
    if (from == std::string::npos) return std::string();
    const size_t start = from + open.size();
    const size_t end = body.find("</" + name + ">", start);
    return end == std::string::npos ? std::string() : body.substr(start, end - start);
}

TEST(PanoxDropEndToEnd, ACameraDroppedAndAScreenMovedReachThePlatform) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run plays";
    apptest::ExpectInnerRunPasses("PanoxDropEndToEnd", kInner, "PanoxDropEndToEnd.Inner*",
                                  {"Panox.plx"});
}

TEST(PanoxDropEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    kvtest::TestPlatform platform(apptest::VideoWallPlatformOptions());
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));

    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());

    // The running 白班策略 on the wall, its screen with its cells.
    CCustomTreeCtrl* strategies = nullptr;
    HTREEITEM day = 0;
    ASSERT_TRUE(apptest::OpenVideoWallPage(&strategies, &day));
    strategies->SelectItem(day);
    std::vector<CWnd*> cells;
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return !(cells = apptest::ShownWindows("CDecSubScreenWnd")).empty(); }, 10000));

    // The operator opens the camera section by its header.
    CWnd* header = nullptr;
    for (CWnd* label : apptest::ShownWindows("CFontStatic")) {
        auto* text = dynamic_cast<CFontStatic*>(label);
        if (text != nullptr && text->GetText() == "摄像机") header = label;
    }
    ASSERT_NE(header, nullptr);
    kvtest::Click(*header, header->GetQWidget()->rect().center());
    CCustomTreeCtrl* devices = nullptr;
    HTREEITEM camera = 0;
    ASSERT_TRUE(apptest::WaitForTree(
        "CDlgDeviceGroup",
        [&camera](CCustomTreeCtrl& tree) {
            return (camera = apptest::FindItem(tree, kDropped)) != 0;
        },
        &devices))
        << "the device panel lists the platform's cameras";
    for (HTREEITEM up = devices->GetParentItem(camera); up != 0; up = devices->GetParentItem(up))
        devices->Expand(up, TVE_EXPAND);
    QCoreApplication::processEvents();
    CRect item;
    ASSERT_TRUE(devices->GetItemRect(camera, &item, TRUE));
    const CPoint middle = item.CenterPoint();
    const QPoint grip = devices->GetQWidget()->mapToGlobal(
        QPoint(static_cast<int>(middle.x), static_cast<int>(middle.y)));
    const QPoint target = Centre(*cells.front());
    auto* cell = dynamic_cast<CVideoWnd*>(cells.front());
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->GetText(), kDropped);
    Drag(*devices, grip, target);
    kvtest::ReceivedRequest tour;
    ASSERT_TRUE(Received(platform, "AddSpecDecDisTourList", &tour) ||
                Received(platform, "ReplaceSpecDecDisTourList", &tour))
        << "the dropped camera's display tour reaches the platform";

    // The platform tells that the new tour decodes in the window of the cell: the cell shows
    // the camera's name.
    const std::string tourId = ElementText(tour.body, "DecDisTourID");
    ASSERT_FALSE(tourId.empty()) << tour.body;
    EXPECT_EQ(
        platform.SendNotice(
            "DecStrategySync",
            {{"DecStrategyList/Item/DecOutTourId", ElementText(tour.body, "DecOutTourId")},
             {"DecStrategyList/Item/DecDisStrategyID", ElementText(tour.body, "DecDisStrategyID")},
             {"DecStrategyList/Item/DecDisTourID", tourId}}),
        200);
    EXPECT_TRUE(uitest::WaitFor([&] { return cell->GetText() == kDropped; }, 10000))
        << "the cell shows \"" << cell->GetText() << "\"";

    // The screen, selected with its strategy, moved by its title.
    CWnd* title = nullptr;
    for (CWnd* label : apptest::ShownWindows("CFontStatic")) {
        auto* text = dynamic_cast<CFontStatic*>(label);
        if (text != nullptr && text->GetText() == "左屏") title = label;
    }
    ASSERT_NE(title, nullptr);
    Drag(*title, Centre(*title), Centre(*title) + QPoint(37, 23));
    EXPECT_TRUE(Received(platform, "UpdateDecOutStrategyPos"));

    apptest::ExitClient(client.app);
    platform.Stop();
}

}  // namespace panox_drop_end_to_end_test
