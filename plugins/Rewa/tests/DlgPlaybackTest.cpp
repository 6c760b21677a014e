// The playback page against the business double: where its pieces sit, the grid's layouts and
// selection as the mouse meets them, full screen, and the remote-play road through the hub.
#include "plugins/Rewa/tests/PlaybackPageFixture.h"

#include "Client/Host/PlugInInterface.h"
#include "plugins/Rewa/Bars/DlgPlayBackCtrlBar.h"
#include "plugins/Rewa/Grid/PlaybackStatusTask.h"
#include "plugins/Rewa/Hub/RecordInfoHub.h"

namespace rewa_page_test {

using rewatest::kCameraId;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DlgPlaybackTest : public rewatest::PlaybackPageTest {};

// The tabs are 90 pixels wide with gaps of 5: 50 to 140, then 145 to 235. The grid ends at 613 and
// the bar starts at 615, 49 pixels high. The two globals must point at this page's own grid and
// bar, because other code reaches them that way.
TEST_F(DlgPlaybackTest, TheTabsTheGridAndTheBarSitInTheirPlaces) {
    MakePage(1200, 800);
    EXPECT_EQ(InParent(page_->TabButton(3001)), CRect(50, 3, 140, 24));
    EXPECT_EQ(InParent(page_->TabButton(3003)), CRect(145, 3, 235, 24));
    EXPECT_EQ(InParent(page_->TabButton(3004)), CRect(240, 3, 330, 24));
    EXPECT_TRUE(page_->TabButton(3001).IsWindowVisible());
    EXPECT_FALSE(page_->TabButton(3003).IsWindowVisible());
    EXPECT_TRUE(page_->TabButton(3001).IsSelected());
    EXPECT_EQ(InParent(Grid()), CRect(233, 24, 1200, 613));
    EXPECT_EQ(InParent(*page_->CtrlBar()), CRect(233, 615, 1200, 664));
    EXPECT_EQ(g_pDlgPlaybackView, &Grid());
    EXPECT_EQ(g_pDlgPlayBackCtrlBar, page_->CtrlBar());
}

TEST_F(DlgPlaybackTest, TheControlBarAtFiveHundredPixels) {
    MakePage();
    CDlgPlayBackCtrlBar& bar = *page_->CtrlBar();
    bar.MoveWindow(233, 615, 500, 49);
    // Pairs of button id and left edge. The four layout buttons stand 48 pixels apart, and 2006
    // and 2007 share the place at 324, which is why 2006 is expected to be hidden.
    const std::pair<UINT, int> places[] = {{2001, 30}, {2002, 78}, {2003, 126}, {2004, 174},
                                           {2005, 225}, {2000, 273}, {2006, 324}, {2007, 324}};
    for (const auto& [id, x] : places) EXPECT_EQ(InParent(*bar.GetButton(id)), CRect(x, 5, x + 36, 41)) << id;
    EXPECT_FALSE(bar.GetButton(2006)->IsWindowVisible());
    EXPECT_FALSE(bar.GetButton(2007)->IsWindowEnabled());
}

// Layout 2 is two by two, so windows 1 to 4 exist and window 5 has not been made. The status
// callback is registered once for the page, not once per window.
TEST_F(DlgPlaybackTest, AfterInitFourWindowsLayoutTwoAndWindowOneSelected) {
    MakePage();
    EXPECT_EQ(Grid().GetLayout(), 2);
    EXPECT_EQ(Grid().GetSelected(), 1);
    for (int n = 1; n <= 4; ++n) EXPECT_NE(Grid().GetWindow(n), nullptr) << n;
    EXPECT_EQ(Grid().GetWindow(5), nullptr);
    EXPECT_EQ(business_.CallCount("SetProcPlaybackStatusCallback"), 1);
}

// 1001 / 3 is 333, so the columns start at 0, 333 and 666 and the last one takes the two spare
// pixels. With one pixel left free on each side, slot 1 spans 1 to 332 and slot 3 spans 667 to
// 1000.
TEST_F(DlgPlaybackTest, TheGridOf1001PixelsSplitsIntoThreeColumns) {
    MakePage();
    Grid().MoveWindow(0, 0, 1001, 600);
    Click(*page_->CtrlBar()->GetButton(CDlgPlayBackCtrlBar::kLayout3));
    EXPECT_EQ(Grid().GetLayout(), 3);
    EXPECT_EQ(Grid().SlotRect(1), CRect(1, 1, 332, 199));
    EXPECT_EQ(Grid().SlotRect(2).left, 334);
    EXPECT_EQ(Grid().SlotRect(3), CRect(667, 1, 1000, 199));
    // Back to 2 x 2: windows 5 to 9 stay, without a place.
    Click(*page_->CtrlBar()->GetButton(CDlgPlayBackCtrlBar::kLayout2));
    EXPECT_NE(Grid().GetWindow(9), nullptr);
    EXPECT_TRUE(Grid().SlotRect(9).IsRectEmpty());
}

// The first double click meets an idle window and merely selects it. After PlayActive the same
// click switches to layout 11, the maximised one, where the window fills the grid less one pixel
// on each side. The second double click lands on the title strip, which shows that it takes the
// same road back to layout 2.
TEST_F(DlgPlaybackTest, ADoubleClickMaximisesOnlyAnActiveWindow) {
    MakePage();
    DoubleClick(*Window(2).Surface());
    EXPECT_EQ(Grid().GetLayout(), 2);
    EXPECT_EQ(Grid().GetSelected(), 2);
    PlayActive(2, 7);
    DoubleClick(*Window(2).Surface());
    EXPECT_EQ(Grid().GetLayout(), 11);
    CRect client;
    Grid().GetClientRect(&client);
    EXPECT_EQ(Grid().SlotRect(2), CRect(1, 1, client.right - 1, client.bottom - 1));
    DoubleClick(*Window(2).Title());
    EXPECT_EQ(Grid().GetLayout(), 2);
}

TEST_F(DlgPlaybackTest, FullScreenIsAskedOfTheHostOncePerChange) {
    MakePage();
    Click(*page_->CtrlBar()->GetButton(CDlgPlayBackCtrlBar::kFullScreen));
    // This click comes when full screen is already on, so it must not lead to a second message to
    // the host.
    Click(*page_->CtrlBar()->GetButton(CDlgPlayBackCtrlBar::kFullScreen));
    auto asks = host_.Of(WM_PLUGIN_FULLSCREEN);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].wParam, 1u);
    EXPECT_FALSE(page_->CtrlBar()->IsWindowVisible());
    // The test resizes the page itself. With the tabs and the bar out of the way, the grid has to
    // take the full 1300 by 900.
    page_->MoveWindow(0, 0, 1300, 900);
    EXPECT_EQ(InParent(Grid()), CRect(0, 0, 1300, 900));
    MSG esc{};
    esc.message = WM_KEYDOWN;
    esc.wParam = VK_ESCAPE;
    page_->PreTranslateHostMessage(&esc);
    // The second Escape finds full screen already left: two messages in total, one to enter and
    // one to leave.
    page_->PreTranslateHostMessage(&esc);
    asks = host_.Of(WM_PLUGIN_FULLSCREEN);
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[1].wParam, 0u);
    EXPECT_TRUE(page_->CtrlBar()->IsWindowVisible());
}

