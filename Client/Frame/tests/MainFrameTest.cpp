// The main frame against the business double: start-up, connection supervision, the
// duplicate-login and forced-offline notices and the common exit.
#include <gtest/gtest.h>

#include <chrono>

#include "Business/Settings.h"
#include "Client/Frame/CaptionBar.h"
#include "Client/Frame/DlgClientUserReLogin.h"
#include "Client/Frame/DlgForceUserOffline.h"
#include "Client/Frame/DlgReconnect.h"
#include "Client/Frame/FrameLink.h"
#include "Client/Frame/ShellFrameParts.h"
#include "Client/Frame/TaskBar.h"
#include "Client/Frame/tests/MainFrameTestSupport.h"
#include "Client/Navigation/ClientViewBar.h"
#include "Client/Navigation/NavigationBar.h"
#include "UiKit/CommonWnd.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/DlgCommonInfoTip.h"

namespace main_frame_test {

using Clock = std::chrono::steady_clock;

// Adds two lookups to the shared fixture of the same name in kvframetest: where a child window
// stands inside the frame, and where a call stands in the business double's record. Most order and
// layout checks below rest on them.
class MainFrameTest : public kvframetest::MainFrameTest {
protected:
    // Goes through screen coordinates: the child's window rectangle is read on the screen and then
    // shifted into the frame's client area. The result does not depend on where the frame stands
    // on the desktop. frame_ must exist.
    CRect ChildRect(CWnd* child) {
        CRect r;
        child->GetWindowRect(&r);
        frame_->ScreenToClient(&r);
        return r;
    }
    // Finds the first occurrence only, so a test that repeats an action should clear the record
    // beforehand if it wants the later one. An op that was not recorded gives -1, which makes
    // EXPECT_LT(IndexOf(a), IndexOf(b)) fail when b is missing.
    int IndexOf(const std::string& op) {
        const std::vector<std::string> calls = business_.Calls();
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i] == op) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(MainFrameTest, StartUpRegistersLoadsAndStartsTheAlarmLogin) {
    // Create runs the whole start-up inside this call: the start-up window is modal, and the
    // fixture's handler answers its requests.
    MakeFrame();
    // A set Function means the frame has hooked itself to that notice. The later tests depend on
    // these four hooks when they fire notices through the double.
    EXPECT_TRUE(business_.Exception.Function);
    EXPECT_TRUE(business_.ClientUserReLogin.Function);
    EXPECT_TRUE(business_.ForceUserOffline.Function);
    EXPECT_TRUE(business_.DataUpdateNotify.Function);
    // Reconnecting and keep-alive have to be running before the first data query goes out.
    EXPECT_LT(IndexOf("StartReconnect"), IndexOf("QueryUserIDInfo"));
    EXPECT_LT(IndexOf("KeepAlive"), IndexOf("QueryUserIDInfo"));
    // The scene directory is the last query in the order checked below, so waiting for it makes
    // sure that the record holds the others too.
    ASSERT_TRUE(WaitCalls("QuerySceneDir", 1));
    EXPECT_LT(IndexOf("QueryCamera"), IndexOf("QueryCustomGroupDirInfo"));
    EXPECT_LT(IndexOf("QueryCustomGroupDirInfo"), IndexOf("QuerySceneDir"));
    // Comparing the whole list also proves that no StopLogin or Restore was recorded during
    // start-up.
    EXPECT_EQ(alarm_.calls, std::vector<std::string>{"StartLogin"});
    EXPECT_EQ(alarm_.notified, frame_->GetSafeHwnd());
    ASSERT_TRUE(frame_->GetCaptionBar() && frame_->GetTaskBar() && frame_->GetClientViewBar());
}

TEST_F(MainFrameTest, BarsTakeTheirStrips) {
    // Mode 1 opens a normal window that can be sized. The default mode 0 fills the work area, as
    // AStoredFullScreenModeOpensTheFrameOverTheWorkArea shows.
    MakeFrame(1);
    frame_->MoveFrame(0, 0, 1280, 900);
    EXPECT_EQ(frame_->ShowState(), ICaptionFrame::kShowNormal);
    // The 900 pixels of height are shared out from the edges: 50 for the caption bar at the top,
    // 30 for the task bar at the bottom (870 to 900), and the 820 between them for the client view
    // bar.
    EXPECT_EQ(ChildRect(frame_->GetCaptionBar()), CRect(0, 0, 1280, 50));
    EXPECT_EQ(ChildRect(frame_->GetClientViewBar()), CRect(0, 50, 1280, 870));
    EXPECT_EQ(ChildRect(frame_->GetTaskBar()), CRect(0, 870, 1280, 900));
    CRect view;
    frame_->GetClientViewRect(&view);
    // The view rectangle starts at 0,0 and not at 0,50, so it is measured inside the client view
    // bar: 870 - 50 = 820 high.
    EXPECT_EQ(view, CRect(0, 0, 1280, 820));
    frame_->SetFullScreen(true);
    // With the caption bar hidden its 50 pixel strip is given up, so the view moves to the top
    // edge.
    EXPECT_EQ(ChildRect(frame_->GetClientViewBar()).top, 0);
    EXPECT_FALSE(frame_->GetCaptionBar()->IsWindowVisible());
    frame_->SetFullScreen(false);
    EXPECT_TRUE(frame_->GetTaskBar()->IsWindowVisible());
}

// In FireException(1, x) the second value is the link state: 0 reports the link lost, 1 reports it
// back. The loss opens the modal reconnect dialog, and the whole recovery is played from within
// that dialog's handler.
TEST_F(MainFrameTest, LinkLostRunsTheReconnectDialogAndLinkBackEndsIt) {
    MakeFrame();
    bool reconnectShown = false;
    onDialog = [&](CDialog& d) -> INT_PTR {
        if (!dynamic_cast<CDlgReconnect*>(&d)) return IDCANCEL;
        reconnectShown = true;
        // The online status is reset before the dialog opens, while StopProcOnlineStatus has to
        // wait until the link is back. The handler runs between the two, so it can check both
        // halves.
        EXPECT_TRUE(Called("ResetOnlineStatus"));
        EXPECT_FALSE(Called("StopProcOnlineStatus"));
        business_.FireException(1, 1);
        // The link notice alone does not close the dialog. Its timer tick looks at the link state,
        // so the manual clock has to be moved on by one period.
        Advance(CDlgReconnect::kTimerMs);
        return IDCANCEL;  // ended with OK by the tick
    };
    // Start-up has already filled the record, and without this its calls could satisfy the checks
    // below.
    business_.ClearCalls();
    business_.FireException(1, 0);
    // QueryDeviceStatus is the last of the three ordered steps, so once it is recorded the
    // positions of all three can be compared.
    ASSERT_TRUE(uitest::WaitFor([&] { return Called("QueryDeviceStatus"); }));
    EXPECT_TRUE(reconnectShown);
    EXPECT_LT(IndexOf("ResetOnlineStatus"), IndexOf("StopProcOnlineStatus"));
    EXPECT_LT(IndexOf("StopProcOnlineStatus"), IndexOf("QueryDeviceStatus"));
    EXPECT_EQ(LogNotes("客户端与平台管理中心服务断开连接"), std::vector<std::string>{"平台连接中断"});
    EXPECT_EQ(LogNotes("客户端与平台管理中心服务重连成功"), std::vector<std::string>{"平台管理服务重连成功"});
    EXPECT_TRUE(DebugLogHas("与平台管理服务重新建立连接成功！"));
    EXPECT_EQ(frame_->GetInfoTip()->GetText(), "重新连接服务器成功！");
    EXPECT_FALSE(frame_->IsClosed());
}

TEST_F(MainFrameTest, ExitFromTheReconnectDialogRunsTheCommonExit) {
    MakeFrame();
    onDialog = [&](CDialog& d) -> INT_PTR {
        // The click ends the dialog from inside its own handler, and that sends the frame into the
        // common exit. The IDCANCEL below is also what other dialogs get.
        if (dynamic_cast<CDlgReconnect*>(&d)) Click(d, CDlgNoticeStrip::kExitButtonId);
        return IDCANCEL;
    };
    business_.FireException(1, 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return frame_->IsClosed(); }));
    EXPECT_TRUE(Called("Logout"));
    // onClosed has to run once for an exit, not once for each window that closes on the way.
    EXPECT_EQ(closedCalls_, 1);
}

