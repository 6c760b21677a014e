/*
 * Tests the client view bar and the home panel with its function and app pages. The tests send the
 * window messages a user's action would cause, then read back positions, texts and the calls the
 * plug-in modules noted. Each starts from the fixture's frame, bar and view with the home page
 * active. Layout is checked against written-out numbers, so a changed margin or button size shows
 * up here.
 */
#include <gtest/gtest.h>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Navigation/NavigationMessages.h"
#include "Client/Navigation/tests/NavigationTestSupport.h"
#include "UiKit/DlgOperateTip.h"

namespace panels_test {

class Panels : public navtest::NavigationTest {};

TEST_F(Panels, FullScreenRequestMovesThePlugInAreasTopToTheBarsTop) {
    Open(1001);
    // The view runs from y 40 to 800 in the frame, so it is 1280 by 760. The area leaves 1 free at
    // each side and 8 at the top.
    EXPECT_EQ(view_.PlugInArea(), CRect(1, 8, 1279, 760));
    // Drops the calls noted while the page opened, so that the strings found below come from the
    // full-screen messages.
    Call<void (*)()>(1001, "TestReset")();
    view_.SendMessage(WM_PLUGIN_FULLSCREEN, 1, 0);
    EXPECT_TRUE(view_.IsFullScreen());
    EXPECT_EQ(view_.PlugInArea().top, 0);
    // The note holds x, y, width and height, not corners: 1279 - 1 = 1278 wide and 760 - 0 = 760
    // high.
    EXPECT_NE(Calls(1001).find("SetWindowPos:1,0,1278,760;"), std::string::npos) << Calls(1001);
    // The frame hears the request too.
    EXPECT_EQ(frame_.Of(WM_PLUGIN_FULLSCREEN).size(), 1u);
    view_.SendMessage(WM_PLUGIN_FULLSCREEN, 0, 0);
    // Back below the top margin the height is 760 - 8 = 752. The earlier note is still in the log,
    // but its numbers differ, so it cannot satisfy this search.
    EXPECT_NE(Calls(1001).find("SetWindowPos:1,8,1278,752;"), std::string::npos) << Calls(1001);
}

TEST_F(Panels, AlarmPopUpGoesOnToTheFrame) {
    // The message carries the bare pointer, and the frame must receive this very record, not a
    // copy of it.
    auto* record = new AlarmPopupInfo("S1", "Gate", "视频遮挡", {"C1"});
    view_.SendMessage(WM_ALARM_POPUP, reinterpret_cast<WPARAM>(record), 0);
    // Waited for, so the test holds even if the message reaches the frame only after SendMessage
    // has returned.
    ASSERT_TRUE(uitest::WaitFor([&] { return !frame_.Of(WM_ALARM_POPUP).empty(); }));
    AlarmPopupInfoPtr received(reinterpret_cast<AlarmPopupInfo*>(frame_.Of(WM_ALARM_POPUP)[0].wParam));
    EXPECT_EQ(received.get(), record);
}

TEST_F(Panels, FunctionButtonsBreakTheRowAfterTheTestAndNotBefore) {
    CFunctionPanel& panel = view_.HomePanel().FunctionPanel();
    // The width decides the row break. Buttons are 120 wide and start every 130 from x 40, so the
    // seventh ends at 820 + 120 = 940; an eighth at 950 would end at 1070, past 1000.
    panel.MoveWindow(0, 0, 1000, 600);
    // The UI manager never gives the alarm plug-in a button.
    EXPECT_TRUE(ui_->AddFunctionButton(1009));
    EXPECT_TRUE(panel.Buttons().empty());
    // Asks the panel directly instead of the UI manager, so that 1009 does get a button and makes
    // the eighth.
    for (int id : {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1009}) EXPECT_TRUE(panel.AddPlugInButton(id));
    EXPECT_TRUE(panel.AddPlugInButton(1001));  // already there: nothing more
    EXPECT_FALSE(panel.AddPlugInButton(1100));  // no such plug-in
    // An ASSERT, because the checks below index up to the eighth button.
    ASSERT_EQ(panel.Buttons().size(), 8u);
    const long xs[] = {40, 170, 300, 430, 560, 690, 820};
    for (size_t i = 0; i < 7; ++i) {
        CRect r;
        panel.Buttons()[i]->GetWindowRect(&r);
        panel.ScreenToClient(&r);
        EXPECT_EQ(r.TopLeft(), CPoint(xs[i], 25)) << i;
        EXPECT_EQ(r.Size(), CSize(120, 110)) << i;
    }
    CRect eighth;
    panel.Buttons()[7]->GetWindowRect(&eighth);
    panel.ScreenToClient(&eighth);
    // The second row starts at the left margin again, 130 further down: 25 + 130 = 155.
    EXPECT_EQ(eighth.TopLeft(), CPoint(40, 155));
}

TEST_F(Panels, RefusedPlugInShowsTheTipAndOpensNothing) {
    CFunctionPanel& panel = view_.HomePanel().FunctionPanel();
    for (int id : {1001, 1002}) panel.AddPlugInButton(id);
    // Only -1200 and -1201 refuse. The answers -1 and 5 open the page, so a plain test for
    // negative or nonzero would fail here.
    const std::pair<int, bool> answers[] = {{-1200, false}, {-1201, false}, {0, true}, {-1, true}, {5, true}};
    for (const auto& [answer, opens] : answers) {
        // Each round starts from the home page with 1001 closed, so that 1001 can be current only
        // through this round's click.
        ui_->Activate(PlugInIds::kHome, -1);
        ui_->CloseWindow(1001);
        Call<void (*)(int)>(1001, "TestSetPrivilege")(answer);
        navtest::PageWnd page;
        RECT area{};
        ui_->GetPlugInArea(&area);
        ASSERT_TRUE(page.CreateChild(&view_, area, 1001));
        Call<void (*)(HWND)>(1001, "TestSetWindow")(page.GetSafeHwnd());
        // Emptied so that the text of a refused round is not taken for this round's, as when 0
        // follows -1201.
        panel.OperateTip()->ShowTip("");
        panel.SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);
        EXPECT_EQ(ui_->CurrentId() == 1001, opens) << answer;
        EXPECT_EQ(panel.OperateTip()->GetText() == "权限不足,请联系管理员分配权限.", !opens) << answer;
        ui_->Activate(PlugInIds::kHome, -1);
        // The page window ends with this round, so the module must not go on offering it for the
        // next CreateWnd.
        Call<void (*)(HWND)>(1001, "TestSetWindow")(0);
    }
}

