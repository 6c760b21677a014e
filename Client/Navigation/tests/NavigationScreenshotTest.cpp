/*
 * Renders the navigation windows and saves three PNG pictures per skin: the home page, the main
 * window with the alarm bar laid over it, and a tab dragged off into a window of its own. Shoot
 * runs the whole sequence on the windows the fixture has built, and the two tests differ in the
 * skin alone. The pictures are saved, not compared; what is checked is that windows open and files
 * are written. The steps build on each other: both pages are opened before the home page is shot,
 * and the drag needs the tab that opening page 1001 gave.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Alarm/AlarmBarHost.h"
#include "Client/Alarm/DlgAlarm.h"
#include "Client/Navigation/DlgDrag.h"
#include "Client/Navigation/NavigationMessages.h"
#include "Client/Navigation/tests/NavigationTestSupport.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace navigation_screenshot_test {

// A plug-in page of a plain colour, so that the picture shows where it lies.
class ColouredPage : public navtest::PageWnd {
protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect c;
        GetClientRect(&c);
        dc.FillSolidRect(&c, RGB(58, 92, 128));
    }
};

// Ignores both calls, so the frame keeps the size and place the fixture gave it while the bar
// expands.
class StillFrame : public IAlarmBarHost {
public:
    void LendAlarmWindow(HWND) override {}
    void AlarmBarHeightChanged(bool) override {}
};

class Screenshots : public navtest::NavigationTest {
protected:
    // The main window with the alarm bar expanded over its bottom edge, as the screen shows
    // the two windows together.
    void ShootAlarmBar() {
        // This and the host below are declared before the popup, which is handed their addresses,
        // so they outlive it.
        FakeBusiness business;
        business.AlarmTypes = {ALARM_TYPE_INFO{1, true, true, ""}, ALARM_TYPE_INFO{3, true, true, ""},
                               ALARM_TYPE_INFO{20, false, true, ""}};
        StillFrame still;
        CDlgAlarm popup;
        popup.SetContext(&business, ui_.get());
        popup.SetSkinModule(skin_);
        ASSERT_TRUE(popup.Create(&frame_, &still));
        CRect frameRect;
        frame_.GetWindowRect(&frameRect);
        popup.Place(frameRect, true);
        popup.ShowBar(true);
        CDlgAlarmEvent& bar = popup.EventWindow();
        // The click is sent as the command a button would send: its id in the low word, BN_CLICKED
        // in the high word.
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kExpand, BN_CLICKED), 0);
        const char* sources[] = {"东门入口", "停车场北", "大厅一号", "电梯厅"};
        for (int i = 0; i < 4; ++i) {
            KvDOMAIN::ClientTriggerInfo n;
            // The prefix has 19 digits and i + 1 runs from 1 to 4, so each id has 20 digits and
            // differs in the last.
            std::snprintf(n.DeviceID, sizeof n.DeviceID, "3402000000131000000%d", i + 1);
            n.DeviceName = sources[i];
            // Gives 1, 3, 1, 3: both types are in the AlarmTypes list set above.
            n.AlarmType = i % 2 ? 3 : 1;
            n.Time = "2026-12-17 05:0" + std::to_string(i) + ":41";
            bar.OnAlarmNotice(n);
        }
        QCoreApplication::processEvents();
        QImage picture = kittest::Shot(frame_);
        // The popup is a window of its own and is shot separately. The difference of the two
        // screen positions turns its place on the screen into a place in the frame's picture.
        CRect popupRect;
        popup.GetWindowRect(&popupRect);
        QPainter painter(&picture);
        painter.drawImage(popupRect.left - frameRect.left, popupRect.top - frameRect.top,
                          kittest::Shot(popup));
        // Ended before the save, so that no painter is still at work on the picture.
        painter.end();
        EXPECT_TRUE(picture.save(
            QString("%1/%2_main_alarm_bar.png").arg(kittest::ScreenshotDir(), skinName_)));
        popup.DestroyWindow();
    }

    void Shoot() {
        FakeBusiness operatorIdentity;
        operatorIdentity.UserName = "admin";
        view_.SetBusiness(&operatorIdentity);
        view_.HomePanel().UpdateWelcome();
        CFunctionPanel& panel = view_.HomePanel().FunctionPanel();
        for (int id : {1001, 1002, 1003, 1004, 1007}) ui_->AddFunctionButton(id);
        ui_->AddAppButton(PlugInIds::kWebPageButton);
        view_.LayoutAll();
        ColouredPage live;
        RECT area{};
        ui_->GetPlugInArea(&area);
        ASSERT_TRUE(live.CreateChild(&view_, area, 1001));
        // Must come before Activate: the page module takes up the test window in its CreateWnd,
        // and has no window to report until then.
        Call<void (*)(HWND)>(1001, "TestSetWindow")(live.GetSafeHwnd());
        ASSERT_TRUE(ui_->Activate(1001, -1));
        ColouredPage playback;
        ASSERT_TRUE(playback.CreateChild(&view_, area, 1002));
        Call<void (*)(HWND)>(1002, "TestSetWindow")(playback.GetSafeHwnd());
        ASSERT_TRUE(ui_->Activate(1002, -1));
        ui_->SwitchTo(PlugInIds::kHome);
        // The test pages do not hide themselves as a plug-in's window would.
        live.ShowWindow(SW_HIDE);
        playback.ShowWindow(SW_HIDE);
        // The hover message carries the plug-in's id in lParam; it makes the panel show page
        // 1002's comment in the picture.
        panel.SendMessage(WM_PANELBUTTON_HOVER, 0, 1002);
        QCoreApplication::processEvents();
        EXPECT_TRUE(kittest::Shot(frame_).save(
            QString("%1/%2_main_home_page.png").arg(kittest::ScreenshotDir(), skinName_)));
        ShootAlarmBar();

        CNavigationBtn* tab = bar_.FindTab(1001);
        ASSERT_TRUE(tab);
        // Drags the tab from y 10 to y 300, far below the bar, which is 40 high, so that letting
        // go detaches it.
        Mouse(*tab, QEvent::MouseButtonPress, 20, 10, Qt::LeftButton);
        Mouse(*tab, QEvent::MouseMove, 20, 300);
        Mouse(*tab, QEvent::MouseButtonRelease, 20, 300, Qt::LeftButton);
        CDlgDrag* floating = bar_.LastDetached();
        ASSERT_TRUE(floating);
        // The page was hidden for the home page picture and would be missing from the floating
        // window.
        live.ShowWindow(SW_SHOW);
        floating->MoveWindow(100, 100, 900, 560);
        QCoreApplication::processEvents();
        EXPECT_TRUE(kittest::Shot(*floating).save(
            QString("%1/%2_detached_window.png").arg(kittest::ScreenshotDir(), skinName_)));
        floating->CaptionBar().SendMessage(
            WM_COMMAND, MAKEWPARAM(CDlgDragCaptionBar::kCloseId, BN_CLICKED), 0);
        // Gives the floating window up to 2000 ms to go before the page it holds goes out of
        // scope.
        uitest::WaitFor([&] { return bar_.FloatingCount() == 0; }, 2000);
        // The view outlives operatorIdentity, so the pointer is taken back before that local ends.
        view_.SetBusiness(nullptr);
    }
};

TEST_F(Screenshots, MainPagesAndDetachedWindowInNocta) { Shoot(); }

class ScreenshotsCyano : public Screenshots {
protected:
    // The name has to be set before the base SetUp, because the windows are given their skin
    // there.
    void SetUp() override {
        skinName_ = "Cyano";
        Screenshots::SetUp();
    }
};

TEST_F(ScreenshotsCyano, MainPagesAndDetachedWindowInCyano) { Shoot(); }

}  // namespace navigation_screenshot_test