TEST_F(MainFrameTest, DuplicateLoginShowsItsNoticeThenTheCommonExit) {
    MakeFrame();
    std::string notice;
    Clock::time_point finiOpened;
    onDialog = [&](CDialog& d) -> INT_PTR {
        if (auto* n = dynamic_cast<CDlgClientUserReLogin*>(&d)) notice = n->GetLabelText();
        return IDCANCEL;
    };
    // The fixture's handler is replaced because this test needs the moment at which the exit
    // window opens. The new handler must still call WaitEnd for that window and pass the other
    // dialogs to onDialog.
    kvui::test::SetModalHandler(nullptr);
    HandleModals([&](CDialog& d) -> INT_PTR {
        if (dynamic_cast<CDlgFini*>(&d)) {
            finiOpened = Clock::now();
            return WaitEnd(d);
        }
        return onDialog(d);
    });
    // The address and port are given here and must turn up unchanged in the notice text compared
    // below.
    KvDOMAIN::ClientUserReLoginInfo info;
    info.IP = "10.0.0.9";
    info.Port = 5060;
    business_.FireClientUserReLogin(info);
    ASSERT_TRUE(uitest::WaitFor([&] { return frame_->IsClosed(); }));
    const Clock::time_point closed = Clock::now();
    EXPECT_EQ(notice, "当前用户在异地重复登录，地址：10.0.0.9，端口：5060");
    // Only a lower bound is checked: a busy machine may stretch the second but must not shorten
    // it. steady_clock keeps changes of the system time out of the difference.
    EXPECT_GE(closed - finiOpened, std::chrono::milliseconds(1000)) << "the exit window stands 1 s";
    EXPECT_TRUE(DebugLogHas("用户异地登录,退出当前客户端!"));
    EXPECT_EQ(alarm_.calls.back(), "StopLogin");
    EXPECT_TRUE(Called("Logout"));
    EXPECT_EQ(LogNotes("客户端退出平台"), std::vector<std::string>{"成功"});
    // This exit ends the client for good. Auto login stays as it was and no restart is asked for,
    // in contrast to SwitchUser.
    EXPECT_FALSE(Called("EnableAutoLogin"));
    EXPECT_FALSE(frame_->RestartRequested());
}

