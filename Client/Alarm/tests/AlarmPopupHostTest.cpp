/*
 * Checks the pop-up that carries the alarm bar: its place on the frame, the loan of the bar to the
 * alarm page and back, and the reload of the type table. FrameHost plays the main frame. A click
 * in the bar reaches it through the pop-up, and it answers by placing the pop-up or moving the
 * event window to its page. The tests process events with WaitFor after such a click before they
 * look at the host.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Client/Alarm/AlarmBarHost.h"
#include "Client/Alarm/AlarmMessages.h"
#include "Client/Alarm/DlgAlarm.h"
#include "Client/Alarm/tests/AlarmTestSupport.h"
#include "Testing/Support/Input.h"

namespace alarm_popup_host_test {

using alarmtest::TypeRow;
using uitest::WaitFor;

// The main frame's part: places the pop-up at its bottom edge and lends the event window to
// the alarm page as the alarm plug-in's MaximizeAlarm does.
class FrameHost : public IAlarmBarHost {
public:
    void LendAlarmWindow(HWND eventWindow) override {
        ++lent;
        CWnd* wnd = CWnd::FromHandle(eventWindow);
        // The window is moved, not made anew, so it keeps its rows and settings. The old parent is
        // remembered because the window has to go back to it.
        previousParent = wnd->SetParent(&alarmPage);
        CRect page;
        alarmPage.GetClientRect(&page);
        wnd->MoveWindow(0, 0, page.Width() - 1, page.Height() - 1);
    }
    void AlarmBarHeightChanged(bool isExpanded) override {
        expanded = isExpanded;
        CRect frameRect;
        frame.GetWindowRect(&frameRect);
        // Uses popup without a check, so the pointer has to be set before the first call.
        popup->Place(frameRect, expanded);
    }

    alarmtest::FrameWnd frame;
    uitest::RecordingWnd alarmPage;
    CDlgAlarm* popup = nullptr;
    CWnd* previousParent = nullptr;
    bool expanded = false;
    int lent = 0;
};

class AlarmPopupHost : public alarmtest::AlarmWindowTest {
protected:
    void SetUp() override {
        AlarmWindowTest::SetUp();
        business_.AlarmTypes = {TypeRow(1, true, true), TypeRow(2, false, true)};
        ASSERT_TRUE(host_.frame.CreatePopup(CRect(100, 50, 1300, 850)));
        host_.frame.ShowWindow(SW_SHOW);
        ASSERT_TRUE(host_.alarmPage.CreateChild(&host_.frame, CRect(0, 40, 1200, 700)));
        host_.popup = &popup_;
        popup_.SetContext(&business_, nullptr);
        popup_.SetSkinModule(skin_);
        // Context and skin are handed over first, because Create builds the event window from
        // them.
        ASSERT_TRUE(popup_.Create(&host_.frame, &host_));
        // The first placement is made by hand, before the pop-up is shown.
        host_.AlarmBarHeightChanged(false);
        popup_.ShowBar(true);
    }
    void TearDown() override {
        // The pop-up goes before the frame that owns it.
        popup_.DestroyWindow();
        host_.frame.DestroyWindow();
        AlarmWindowTest::TearDown();
    }
    CRect PopupRect() {
        CRect r;
        popup_.GetWindowRect(&r);
        return r;
    }
    void Click(UINT id) {
        popup_.EventWindow().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }

    FrameHost host_;
    // Declared after host_ and so destroyed before it, as it was given a pointer to the host.
    CDlgAlarm popup_;
};

TEST_F(AlarmPopupHost, SitsOnThePixelAboveTheFramesBottomCollapsedOrExpanded) {
    // One pixel inside the frame at left, right and bottom: 101, 1299 and 849. The top follows
    // from the height: 849 - 31 = 818 collapsed, 849 - 216 = 633 expanded.
    EXPECT_EQ(CDlgAlarm::Placement(CRect(100, 50, 1300, 850), false), CRect(101, 818, 1299, 849));
    EXPECT_EQ(CDlgAlarm::Placement(CRect(100, 50, 1300, 850), true), CRect(101, 633, 1299, 849));
    EXPECT_EQ(PopupRect().Height(), 31);
    Click(CDlgAlarmEvent::kExpand);
    ASSERT_TRUE(WaitFor([&] { return host_.expanded; }));
    EXPECT_EQ(PopupRect(), CRect(101, 633, 1299, 849));
    // The event window fills the pop-up inside its left, right and bottom lines.
    CRect inner;
    popup_.EventWindow().GetWindowRect(&inner);
    // One pixel less at left, right and bottom than the pop-up's 101, 1299 and 849. The top stays
    // at 633, as there is no line above.
    EXPECT_EQ(inner, CRect(102, 633, 1298, 848));
    Click(CDlgAlarmEvent::kCollapse);
    ASSERT_TRUE(WaitFor([&] { return !host_.expanded; }));
    EXPECT_EQ(PopupRect().Height(), 31);
}

TEST_F(AlarmPopupHost, MaximiseLendsTheWindowToTheAlarmPageAndRestoreTakesItBack) {
    // Unlocked first, so that IsLocked after Restore shows a real change.
    Click(CDlgAlarmEvent::kUnlock);
    Click(CDlgAlarmEvent::kMaximize);
    ASSERT_TRUE(WaitFor([&] { return host_.lent == 1; }));
    EXPECT_TRUE(popup_.InPlugin());
    EXPECT_FALSE(popup_.IsWindowVisible());
    EXPECT_EQ(popup_.EventWindow().GetParent(), &host_.alarmPage);
    EXPECT_EQ(host_.previousParent, &popup_);
    // Full screen on and off leaves the pop-up hidden while the page holds the bar.
    popup_.ShowBar(true);
    EXPECT_FALSE(popup_.IsWindowVisible());

    // The plug-in gives the window back (ResetAlarm); the frame collapses and restores.
    popup_.EventWindow().SetParent(host_.previousParent);
    host_.AlarmBarHeightChanged(false);
    popup_.Restore();
    EXPECT_FALSE(popup_.InPlugin());
    EXPECT_TRUE(popup_.IsWindowVisible());
    EXPECT_EQ(popup_.EventWindow().GetParent(), &popup_);
    EXPECT_FALSE(popup_.EventWindow().IsExpanded());
    EXPECT_TRUE(popup_.EventWindow().IsLocked());
    EXPECT_TRUE(popup_.EventWindow().Button(CDlgAlarmEvent::kExpand)->IsWindowVisible());
    EXPECT_EQ(PopupRect().Height(), 31);
}

// A sound stored on the configuration page raises the settings event on the saving thread;
// the pop-up reads the type table again on the GUI thread.
TEST_F(AlarmPopupHost, TheSettingsEventMakesTheBarReadItsTypesAgain) {
    // Creating the pop-up has already read the table, so the test counts from here.
    const int before = business_.CallCount("ReadAlarmTypeInfo");
    UpdateDataType event;
    event.DataType = UpdateData::kSettings;
    event.Operation = UpdateData::kSettingsSaved;
    std::thread saver([&] { business_.FireDataUpdate(event); });
    saver.join();
    // join processes no events, so a count that had risen by now could only come from the saving
    // thread.
    EXPECT_EQ(business_.CallCount("ReadAlarmTypeInfo"), before) << "not on the saving thread";
    ASSERT_TRUE(WaitFor([&] { return business_.CallCount("ReadAlarmTypeInfo") == before + 1; }));
}

TEST_F(AlarmPopupHost, PopUpRequestsReachTheFrameAlsoFromTheAlarmPage) {
    Click(CDlgAlarmEvent::kAutoPopupOn);
    Click(CDlgAlarmEvent::kMaximize);
    ASSERT_TRUE(WaitFor([&] { return host_.lent == 1; }));
    // The bar is now a child of the alarm page, yet its request has to reach the main frame and
    // not the new parent.
    popup_.EventWindow().OnAlarmNotice(alarmtest::Notice("S1", "Gate", 1, {"C1"}));
    ASSERT_TRUE(WaitFor([&] { return !host_.frame.popups.empty(); }));
    EXPECT_EQ(host_.frame.popups[0]->cameraIds, (std::vector<std::string>{"C1"}));
}

TEST_F(AlarmPopupHost, EnterOnACheckBoxLeavesThePopUpVisible) {
    Click(CDlgAlarmEvent::kExpand);
    CButton* box = popup_.EventWindow().TypeBox(1);
    ASSERT_TRUE(box);
    box->SetFocus();
    // The keys go to the check box that has the focus, not to the bar, so this covers the way a
    // key travels up from a control to the windows around it.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) kvtest::Key(*box, key);
    EXPECT_TRUE(popup_.IsWindowVisible());
    EXPECT_TRUE(popup_.EventWindow().IsWindowVisible());
}

}  // namespace alarm_popup_host_test
