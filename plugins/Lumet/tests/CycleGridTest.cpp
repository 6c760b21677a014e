// Camera cycling on the page against the business double: the device panel's real tree walked
// page by page and pane by pane, the grid's messages when a start is refused, stopping, and
// the pause of a whole-grid cycle while the link to the platform is down.
#include <gtest/gtest.h>


#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Host/PlugInInterface.h"
#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Bars/DlgLiveVideoCtrlBar.h"
#include "plugins/Lumet/Cycle/DlgCycleConfig.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"
#include "plugins/Lumet/tests/CycleBeats.h"

namespace cycle_grid_test {

// Drives the live video page from a tree selection to the panes, with a fake business layer
// answering in place of the platform. Department d1 holds the online cameras a1, a3 and a4 and the
// offline a2; d2 holds only the offline z1; custom group g1 is empty. A test selects a tree item,
// starts a cycle on the grid and gives beats, then reads the result from Panes(), the
// StartRealPlay count and the message texts caught by the modal handler. Manual beats are switched
// on before a cycle starts, so no switch depends on real time.
class CycleGridTest : public ::testing::Test {
protected:
    // The order matters: the business data is there before the page loads its tree, the skin is in
    // place before windows are created, and the beats are taken over before the page is shown. An
    // ASSERT that fails here still leads to TearDown, which therefore copes with a null page and a
    // zero skin handle.
    void SetUp() override {
        AddDepartment("d1", "", "大门");
        AddDepartment("d2", "", "仓库");
        AddCamera("a1", "d1", 1);
        AddCamera("a2", "d1", 0);
        AddCamera("a3", "d1", 1);
        AddCamera("a4", "d1", 1);
        AddCamera("z1", "d2", 0);
        KvDOMAIN::CustomGroup group;
        std::strcpy(group.GroupId, "g1");
        std::strcpy(group.Name, "值班");
        business_.CustomGroups.push_back(group);
        business_.SetResult("StartRealPlay", 7);
        // Answers every modal dialog with IDOK, so that a refusal cannot block the test, and keeps
        // the text of message boxes only. The lambda holds this, which is why TearDown removes the
        // handler first.
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&dialog))
                messages_.push_back(box->GetMessageText());
            return IDOK;
        });
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
        ASSERT_NE(skin_, 0);
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 700)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgLiveVideo>();
        page_->SetBusiness(&business_);
        page_->SetSkinModule(skin_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, 1000, 700);
        beats_ = std::make_unique<cycletest::Beats>(Grid().GetCycleThread());
        page_->ShowPage(true);
        // Tests look tree items up by id straight away, so the tree has to be loaded and the panel
        // idle first.
        ASSERT_TRUE(uitest::WaitFor([&] { return Panel().IsTreeLoaded() && Panel().IsIdle(); }));
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    void TearDown() override {
        kvui::test::SetModalHandler(nullptr);
        // The page is a child of the host window and goes first; the skin module is freed last,
        // after the windows and the style data that use it. The beats object still refers to the
        // page's cycle thread afterwards, but does nothing with it when destroyed.
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
        SkinXml::GetInstance()->Clear();
        if (skin_ != 0) FreeResourceModule(skin_);
    }
    void AddDepartment(const char* id, const char* parent, const char* name) {
        KvDOMAIN::Department d;
        std::strcpy(d.DeviceID, id);
        std::strcpy(d.ParentID, parent);
        d.Name = name;
        business_.Departments[id] = d;
    }
    void AddCamera(const char* id, const char* department, int status) {
        KvDOMAIN::Camera c;
        std::strcpy(c.DeviceID, id);
        std::strcpy(c.ParentGroupID, department);
        c.Name = std::string("门") + id;
        c.Status = status;
        business_.Cameras[id] = c;
    }
    CDlgDeviceGroup& Panel() { return *page_->DevicePanel(); }
    CDlgVideoView& Grid() { return *page_->VideoView(); }
    CycleThread& Cycle() { return Grid().GetCycleThread(); }
    void Select(HTREEITEM item) { Panel().Tree().SelectItem(item); }
    HTREEITEM Dept(const char* id) { return Panel().Departments()->ItemOf(id); }
    // What panes 1 to 4 show, "" for a closed pane; "*" marks a pane cycling opened.
    std::vector<std::string> Panes() {
        std::vector<std::string> out;
        for (int number = 1; number <= 4; ++number) {
            CLiveVideoWnd* pane = Grid().GetVideoWnd(number);
            if (pane == nullptr || !pane->IsOpened()) {
                out.push_back("");
                continue;
            }
            out.push_back(std::string(pane->CameraId()) + (pane->IsCycling() ? "*" : ""));
        }
        return out;
    }
    // The ASSERT leaves only this helper, not the calling test: a missing window is reported and
    // not clicked, and the test runs on.
    static void Click(CWnd* wnd) {
        ASSERT_NE(wnd, nullptr);
        kvtest::ClickCentre(*wnd);
    }
    CPngButton* BarButton(UINT id) { return page_->CtrlBar()->Button(id); }
    void HostMessage(UINT message) {
        MSG msg{};
        msg.message = message;
        page_->HandleHostMessage(msg);
    }

    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgLiveVideo> page_;
    std::unique_ptr<cycletest::Beats> beats_;
    std::vector<std::string> messages_;
};

