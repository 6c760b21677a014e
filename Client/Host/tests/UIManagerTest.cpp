// The UI manager's page rules with a stand-in navigation bar and client view bar, over the
// real test modules.
#include <memory>
#include <string>
#include <vector>

#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/TestHooks.h"
#include "Client/Host/tests/HostTestSupport.h"
#include "Platform/Ui/tests/UiTestSupport.h"

namespace ui_manager_test {

// Tabs open for the identifiers it was asked to show; the neighbour is any other open tab.
class FakeNavigationBar : public uitest::RecordingWnd, public INavigationBarPanel {
public:
    // The request is logged before the refusal check, so a refused id still shows up in the log.
    // An id that is already open is not added twice, which lets tests compare tabs with an exact
    // list.
    bool ShowTab(int id) override {
        log += "ShowTab" + std::to_string(id) + ";";
        if (refuse == id)
            return false;
        if (std::find(tabs.begin(), tabs.end(), id) == tabs.end())
            tabs.push_back(id);
        return true;
    }
    // Answers true even for an id that has no tab; the erase then removes nothing.
    bool RemoveTab(int id) override {
        log += "RemoveTab" + std::to_string(id) + ";";
        tabs.erase(std::remove(tabs.begin(), tabs.end(), id), tabs.end());
        return true;
    }
    // Goes through ShowTab, so an added tab is logged as "ShowTab" and not under a name of its
    // own.
    bool AddTab(int id) override { return ShowTab(id); }
    // Gives the first open tab in opening order that is not id, or 0 when id is the last one. With
    // tabs 1201 and 1001 open, the neighbour of 1001 is 1201.
    int GetNeighbourTab(int id) override {
        for (int tab : tabs) {
            if (tab != id)
                return tab;
        }
        return 0;
    }
    std::vector<int> tabs;
    std::string log;
    // The id that ShowTab turns down; 0 matches none of the page ids used here.
    int refuse = 0;
};

// Sets up a manager with its three panels and the loaded test modules. Page 1201 is served by the
// home panel, while 1001, 1002, 1009 and 1011 come from modules that note their calls.
class UIManagerPages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(hosttest::ModuleFolder().empty());
        ASSERT_TRUE(viewBar_.CreatePopup(RECT{0, 0, 800, 600}));
        ASSERT_TRUE(home_.CreateChild(&viewBar_, RECT{0, 0, 800, 600}));
        ASSERT_TRUE(navigation_.CreatePopup(RECT{0, 0, 800, 40}));
        // The folder has to be set before LoadFolder, and both must come before FindPlugIn can
        // give the module for 1001.
        ui_.PlugIns().SetFolder(hosttest::ModuleFolder());
        ui_.PlugIns().LoadFolder();
        ui_.RegisterPanel(&viewBar_, PanelNames::kClientViewBar);
        ui_.RegisterPanel(&home_, PanelNames::kHome);
        ui_.RegisterPanel(&navigation_, "cnavigationbar");  // any case
        live_ = ui_.FindPlugIn(1001);
        ASSERT_NE(live_, nullptr);
        // The modules keep their notes and forced results in globals, which can outlive one test.
        // Resetting here and again in TearDown keeps a result such as CreateWnd's -3 from reaching
        // the next test.
        ResetModules();
        viewBar_.ShowWindow(SW_SHOW);
    }
    void TearDown() override { ResetModules(); }
    void ResetModules() {
        for (int id : {1001, 1002, 1009, 1011})
            hosttest::Reset(*ui_.FindPlugIn(id));
    }

    CUIManager ui_;
    uitest::RecordingWnd viewBar_;
    uitest::RecordingWnd home_;
    FakeNavigationBar navigation_;
    CPlugIn* live_ = nullptr;
};