TEST_F(MainFrameTest, ForcedOfflineShowsItsNoticeAndIgnoresLaterLinkNotices) {
    MakeFrame();
    std::string notice;
    onDialog = [&](CDialog& d) -> INT_PTR {
        if (auto* n = dynamic_cast<CDlgForceUserOffline*>(&d)) {
            notice = n->GetLabelText();
            // The loss is fired while the notice is still open, and Pump then gives the frame 50
            // ms to react. Without that pause a wrongly opened reconnect dialog could go
            // unnoticed.
            business_.FireException(1, 0);  // ignored after a forced log-off
            Pump();
        }
        // Checked for each dialog that gets here, so a reconnect dialog opened at any point of the
        // exit fails the test.
        EXPECT_EQ(dynamic_cast<CDlgReconnect*>(&d), nullptr);
        return IDCANCEL;
    };
    // A failing log-off must not hold up the exit: the frame still closes, and the failure shows
    // only in the note of the local log entry.
    business_.SetResult("Logout", -1);
    business_.FireForceUserOffline(30, -1108);
    ASSERT_TRUE(uitest::WaitFor([&] { return frame_->IsClosed(); }));
    EXPECT_EQ(notice, "当前用户被强制下线，30分钟后可重新登录！");
    EXPECT_EQ(LogNotes("客户端退出平台"), std::vector<std::string>{"失败"});
    // The closing flag belongs to a shared instance and not to the frame, so it can be read
    // whatever state the frame is in.
    EXPECT_TRUE(FrameLink::Instance().closing);
}