TEST_F(DlgPlaybackTest, TheOtherTabsOnlyMoveTheSelectedLook) {
    MakePage();
    // The command is called directly, since this tab's button is not visible in general mode and
    // could not be clicked.
    page_->OnTabCommand(3003);
    EXPECT_TRUE(page_->TabButton(3003).IsSelected());
    EXPECT_FALSE(page_->TabButton(3001).IsSelected());
    EXPECT_EQ(g_nPlaybackTabMode, 1);
    Click(page_->TabButton(3001));
    // The mode was 1 already: the click changes nothing, not even the look.
    EXPECT_FALSE(page_->TabButton(3001).IsSelected());
    EXPECT_TRUE(page_->TabButton(3003).IsSelected());
}

// Three windows' records do not fit layout 1, so the grid has to grow to two by two before
// playback starts. The last window started, 3, ends up selected.
TEST_F(DlgPlaybackTest, RemoteRecordsOnOneWindowGoTwoByTwoWithThreeListStarts) {
    MakePage();
    Click(*page_->CtrlBar()->GetButton(CDlgPlayBackCtrlBar::kLayout1));
    ASSERT_EQ(Grid().GetLayout(), 1);
    business_.SetResult("StartPlayback", 9);
    auto info = [](int startHour, int endHour) {
        HLV_DATA_TYPE::RECORD_INFO r;
        std::snprintf(r.DeviceID, sizeof r.DeviceID, "%s", kCameraId);
        r.Target = 1;
        r.StartTime = HLV_DATA_TYPE::HLV_TIME{2024, 3, 5, startHour, 0, 0, 0};
        r.EndTime = HLV_DATA_TYPE::HLV_TIME{2024, 3, 5, endHour, 0, 0, 0};
        return r;
    };
    PlayRecordMap records;
    records[1] = {info(10, 11), info(8, 9)};  // out of order: the span is 8 to 11
    records[2] = {info(12, 13)};
    records[3] = {info(14, 15)};
    EXPECT_EQ(page_->PlayRemoteRecord(records), 0);
    EXPECT_EQ(Grid().GetLayout(), 2);
    const auto starts = business_.CallsOf("StartPlayback");
    ASSERT_EQ(starts.size(), 3u);
    for (const FakeCall& start : starts) EXPECT_EQ(start.Args.size(), 6u) << "the list form";
    // The request for window 1 covers both of its records, from the earliest start to the latest
    // end, while argument 3 still carries the two records themselves. Argument 2 is the handle of
    // the surface to draw on.
    const auto& first = starts[0].Arg<HLV_DATA_TYPE::RECORD_INFO>(0);
    EXPECT_EQ(first.StartTime.hour, 8);
    EXPECT_EQ(first.EndTime.hour, 11);
    EXPECT_EQ(first.Target, 1);
    EXPECT_STREQ(first.DeviceID, kCameraId);
    EXPECT_EQ(starts[0].Arg<std::list<HLV_DATA_TYPE::RECORD_INFO>>(3).size(), 2u);
    EXPECT_EQ(starts[0].Arg<long>(2), Window(1).Surface()->GetSafeHwnd());
    EXPECT_EQ(Grid().GetSelected(), 3);
    EXPECT_EQ(Window(2).Title()->NameStatic().GetText(), "窗口02：大门");
}

