/*
 * Checks the path of an alarm from the business notice to the plug-ins: the notice ends up as a
 * WM_ALARM_POPUP record at the frame, the frame's handler passes it to the UI manager, and the
 * plug-in's recorded calls show what arrived. The event window is then maximised into the alarm
 * page through the route object. The handler has to be set before the notice is fired.
 */
#include <gtest/gtest.h>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Alarm/AlarmBarHost.h"
#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Alarm/DlgAlarm.h"
#include "Client/Navigation/tests/NavigationTestSupport.h"

namespace alarm_route_test {

// The main frame's part of the alarm road: pop-up records go to the live-video page through
// the UI manager, the maximised bar to the alarm page.
class FrameRoute : public IAlarmBarHost {
public:
    explicit FrameRoute(CUIManager& ui) : ui_(ui) {}
    void LendAlarmWindow(HWND eventWindow) override {
        // The alarm page is made current first and then given the event window to maximise.
        ui_.Activate(PlugInIds::kAlarm, -1);
        ui_.MaximizeAlarm(eventWindow);
    }
    void AlarmBarHeightChanged(bool) override {}

private:
    CUIManager& ui_;
};

class AlarmRoute : public navtest::NavigationTest {};

TEST_F(AlarmRoute, AutomaticPopUpReachesTheLiveVideoPlugInWithTheLinkedCameras) {
    Open(1001);
    Open(1009);
    FakeBusiness business;
    // Type 1 is the AlarmType that the notice below carries.
    business.AlarmTypes = {ALARM_TYPE_INFO{1, true, true, ""}};
    FrameRoute route(*ui_);
    CDlgAlarm popup;
    popup.SetContext(&business, ui_.get());
    popup.SetSkinModule(skin_);
    ASSERT_TRUE(popup.Create(&frame_, &route));
    frame_.onMessage = [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_ALARM_POPUP)
            ui_->ShowAlarmCameras(AlarmPopupInfoPtr(reinterpret_cast<AlarmPopupInfo*>(wParam)));
    };
    CDlgAlarmEvent& bar = popup.EventWindow();
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kAutoPopupOn, BN_CLICKED), 0);
    KvDOMAIN::ClientTriggerInfo notice;
    std::snprintf(notice.DeviceID, sizeof notice.DeviceID, "%s", "34020000001340000001");
    notice.DeviceName = "Gate";
    notice.AlarmType = 1;
    notice.DeviceType = 140;
    notice.CameraList = {"34020000001310000001", "34020000001310000002"};
    business.FireAlarmNotify(0, notice);
    // The record may still be on its way when FireAlarmNotify returns, so the test waits for the
    // plug-in's call.
    ASSERT_TRUE(uitest::WaitFor([&] { return Calls(1001).find("Alarm:") != std::string::npos; }));
    EXPECT_NE(Calls(1001).find("Alarm:34020000001340000001:Gate:auto:34020000001310000001:"
                               "34020000001310000002;"),
              std::string::npos)
        << Calls(1001);
    // The live-video page was opened on the alarm route.
    EXPECT_EQ(ui_->CurrentId(), 1001);

    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kMaximize, BN_CLICKED), 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return Calls(1009).find("MaximizeAlarm;") != std::string::npos; }));
    EXPECT_EQ(ui_->CurrentId(), 1009);
    EXPECT_TRUE(popup.InPlugin());
    // Taken off before the window is destroyed, so no message sent during the teardown runs the
    // handler.
    frame_.onMessage = nullptr;
    popup.DestroyWindow();
}

}  // namespace alarm_route_test