TEST_F(MainFrameTest, LinkLossDuringStartUpEndsItThenTheReconnectDialogComes) {
    bool reconnectShown = false;
    onInit = [&](CDlgInit& d) -> INT_PTR {
        // The step total is known only after the start-up window has set itself up. Moving the
        // clock before that could pass the creation delay by.
        EXPECT_TRUE(uitest::WaitFor([&] { return d.TotalSteps() == 5; }));
        Advance(CDlgInit::kCreateMs);
        // QueryUserIDInfo is now out and stays unanswered, so the link is lost in the middle of a
        // step.
        EXPECT_TRUE(WaitCalls("QueryUserIDInfo", 1));
        business_.FireException(1, 0);
        // The start-up window must end by itself here. The handler only watches, and Aborted tells
        // this end from a completed start-up.
        EXPECT_TRUE(uitest::WaitFor([&] { return !d.IsInModalLoop(); }));
        EXPECT_TRUE(d.Aborted());
        return IDCANCEL;
    };
    onDialog = [&](CDialog& d) -> INT_PTR {
        if (dynamic_cast<CDlgReconnect*>(&d)) {
            reconnectShown = true;
            business_.FireException(1, 1);
            Advance(CDlgReconnect::kTimerMs);
        }
        return IDCANCEL;
    };
    MakeFrame();
    // Create has returned and the dialog has not been shown yet: the loss is remembered and acted
    // on when messages are next handled, which the wait below makes happen.
    EXPECT_FALSE(reconnectShown) << "not before the frame stands";
    ASSERT_TRUE(uitest::WaitFor([&] { return Called("QueryDeviceStatus"); }));
    EXPECT_TRUE(reconnectShown);
    // The cut came while QueryUserIDInfo was open, so the steps behind it must not be requested
    // afterwards.
    EXPECT_EQ(business_.CallCount("QueryPrivilege"), 0);
}

TEST_F(MainFrameTest, SwitchUserTurnsAutoLoginOffAndAsksForARestart) {
    MakeFrame();
    // The first round says no and must leave the frame open. The second says yes, and the two
    // equal entries in boxes_ show that the question came up both times.
    boxAnswer_ = IDCANCEL;
    frame_->SwitchUser();
    EXPECT_FALSE(frame_->IsClosed());
    boxAnswer_ = IDOK;
    frame_->SwitchUser();
    EXPECT_TRUE(frame_->IsClosed());
    // Auto login is turned off before the log-off. The restarted client would otherwise be able to
    // sign the old user in again.
    EXPECT_LT(IndexOf("EnableAutoLogin"), IndexOf("Logout"));
    EXPECT_TRUE(frame_->RestartRequested());
    EXPECT_EQ(boxes_, (std::vector<std::string>{"是否切换用户？", "是否切换用户？"}));
}

TEST_F(MainFrameTest, PasswordChangeRestartsWithoutAQuestion) {
    MakeFrame();
    // SendMessage returns after the frame has handled the message, so the results can be checked
    // without waiting.
    frame_->SendMessage(WM_PASSWORD_CHANGED);
    EXPECT_TRUE(frame_->IsClosed());
    EXPECT_TRUE(Called("EnableAutoLogin"));
    EXPECT_TRUE(frame_->RestartRequested());
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(MainFrameTest, WindowManagerCloseAsksFirst) {
    MakeFrame();
    boxAnswer_ = IDCANCEL;
    frame_->SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame_->IsClosed());
    // A refused close must not have begun any part of the exit, and the log-off is the sign of
    // that.
    EXPECT_FALSE(Called("Logout"));
    boxAnswer_ = IDOK;
    frame_->SendMessage(WM_CLOSE);
    EXPECT_TRUE(frame_->IsClosed());
    EXPECT_EQ(boxes_, (std::vector<std::string>{"确定退出客户端？", "确定退出客户端？"}));
}

TEST_F(MainFrameTest, TheExitQuestionCarriesTheShellsCaption) {
    MakeFrame();
    std::string caption;
    // Set directly rather than through HandleModals, which records a box's message text but not
    // its title. Answering IDCANCEL keeps the frame open for the last check.
    kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
        if (auto* box = dynamic_cast<CDlgMessage*>(&d)) caption = box->GetTitle();
        return IDCANCEL;
    });
    frame_->SendMessage(WM_CLOSE);
    EXPECT_EQ(caption, "提示");
    EXPECT_FALSE(frame_->IsClosed());
}