TEST_F(Panels, HoverShowsThePlugInsCommentAndTheBackgroundTheHint) {
    CFunctionPanel& panel = view_.HomePanel().FunctionPanel();
    panel.AddPlugInButton(1002);
    EXPECT_EQ(panel.SubComment().GetText(), "鼠标移动到功能按钮上会显示相关功能模块按钮的注释。");
    panel.SendMessage(WM_PANELBUTTON_HOVER, 0, 1002);
    // The page module builds this text from its own name followed by " comment".
    EXPECT_EQ(panel.Comment().GetText(), "Page1002 comment");
    EXPECT_EQ(panel.SubComment().GetText(), "Page1002 sub-comment");
    panel.SendMessage(WM_PANELBUTTON_HOVER, 0, 1100);  // no such plug-in: unchanged
    EXPECT_EQ(panel.Comment().GetText(), "Page1002 comment");
    // The point (5, 5) lies on the panel's background, above and to the left of the buttons.
    // Moving there empties the title and brings back the hint.
    panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(panel.Comment().GetText(), "");
    EXPECT_EQ(panel.SubComment().GetText(), "鼠标移动到功能按钮上会显示相关功能模块按钮的注释。");
}

TEST_F(Panels, CommentLinesAreCentredInTheCommentBox) {
    CFunctionPanel& panel = view_.HomePanel().FunctionPanel();
    CRect client;
    panel.GetClientRect(&client);
    // The box runs from left + 30 to right - 190.
    const long boxMiddle = (client.left + 30 + client.right - 190) / 2;
    for (CFontStatic* line : {&panel.Comment(), &panel.SubComment()}) {
        EXPECT_TRUE(line->IsCentred());
        CRect r;
        line->GetWindowRect(&r);
        panel.ScreenToClient(&r);
        EXPECT_EQ((r.left + r.right) / 2, boxMiddle);
        EXPECT_GT(r.Width(), 0);
    }
}

TEST_F(Panels, HomePanelPagesAndWelcome) {
    CMainPanel& home = view_.HomePanel();
    FakeBusiness business;
    business.UserName = "admin";
    home.SetBusiness(&business);
    home.UpdateWelcome();
    EXPECT_EQ(home.Welcome().GetText(), "欢迎您:admin");
    // At this width the app page button starts at the middle, 500, and the function page button 73
    // to its left, at 427.
    home.MoveWindow(0, 0, 1000, 700);
    CRect r;
    home.FunctionPageButton().GetWindowRect(&r);
    home.ScreenToClient(&r);
    EXPECT_EQ(r.left, 427);
    EXPECT_EQ(r.top, 700 - 35);
    home.AppPageButton().GetWindowRect(&r);
    home.ScreenToClient(&r);
    EXPECT_EQ(r.left, 500);
    EXPECT_TRUE(home.FunctionPanel().IsWindowVisible());
    EXPECT_TRUE(home.FunctionPageButton().IsSelected());
    home.SendMessage(WM_COMMAND, MAKEWPARAM(CMainPanel::kAppPageButtonId, BN_CLICKED), 0);
    EXPECT_FALSE(home.FunctionPanel().IsWindowVisible());
    EXPECT_TRUE(home.AppPanel().IsWindowVisible());
    EXPECT_TRUE(home.AppPageButton().IsSelected());
    // A page number the panel does not have leaves the app page showing.
    home.ShowPage(3);
    EXPECT_TRUE(home.AppPanel().IsWindowVisible());
    // The panel outlives the local business object, so the pointer is taken back.
    home.SetBusiness(nullptr);
}

TEST_F(Panels, WebPageButtonRunsTheShellsOpener) {
    CAppPanel& apps = view_.HomePanel().AppPanel();
    int opened = 0;
    apps.SetOpenWebPage([&] { ++opened; });
    EXPECT_TRUE(ui_->AddAppButton(PlugInIds::kWebPageButton));
    ASSERT_EQ(apps.Buttons().size(), 1u);
    CRect r;
    apps.Buttons()[0]->GetWindowRect(&r);
    apps.ScreenToClient(&r);
    // The first app button has the same place as the first function button.
    EXPECT_EQ(r.TopLeft(), CPoint(40, 25));
    apps.SendMessage(WM_COMMAND, MAKEWPARAM(PlugInIds::kWebPageButton, BN_CLICKED), 0);
    EXPECT_EQ(opened, 1);
}

}  // namespace panels_test