TEST_F(CycleGridTest, AWholeGridCycleFillsThePanesPageByPage) {
    Select(Dept("d1"));
    Grid().StartCycle(CycleThread::kModeGrid, 2);
    ASSERT_TRUE(beats_->Give());
    // Three online cameras in four panes: the offline one is skipped, the last pane stays closed.
    EXPECT_EQ(Panes(), (std::vector<std::string>{"a1*", "a3*", "a4*", ""}));
    EXPECT_TRUE(Grid().IsSelectedPaneCycling());
    // With an interval of 2 the first beat switched, beats two and three wait, and beat four
    // switches again. The panes look the same after that switch, so only the count of started
    // streams shows it.
    const int opens = business_.CallCount("StartRealPlay");
    ASSERT_TRUE(beats_->Give(2));
    EXPECT_EQ(business_.CallCount("StartRealPlay"), opens) << "the page waits out its interval";
    ASSERT_TRUE(beats_->Give());
    // The next page starts again at the first camera.
    EXPECT_EQ(Panes(), (std::vector<std::string>{"a1*", "a3*", "a4*", ""}));
    EXPECT_EQ(business_.CallCount("StartRealPlay"), opens + 3);
    EXPECT_TRUE(messages_.empty());
}

// With one pane a page, the online cameras make three pages: a1, a3, a4. The interval of 60 is far
// longer than the six beats given, so each move comes from a CyclePage request carried out on the
// beat after it.
TEST_F(CycleGridTest, PreviousPageWalksBackFromThePagesFirstCamera) {
    Grid().SetLayoutMode(1, true);  // one pane a page
    Select(Dept("d1"));
    Grid().StartCycle(CycleThread::kModeGrid, 60);
    ASSERT_TRUE(beats_->Give());
    ASSERT_EQ(Panes()[0], "a1*");
    Grid().CyclePage(true);
    ASSERT_TRUE(beats_->Give());
    EXPECT_EQ(Panes()[0], "a3*");
    Grid().CyclePage(true);
    ASSERT_TRUE(beats_->Give());
    EXPECT_EQ(Panes()[0], "a4*");
    Grid().CyclePage(false);
    ASSERT_TRUE(beats_->Give());
    EXPECT_EQ(Panes()[0], "a3*");
    Grid().CyclePage(false);
    ASSERT_TRUE(beats_->Give());
    EXPECT_EQ(Panes()[0], "a1*");
    Grid().CyclePage(false);
    ASSERT_TRUE(beats_->Give());
    EXPECT_EQ(Panes()[0], "a4*") << "back from the first wraps round to the last";
}

// Pane 2 is selected before the start and is the one that cycles; it stands at index 1 of Panes().
// With interval 1 the first beat opens a1, the second waits and the third opens a3. The two
// requests then take one beat each: forward to a4, back to a3.
TEST_F(CycleGridTest, APaneCyclesItsGroupAndStopsAlone) {
    Grid().SelectVideoWnd(2);
    Select(Dept("d1"));
    Grid().StartCycle(CycleThread::kModePane, 1);
    ASSERT_TRUE(beats_->Give());
    EXPECT_EQ(Panes(), (std::vector<std::string>{"", "a1*", "", ""}));
    ASSERT_TRUE(beats_->Give(2));
    EXPECT_EQ(Panes()[1], "a3*");
    Grid().CyclePage(true);
    ASSERT_TRUE(beats_->Give());
    EXPECT_EQ(Panes()[1], "a4*");
    Grid().CyclePage(false);
    ASSERT_TRUE(beats_->Give());
    EXPECT_EQ(Panes()[1], "a3*");
    // The same group again is refused.
    Grid().StartCycle(CycleThread::kModePane, 1);
    // The list holds exactly one text, so the first start gave no message and only the repeated
    // one did.
    EXPECT_EQ(messages_, (std::vector<std::string>{"该组已在轮巡！"}));
    Grid().StopCycle();
    EXPECT_FALSE(Grid().IsSelectedPaneCycling());
    // The worker needs beats to notice that its last entry is gone. Give() also returns true once
    // the worker has ended, so the spare beat does no harm.
    ASSERT_TRUE(beats_->Give(2));
    EXPECT_FALSE(Cycle().IsServing()) << "the worker ends with the last entry";
    EXPECT_EQ(Panes(), (std::vector<std::string>{"", "a3", "", ""})) << "the video stays";
}