TEST_F(MainFrameTest, SkinChangeStoresTheSkinAndRestarts) {
    MakeFrame();
    // The command goes straight to the caption bar, without the menu. The path changes from the
    // black skin set in SetUp to the blue one, and the default boxAnswer_ of IDOK agrees to the
    // restart.
    frame_->GetCaptionBar()->SendMessage(WM_COMMAND, CCaptionBar::kBlueSkinCommand);
    EXPECT_EQ(business_.SkinPath, "\\Skin\\Blue\\Cyano.dll");
    EXPECT_TRUE(frame_->RestartRequested());
    EXPECT_EQ(boxes_, std::vector<std::string>{"更换皮肤样式需要重启客户端，确定重启？"});
}

TEST_F(MainFrameTest, SkinChosenFromTheSkinButtonsMenuRestartsAndTheBarGoesAfterTheClick) {
    MakeFrame();
    CPngButton& button = frame_->GetCaptionBar()->Button(CCaptionBar::kSkinButtonId);
    // The menu opens while the button's click is being handled, so its handler has to be in place
    // before the mouse events are sent. Item 1 is the blue skin, as the stored path shows.
    kvui::test::SetMenuHandler([](CMenu& menu) { uitest::PointMenuItem(menu, 1, true); });
    Mouse(button, QEvent::MouseButtonPress, 5, 5, Qt::LeftButton);
    // The exit lets the caption bar go while its button's click is still being handled.
    Mouse(button, QEvent::MouseButtonRelease, 5, 5, Qt::LeftButton);
    kvui::test::SetMenuHandler(nullptr);
    EXPECT_EQ(business_.SkinPath, "\\Skin\\Blue\\Cyano.dll");
    EXPECT_TRUE(frame_->RestartRequested());
    // The bar is gone by now and its button with it, so the reference taken above must not be used
    // after the release.
    EXPECT_EQ(frame_->GetCaptionBar(), nullptr);
}

TEST_F(MainFrameTest, AStoredFullScreenModeOpensTheFrameOverTheWorkArea) {
    MakeFrame(0);
    CRect shown;
    frame_->GetWindowRect(&shown);
    // The frame takes the work area the fixture provides, not the whole screen, and counts as
    // maximized.
    EXPECT_EQ(shown, CRect(workArea_));
    EXPECT_TRUE(frame_->IsMaximized());
}

TEST_F(MainFrameTest, ResolutionModeLandsInSettingFourAtExit) {
    MakeFrame(0);
    frame_->GetCaptionBar()->SendMessage(WM_COMMAND, CCaptionBar::kResolution1280Command);
    // The chosen mode is written out on closing, so the setting is read only after this call.
    // PlainClose brings up no question.
    frame_->PlainClose();
    EXPECT_STREQ(business_.Cavels[Setting::kResolution].PrimaryValue, "2");
    EXPECT_TRUE(Called("SaveCavel"));
}

TEST_F(MainFrameTest, AlarmLoginResultSetsTheLogoutAtExit) {
    MakeFrame();
    // The two messages stand for the alarm login's progress: the first makes the frame create the
    // popup, the second, with 0 for success, marks the alarm service as logged in. Each wait lets
    // the posted message be handled before the next step.
    frame_->PostMessage(WM_ALARM_LOGIN_STARTED);
    ASSERT_TRUE(uitest::WaitFor([&] { return alarm_.popup; }));
    frame_->PostMessage(WM_ALARM_LOGIN_RESULT, 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return frame_->AlarmLoggedIn(); }));
    EXPECT_EQ(LogNotes("报警服务连接"), std::vector<std::string>{"成功"});
    // Link notices do not clear it.
    business_.FireException(11, 0);
    business_.FireException(11, 1);
    // Three entries are expected: true from the successful login, then false and true from the two
    // notices of link 11. The full history is compared because the last value alone would not show
    // the interruption.
    ASSERT_TRUE(uitest::WaitFor([&] { return alarm_.enabled.size() == 3u; }));
    EXPECT_EQ(alarm_.enabled, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(frame_->AlarmLoggedIn());
    frame_->PlainClose();
    EXPECT_TRUE(Called("LogoutAlarmMgr"));
    // The alarm service is left while the platform session is still there, so its log-off has to
    // come first.
    EXPECT_LT(IndexOf("LogoutAlarmMgr"), IndexOf("Logout"));
}