// No module folder is loaded and no panel registered, so each call that needs the live or record
// module answers -1 and the current id stays 0.
TEST(UIManager, PlayVideoWithoutTheLiveVideoPlugInGivesMinusOne) {
    CUIManager ui;
    EXPECT_EQ(ui.PlayVideo("34020000001310000001"), -1);
    EXPECT_EQ(ui.PlayRemoteRecord(PlayRecordMap{}), -1);
    EXPECT_EQ(ui.CurrentId(), 0);
    EXPECT_EQ(ui.ShowAlarmCameras(std::make_unique<AlarmPopupInfo>()), -1);
}

TEST_F(UIManagerPages, FirstActivationCreatesTheWindowInThePlugInArea) {
    ASSERT_TRUE(ui_.Activate(1201, -1));
    EXPECT_EQ(ui_.CurrentId(), 1201);
    ASSERT_TRUE(ui_.Activate(1001, -1));
    EXPECT_EQ(ui_.CurrentId(), 1001);
    // The exact string also proves that OpenWnd is not called on a first activation. The 7 is the
    // handle the module returned from InitPlugIn.
    EXPECT_EQ(hosttest::Calls(*live_), "CreateWnd:7;Show:7;");
    EXPECT_FALSE(home_.IsWindowVisible()) << "the previous page is hidden";
    // The area is the 800 by 600 view bar less 1 at the left and right and 8 at the top: 0+1, 0+8,
    // 800-1, and the full 600 at the bottom.
    RECT area{};
    ASSERT_TRUE(ui_.GetPlugInArea(&area));
    EXPECT_EQ(area.left, 1);
    EXPECT_EQ(area.top, 8);
    EXPECT_EQ(area.right, 799);
    EXPECT_EQ(area.bottom, 600);
    // Activating the current page does nothing more.
    hosttest::ClearCalls(*live_);
    EXPECT_TRUE(ui_.Activate(1001, -1));
    EXPECT_EQ(hosttest::Calls(*live_), "");
}

// The module answers -3 to CreateWnd, so Activate fails and 1201 stays current. PlayVideo has to
// bring up the same page first and therefore gives -1.
TEST_F(UIManagerPages, AFailingCreateLeavesTheCurrentPage) {
    ui_.Activate(1201, -1);
    hosttest::SetResult(*live_, "CreateWnd", -3);
    EXPECT_FALSE(ui_.Activate(1001, -1));
    EXPECT_EQ(ui_.CurrentId(), 1201);
    EXPECT_EQ(ui_.PlayVideo("34020000001310000001"), -1);
}

TEST_F(UIManagerPages, PlayVideoActivatesTheLiveViewAndPlays) {
    EXPECT_EQ(ui_.PlayVideo("34020000001310000001"), 0);
    EXPECT_EQ(ui_.CurrentId(), 1001);
    // The module joins the camera id to the noted name, so this match proves that the id arrived
    // unchanged. find is used because the activation calls stand in the same notes.
    EXPECT_NE(hosttest::Calls(*live_).find("PlayVideo34020000001310000001:7;"), std::string::npos);
    // The map holds one entry, and the module notes the map's size, hence "PlayRemoteRecord1"
    // below.
    EXPECT_EQ(ui_.PlayRemoteRecord(PlayRecordMap{{0, {}}}), 0);
    EXPECT_EQ(ui_.CurrentId(), 1002);
    EXPECT_NE(hosttest::Calls(*ui_.FindPlugIn(1002)).find("PlayRemoteRecord1:7;"),
              std::string::npos);
}

// The page is created and left before it is marked as detached, so its window already exists.
// Activating it then shows that window and leaves 1201 as the current page.
TEST_F(UIManagerPages, ADetachedPageIsSwitchedToAndNotReopened) {
    ui_.Activate(1001, -1);
    ui_.Activate(1201, -1);
    ui_.AddDetached(1001);
    hosttest::ClearCalls(*live_);
    EXPECT_TRUE(ui_.Activate(1001, -1));
    EXPECT_EQ(hosttest::Calls(*live_), "Show:7;") << "shown, not created or opened";
    EXPECT_EQ(ui_.CurrentId(), 1201) << "a detached page does not become current";
    ui_.RemoveDetached(1001);
    EXPECT_TRUE(ui_.DetachedIds().empty());
}