TEST_F(CycleGridTest, AStartWithoutAGroupOfOnlineCamerasIsRefused) {
    struct Case {
        HTREEITEM item;
        const char* message;
    };
    // The first two items are no group at all: nothing selected, and the root above the custom
    // groups. The other two are groups without an online camera: d2 has only the offline z1, and
    // g1 has no cameras.
    const Case cases[] = {
        {0, "请选择轮巡组！"},
        {Panel().GroupRootItem(), "请选择轮巡组！"},
        {Dept("d2"), "该组无轮巡摄像机~"},
        {Panel().Groups()->ItemOf(false, "g1"), "该组无轮巡摄像机~"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the comparison sees just the message of this start.
        messages_.clear();
        Panel().Tree().SelectItem(c.item);
        Grid().StartCycle(CycleThread::kModeGrid, 60);
        EXPECT_EQ(messages_, (std::vector<std::string>{c.message}));
        EXPECT_FALSE(Cycle().IsServing());
    }
}

TEST_F(CycleGridTest, ALinkLossPausesAWholeGridCycleUntilTheLinkIsBack) {
    Select(Dept("d1"));
    Grid().StartCycle(CycleThread::kModeGrid, 60);
    ASSERT_TRUE(beats_->Give());
    HostMessage(WM_HOST_LINK_LOST);
    EXPECT_FALSE(Grid().IsSelectedPaneCycling());
    // Waits instead of checking at once, so the test does not rely on the worker having ended when
    // the host message returns.
    ASSERT_TRUE(uitest::WaitFor([&] { return !Cycle().IsServing(); }));
    HostMessage(WM_HOST_LINK_RESTORED);
    // Checked before another beat is given: the restored link alone puts the pane back into
    // cycling, with no new StartCycle.
    EXPECT_TRUE(Grid().IsSelectedPaneCycling());
    Grid().CyclePage(true);
    ASSERT_TRUE(beats_->Give());
    // The cycle goes on from the page it showed.
    EXPECT_EQ(Panes(), (std::vector<std::string>{"a1*", "a3*", "a4*", ""}));
    // Index 4 is the camera in the last filled pane. The three online cameras fit on one page, so
    // the next page ends with a4 again.
    EXPECT_EQ(Cycle().GridPosition()[4], "a4");
}

TEST_F(CycleGridTest, StoppingAWholeGridCycleKeepsTheVideos) {
    Select(Dept("d1"));
    Grid().StartCycle(CycleThread::kModeGrid, 60);
    ASSERT_TRUE(beats_->Give());
    Grid().StopCycle();
    EXPECT_FALSE(Grid().IsSelectedPaneCycling());
    // No beat is given between the stop and this check: stopping a whole-grid cycle has to leave
    // the worker ended when the call returns, while stopping a single pane lets it end on a later
    // beat.
    EXPECT_FALSE(Cycle().IsServing());
    EXPECT_EQ(Panes(), (std::vector<std::string>{"a1", "a3", "a4", ""}));
}

TEST_F(CycleGridTest, TheControlBarsButtonsStartPageAndStopACycle) {
    Select(Dept("d1"));
    Click(BarButton(2009));  // "设置"
    auto* config = dynamic_cast<CDlgCycleConfig*>(page_->CtrlBar()->CycleSettings());
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(config->IsShown());
    // Chooses the whole-grid mode; the start button then fills three panes from d1 rather than
    // only the selected one.
    Click(&config->MultiButton());
    Click(BarButton(2008));  // "开始轮巡"
    EXPECT_TRUE(Grid().IsSelectedPaneCycling());
    // Start and stop take turns: button 2012 shows while a cycle runs, and 2008 comes back after
    // the stop.
    EXPECT_FALSE(BarButton(2008)->IsWindowVisible());
    EXPECT_TRUE(BarButton(2012)->IsWindowVisible());
    EXPECT_FALSE(config->IntervalBox().IsWindowEnabled()) << "no interval change while cycling";
    ASSERT_TRUE(beats_->Give());
    EXPECT_EQ(Panes(), (std::vector<std::string>{"a1*", "a3*", "a4*", ""}));
    const int opens = business_.CallCount("StartRealPlay");
    Click(BarButton(2007));  // "下一页"
    ASSERT_TRUE(beats_->Give());
    // The next page holds the same three cameras, so the panes cannot tell whether the button
    // worked; three more started streams can.
    EXPECT_EQ(business_.CallCount("StartRealPlay"), opens + 3);
    Click(BarButton(2012));  // "停止轮巡"
    EXPECT_FALSE(Grid().IsSelectedPaneCycling());
    EXPECT_TRUE(BarButton(2008)->IsWindowVisible());
    EXPECT_EQ(Panes(), (std::vector<std::string>{"a1", "a3", "a4", ""}));
}

}  // namespace cycle_grid_test