// The grid has at most 16 windows, so 17 has no place in it. The hub must still pass the records
// on to its listeners, while no playback is started.
TEST_F(DlgPlaybackTest, RecordsOutsideTheGridReachTheHubButStartNothing) {
    MakePage();
    struct Listener : IRecordInfoProc {
        std::vector<int> windows;
        void OnRecordInfoClear() override {}
        void OnRecordInfo(int window, std::vector<KvDOMAIN::RecordInfo>&) override {
            windows.push_back(window);
        }
        void OnRecordMarkClear() override {}
        void OnRecordMark(int, std::vector<KvDOMAIN::RecordMark>&) override {}
    } second;
    RecordInfoHub::GetInstance()->AddListener(&second);
    PlayRecordMap records;
    records[17] = {HLV_DATA_TYPE::RECORD_INFO()};
    page_->PlayRemoteRecord(records);
    // The listener lives on this test's stack and the hub was given its address, so it has to be
    // removed before the test returns.
    RecordInfoHub::GetInstance()->RemoveListener(&second);
    EXPECT_EQ(second.windows, std::vector<int>{17});
    EXPECT_EQ(business_.CallCount("StartPlayback"), 0);
}

// The redock message spares the playback for one close. After the page is opened again, the next
// close stops it as usual, so the exemption must not outlast its first use.
TEST_F(DlgPlaybackTest, LeavingThePageAfterARedockKeepsPlaying) {
    MakePage();
    PlayActive(1, 7);
    page_->SendMessage(WM_PLUGIN_REDOCKED);
    page_->CloseWnd();
    EXPECT_TRUE(Window(1).IsPlaying());
    page_->OpenWnd();
    page_->CloseWnd();
    EXPECT_FALSE(Window(1).IsPlaying());
}

// The business layer keeps the status callback for good; its user value is an id that finds
// nothing once the grid went, and a new page opens the status task again.
TEST_F(DlgPlaybackTest, AStatusAfterTheGridWentReachesNothingAndANewPageHearsAgain) {
    MakePage();
    PlayActive(1, 7);
    void* first = nullptr;
    {
        // The double's fields are read under its lock, which the inner scope gives back before the
        // page is closed.
        std::lock_guard<std::mutex> guard(business_.Lock());
        first = business_.PlaybackStatus.User;
    }
    ClosePage();
    EXPECT_TRUE(PLAYBACKSTATUS::PlaybackStatusTask::GetInstance()->IsStopped());
    // The stored callback is still called for playback 7, after its grid is gone. It has to return
    // 0 and touch no window.
    EXPECT_EQ(business_.FirePlaybackStatus(7, 105), 0);
    EXPECT_EQ(g_pDlgPlaybackView, nullptr);
    MakePage();
    EXPECT_FALSE(PLAYBACKSTATUS::PlaybackStatusTask::GetInstance()->IsStopped());
    {
        std::lock_guard<std::mutex> guard(business_.Lock());
        // A new grid registers under a new user value, so a status meant for the old grid cannot
        // find the new one.
        EXPECT_NE(business_.PlaybackStatus.User, first);
    }
    PlayActive(2, 7);
    EXPECT_TRUE(Window(2).IsActive());
}

}  // namespace rewa_page_test