TEST_F(UIManagerPages, ClosingTheLastTabAsksAndDeclinedLeavesItOpen) {
    int asked = 0;
    int closed = 0;
    bool answer = false;
    // The lambda captures answer by reference, so setting it to true further down changes the
    // reply to the second close without a new callback.
    ui_.SetAskQuit([&] {
        ++asked;
        return answer;
    });
    ui_.SetPlainClose([&] { ++closed; });
    ui_.Activate(1001, -1);
    // 1001 is the only tab, so there is no neighbour to switch to and the quit question is asked.
    // A refusal must leave both the tab and the client open.
    ui_.ClosePageOrQuit(1001);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(navigation_.tabs, std::vector<int>{1001});
    answer = true;
    ui_.ClosePageOrQuit(1001);
    EXPECT_EQ(closed, 1);
}

// Here a neighbour exists: closing 1001 removes its tab, makes 1201 current and shows the home
// panel again.
TEST_F(UIManagerPages, ClosingATabWithANeighbourSwitchesToIt) {
    ui_.Activate(1201, -1);
    ui_.Activate(1001, -1);
    hosttest::SetResult(*live_, "OpenWnd", 0);
    ui_.ClosePageOrQuit(1001);
    EXPECT_EQ(ui_.CurrentId(), 1201);
    EXPECT_EQ(navigation_.tabs, std::vector<int>{1201});
    EXPECT_TRUE(home_.IsWindowVisible());
}

TEST_F(UIManagerPages, AlarmCamerasTakeTheAlarmRoute) {
    // With its window created beforehand, the module is reopened by the alarm call instead of
    // created. The reopening uses mode 1, which the module notes as "OpenWnd1".
    ui_.Activate(1001, -1);  // the window exists from now on
    ui_.CloseWindow(1001);
    ui_.Activate(1201, -1);
    hosttest::ClearCalls(*live_);
    auto record = std::make_unique<AlarmPopupInfo>();
    record->alarmSource = "Door";
    // Ownership of the record moves into the call, and the module deletes it after noting its
    // source, "Door". The test must not touch record afterwards.
    EXPECT_EQ(ui_.ShowAlarmCameras(std::move(record)), 0);
    EXPECT_NE(hosttest::Calls(*live_).find("OpenWnd1:7;"), std::string::npos);
    EXPECT_NE(hosttest::Calls(*live_).find("NotiyAlarmInfoDoor:7;"), std::string::npos);
}

// Only -1200 and -1201 count as a refusal among the results tried; another negative result such as
// -5 still grants. An id without a plug-in, 4711, is refused too.
TEST_F(UIManagerPages, PrivilegeRefusalsAreTheTwoCodes) {
    struct Case {
        int result;
        bool granted;
    };
    for (const Case c : {Case{0, true}, Case{-1200, false}, Case{-1201, false}, Case{-5, true}}) {
        // The name must be spelled exactly as the module notes it, since that text is the key
        // under which the forced result is found.
        hosttest::SetResult(*live_, "JudegePrivilege", c.result);
        EXPECT_EQ(ui_.JudgePrivilege(1001), c.granted) << c.result;
    }
    EXPECT_FALSE(ui_.JudgePrivilege(4711));
    EXPECT_FALSE(ui_.JudgePrivilege(1005)) << "a module without the export is refused";
}