TEST_F(MainFrameTest, AlarmLoginWhileTheReconnectDialogStandsIsNotLost) {
    MakeFrame();
    onDialog = [&](CDialog& d) -> INT_PTR {
        if (!dynamic_cast<CDlgReconnect*>(&d)) return IDCANCEL;
        // The alarm login thread runs on while the platform link is down.
        frame_->PostMessage(WM_ALARM_LOGIN_STARTED);
        frame_->PostMessage(WM_ALARM_LOGIN_RESULT, 0);
        // The frame must handle its own messages inside the dialog's modal loop. If they were
        // dropped there, this wait would run out.
        EXPECT_TRUE(uitest::WaitFor([&] { return frame_->AlarmLoggedIn(); }));
        EXPECT_TRUE(alarm_.popup);
        // Handling the alarm login must not end the reconnect dialog. Only now is the link
        // reported back.
        EXPECT_TRUE(d.IsInModalLoop());
        business_.FireException(1, 1);
        Advance(CDlgReconnect::kTimerMs);
        return IDCANCEL;
    };
    business_.FireException(1, 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return Called("QueryDeviceStatus"); }));
    EXPECT_TRUE(alarm_.popup);
    // One entry means the controls were enabled by the login and not a second time when the
    // platform link returned.
    EXPECT_EQ(alarm_.enabled, std::vector<bool>{true});
    EXPECT_EQ(LogNotes("报警服务连接"), std::vector<std::string>{"成功"});
    frame_->PlainClose();
    EXPECT_TRUE(Called("LogoutAlarmMgr")) << "the alarm service is left at exit";
}

TEST_F(MainFrameTest, AlarmPopupSitsOverTheBottomEdge) {
    MakeFrame(1);
    frame_->PostMessage(WM_ALARM_LOGIN_STARTED);
    ASSERT_TRUE(uitest::WaitFor([&] { return alarm_.popup; }));
    CRect window;
    frame_->GetWindowRect(&window);
    // The alarm is handed the frame's window rectangle in screen coordinates, not its client area.
    EXPECT_EQ(alarm_.placedOver, window);
    frame_->ExpandAlarm();
    EXPECT_TRUE(alarm_.placedExpanded);
    // Closing the alarm page undoes ExpandAlarm: the popup is placed again with expanded off, and
    // Restore is the last call recorded.
    frame_->PostMessage(WM_ALARM_PAGE_CLOSED);
    ASSERT_TRUE(uitest::WaitFor([&] { return !alarm_.placedExpanded; }));
    EXPECT_EQ(alarm_.calls.back(), "Restore");
}

TEST_F(MainFrameTest, DataUpdateShowsTheTip) {
    MakeFrame();
    // The three numbers are module type, operation type and data type, and they reappear in that
    // order in the debug log line: 1, 2 and 10.
    business_.FireDataUpdateNotify(1, 2, 10);
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return frame_->GetInfoTip()->GetText() == "收到远程数据更新消息,建议重启客户端！"; }));
    EXPECT_TRUE(DebugLogHas("收到平台数据更新通知{模块类型:1}{操作类型:2}{数据类型:10}!"));
}

// The frame with the shell's own bars, as the client program makes it.
class ShellFrameTest : public MainFrameTest {
protected:
    // Starts from the recording parts and takes only the two bars from the shell's set, so the
    // alarm stays recorded and onClosed still counts. It returns void because gtest's fatal ASSERT
    // macros can be used only in such functions.
    void MakeShellFrame(int mode) {
        MainFrameParts parts = Parts();
        MainFrameParts shell = ShellFrameParts(&business_, &ui_);
        parts.navigationBar = shell.navigationBar;
        parts.clientViewBar = shell.clientViewBar;
        frame_ = std::make_unique<CMainFrame>(&business_, &ui_, std::move(parts));
        ASSERT_TRUE(frame_->Create(mode));
        // Kept as the concrete type so that tests can reach the home panel and the bar's own
        // full-screen state.
        viewBar_ = dynamic_cast<CClientViewBar*>(frame_->GetClientViewBar());
        ASSERT_NE(viewBar_, nullptr);
    }
    CClientViewBar* viewBar_ = nullptr;
};