// Both ways lead from 1011 to 1201, but only SwitchTo sends NotifyClose to the page being left.
// The exact log comparison also shows that SwitchTo asks for the new tab once.
TEST_F(UIManagerPages, LeavingPlugIn1011BySwitchingTellsItToCloseAndByActivatingNot) {
    CPlugIn& leaving = *ui_.FindPlugIn(1011);
    ui_.Activate(1201, -1);
    ui_.Activate(1011, -1);
    hosttest::ClearCalls(leaving);
    ui_.Activate(1201, -1);
    EXPECT_EQ(hosttest::Calls(leaving).find("NotifyClose"), std::string::npos);
    ui_.SwitchTo(1011);
    EXPECT_EQ(ui_.CurrentId(), 1011);
    navigation_.log.clear();
    ui_.SwitchTo(1201);
    EXPECT_NE(hosttest::Calls(leaving).find("NotifyClose:7;"), std::string::npos);
    EXPECT_EQ(navigation_.log, "ShowTab1201;");
    EXPECT_EQ(ui_.CurrentId(), 1201);
}

TEST_F(UIManagerPages, ClosingTheAlarmPageResetsTheAlarmWindowUnlessItWasDetached) {
    CPlugIn& alarm = *ui_.FindPlugIn(1009);
    uitest::RecordingWnd mainWindow;
    ASSERT_TRUE(mainWindow.CreatePopup(RECT{0, 0, 10, 10}));
    ui_.SetMainWindow(mainWindow.GetSafeHwnd());
    ui_.Activate(1009, -1);
    ui_.MaximizeAlarm(mainWindow.GetSafeHwnd());
    hosttest::ClearCalls(alarm);
    EXPECT_TRUE(ui_.ClosePage(1009));
    // rfind with position 0 matches at the start only, so ResetAlarm has to be the first call the
    // module gets while closing.
    EXPECT_EQ(hosttest::Calls(alarm).rfind("ResetAlarm:7;", 0), 0u) << hosttest::Calls(alarm);
    // Waits for the message because it need not have reached the main window when ClosePage
    // returns.
    EXPECT_TRUE(uitest::WaitFor([&] { return !mainWindow.Of(WM_ALARM_PAGE_CLOSED).empty(); }));

    ui_.Activate(1009, -1);
    hosttest::ClearCalls(alarm);
    // The flag suppresses ResetAlarm for a single close. The third round activates and closes
    // again without setting it, and ResetAlarm is back.
    ui_.SetAlarmDetached(true);
    ui_.ClosePage(1009);
    EXPECT_EQ(hosttest::Calls(alarm).find("ResetAlarm"), std::string::npos);
    hosttest::ClearCalls(alarm);
    ui_.Activate(1009, -1);
    ui_.ClosePage(1009);
    EXPECT_NE(hosttest::Calls(alarm).find("ResetAlarm"), std::string::npos) << "the flag was consumed";
}

// For 1009 the call reports success although no function panel is registered; for 1001 the missing
// panel makes it fail.
TEST_F(UIManagerPages, TheAlarmPageGetsNoFunctionButtonAndButtonsNeedTheirPanels) {
    EXPECT_TRUE(ui_.AddFunctionButton(1009));
    EXPECT_FALSE(ui_.AddFunctionButton(1001)) << "no function panel registered";
    EXPECT_FALSE(ui_.AddAppButton(2001));
}

TEST(ShellMessageBox, AnUnknownKindShowsNothing) {
    int shown = 0;
    // The handler answers in place of the user and counts the dialogs, so a kind that opens
    // nothing leaves shown at 0.
    kvui::test::SetModalHandler([&](CDialog&) -> INT_PTR {
        ++shown;
        return IDOK;
    });
    EXPECT_EQ(ShowMessageBox("text", "", 0), -1);
    EXPECT_EQ(ShowMessageBox("text", "", 4), -1);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(ShowMessageBox("text", "提示", 2), IDOK);
    EXPECT_EQ(shown, 1);
    // The handler refers to the local variable shown, so it must be removed before the test
    // returns.
    kvui::test::SetModalHandler(nullptr);
}

}  // namespace ui_manager_test