TEST_F(ShellFrameTest, APlugInPagesFullScreenRequestSwitchesTheFrame) {
    MakeShellFrame(1);
    frame_->MoveFrame(0, 0, 1280, 900);
    // A plug-in's main dialog lives in the client view bar and asks its parent.
    CCommonWnd page;
    ASSERT_TRUE(page.Create(CRect(0, 0, 200, 100), viewBar_, 7000));
    // The request passes from the bar to the frame, which then tells the bar. That is why the
    // state is checked on both, along with the hidden bars and alarm popup.
    page.GetParent()->SendMessage(WM_PLUGIN_FULLSCREEN, 1, 0);
    EXPECT_TRUE(frame_->IsFullScreen());
    EXPECT_TRUE(viewBar_->IsFullScreen());
    EXPECT_EQ(ChildRect(viewBar_).top, 0);
    EXPECT_FALSE(frame_->GetCaptionBar()->IsWindowVisible());
    EXPECT_FALSE(frame_->GetTaskBar()->IsWindowVisible());
    EXPECT_FALSE(alarm_.shown);
    // A wParam of 0 leaves full screen. Everything has to come back, including the 50 pixels above
    // the view.
    page.GetParent()->SendMessage(WM_PLUGIN_FULLSCREEN, 0, 0);
    EXPECT_FALSE(frame_->IsFullScreen());
    EXPECT_FALSE(viewBar_->IsFullScreen());
    EXPECT_EQ(ChildRect(viewBar_).top, 50);
    EXPECT_TRUE(frame_->GetCaptionBar()->IsWindowVisible());
    EXPECT_TRUE(frame_->GetTaskBar()->IsWindowVisible());
    EXPECT_TRUE(alarm_.shown);
    // Destroyed while its parent still stands, since the frame goes only in TearDown.
    page.DestroyWindow();
}

TEST_F(ShellFrameTest, TheHomePageWelcomesTheOperatorAndItsWebButtonAsksForTheOemPage) {
    // No address is configured: the page is looked up and nothing is opened.
    MakeShellFrame(1);
    // The name comes from the user set in SetUp.
    EXPECT_EQ(viewBar_->HomePanel().Welcome().GetText(), "欢迎您:admin");
    CAppPanel& apps = viewBar_->HomePanel().AppPanel();
    ASSERT_FALSE(apps.Buttons().empty()) << "the start-up adds the web page button";
    // Zero before the click and one after it: the page is looked up on demand and not during
    // start-up.
    EXPECT_EQ(business_.CallCount("GetOEMConfigInfo"), 0);
    apps.SendMessage(WM_COMMAND, MAKEWPARAM(PlugInIds::kWebPageButton, BN_CLICKED), 0);
    EXPECT_EQ(business_.CallCount("GetOEMConfigInfo"), 1);
}

TEST_F(ShellFrameTest, ClosingTheLastTabEndsTheClientAndItsBarsGoAfterTheClick) {
    MakeShellFrame(1);
    auto* tabs = dynamic_cast<CNavigationBar*>(frame_->GetCaptionBar()->GetNavigationBar());
    ASSERT_NE(tabs, nullptr);
    // The home tab must be the only one, or closing it would not be closing the last tab.
    ASSERT_EQ(tabs->OpenedTabs().size(), 1u);
    // The home tab's close button, clicked: the quit question, answered yes, ends the client
    // while the click is still being handled by the button, its tab and the bar.
    CPngButton& close = tabs->HomeTab().CloseButton();
    Mouse(close, QEvent::MouseButtonPress, 3, 3, Qt::LeftButton);
    // From here on tabs and close refer to windows the exit has let go, so only the frame and the
    // fixture may be asked.
    Mouse(close, QEvent::MouseButtonRelease, 3, 3, Qt::LeftButton);
    EXPECT_EQ(boxes_, std::vector<std::string>{"确定退出客户端？"});
    EXPECT_EQ(closedCalls_, 1);
    EXPECT_EQ(frame_->GetCaptionBar(), nullptr);
    EXPECT_EQ(frame_->GetClientViewBar(), nullptr);
}

}  // namespace main_frame_test
