// The record manager's page on the offscreen platform: its tabs, the record download panel's
// layout and splitter, the open and close steps around a re-docking, and its pictures in both
// skins.
#include <gtest/gtest.h>

#include <memory>

#include "Client/Host/PlugInInterface.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/Panel/DlgRecordDownload.h"
#include "plugins/Kelda/Panel/DlgRecordManager.h"
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"
#include "plugins/Kelda/Panel/PlainPanels.h"
#include "plugins/Kelda/Query/DlgRecordSelector.h"
#include "plugins/Kelda/Results/DlgRecordInfoView.h"
#include "plugins/Kelda/Panel/RecordDownloadLayout.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace record_manager_panel_test {

using namespace kelda_test;
using kelda::CalcRecordDownloadLayout;

// A ratio of 0 means the bar was never dragged: its top is at 600 * 2 / 3 = 400. The left column
// is 215 wide with the selector in its lowest 130 pixels, and a gap of 3 separates it from the
// right side.
TEST(RecordDownloadLayoutTest, TwoThirdsUntilDraggedThenTheShareWithinItsLimits) {
    const CRect client(0, 0, 1000, 600);
    const kelda::RecordDownloadLayout first = CalcRecordDownloadLayout(client, 0.0f);
    EXPECT_EQ(first.group, CRect(0, 0, 215, 470));
    EXPECT_EQ(first.selector, CRect(0, 470, 215, 600));
    EXPECT_EQ(first.results, CRect(218, 0, 1000, 400));
    EXPECT_EQ(first.splitter, CRect(218, 400, 1000, 405));
    EXPECT_EQ(first.downloads, CRect(218, 405, 1000, 600));
    EXPECT_EQ(first.rangeLower, 70);
    EXPECT_EQ(first.rangeUpper, 529);
    struct Case {
        float ratio;
        int barTop;
    };
    // The limits 70 and 529 hold for the bar's middle line, two pixels below its top, so the top
    // stays within 68 and 527. A ratio of 0.05 would give 30 and is raised to 68; 0.9 would give
    // 540 and is lowered to 527; 0.875 gives 525 and stands.
    const Case cases[] = {{0.5f, 300}, {0.05f, 68}, {68.0f / 600, 68}, {0.9f, 527}, {0.875f, 525}};
    for (const Case& c : cases) {
        const kelda::RecordDownloadLayout l = CalcRecordDownloadLayout(client, c.ratio);
        EXPECT_EQ(l.splitter, CRect(218, c.barTop, 1000, c.barTop + 5)) << c.ratio;
        EXPECT_EQ(l.results.bottom, c.barTop) << c.ratio;
        EXPECT_EQ(l.downloads.top, c.barTop + 5) << c.ratio;
    }
}

// SetUp leaves the page unmade, so each test picks its own size through MakePage.
class RecordManagerPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = UseSkin("Nocta", 0);
        AddCamera(business_, kCamera, "门口");
        AddCamera(business_, kOtherCamera, "停车场北");
        SetDownloadFolder(business_, folder_.Path());
    }
    void TearDown() override {
        // The windows go before the skin they were drawn with is freed.
        DestroyPage();
        kvui::test::SetModalHandler(nullptr);
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    // The business and the skin are handed over before Create, and the panel is opened last, at
    // its final size. There is no UI manager here, so nothing in these tests may need another
    // plug-in.
    void MakePage(int width, int height) {
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, width, height)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgRecordManager>();
        page_->SetBusiness(&business_, nullptr);
        page_->SetSkinModule(skin_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, width, height);
        page_->OpenPanel();
    }
    // Destroys the page before its parent window. It may be called twice, as the screenshot test
    // and TearDown do, because a page or window already gone is skipped.
    void DestroyPage() {
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        if (host_.GetSafeHwnd() != 0) host_.DestroyWindow();
    }
    CDlgRecordDownload& Panel() { return *page_->DownloadPanel(); }
    // GetWindowRect answers in screen coordinates; they are turned into the panel's own so that
    // they compare with the layout's numbers.
    CRect InPanel(CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        Panel().ScreenToClient(&r);
        return r;
    }
    // Presses the bar, moves its middle line to y of the panel, releases it there.
    void DragSplitterTo(int y) {
        QWidget* bar = Panel().Splitter().GetQWidget();
        // The press is two pixels below the bar's top, on its middle line, so that line is what
        // follows the mouse to y.
        Mouse(bar, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
        // Mouse events carry positions in the bar's own coordinates, so the panel's y goes through
        // the screen's to reach them.
        const QPoint to = bar->mapFromGlobal(Panel().GetQWidget()->mapToGlobal(QPoint(400, y)));
        // A move changes no button, so the left one is named only as held; the release names it as
        // changed and holds none.
        Mouse(bar, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(bar, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    FakeBusiness business_;
    HMODULE skin_ = 0;
    kvtest::TempFolder folder_;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgRecordManager> page_;
};

TEST_F(RecordManagerPanelTest, OnlyTheDownloadTabShowsAndWorks) {
    MakePage(1200, 700);
    EXPECT_TRUE(page_->Tab(CDlgRecordManager::kDownloadTab).IsWindowVisible());
    EXPECT_TRUE(page_->Tab(CDlgRecordManager::kDownloadTab).IsSelected());
    for (UINT id : {CDlgRecordManager::kConfigTab, CDlgRecordManager::kPolicyTab,
                    CDlgRecordManager::kPlanTab})
        EXPECT_FALSE(page_->Tab(id).IsWindowVisible()) << id;
    CRect tab;
    page_->Tab(CDlgRecordManager::kDownloadTab).GetWindowRect(&tab);
    page_->ScreenToClient(&tab);
    EXPECT_EQ(tab, CRect(5, 5, 125, 29));
    // The panel is 37 pixels shorter than the page, and the download list reaches down to its last
    // row at 663.
    EXPECT_EQ(InPanel(*Panel().DownloadView()).bottom, 700 - 34 - 3);
    ClickCentre(page_->Tab(CDlgRecordManager::kDownloadTab));
    EXPECT_TRUE(Panel().IsWindowVisible());
    EXPECT_FALSE(page_->ConfigPanel()->IsWindowVisible());
    EXPECT_FALSE(page_->PlanPanel()->IsWindowVisible());
    // What no button carries still reaches the panels through the command.
    page_->SendMessage(WM_COMMAND, CDlgRecordManager::kConfigTab, 0);
    EXPECT_FALSE(Panel().IsWindowVisible());
    EXPECT_TRUE(page_->ConfigPanel()->IsWindowVisible());
    // The command leaves the panel that was showing in place, so the config panel must still be
    // there.
    page_->SendMessage(WM_COMMAND, CDlgRecordManager::kPolicyTab, 0);
    EXPECT_TRUE(page_->ConfigPanel()->IsWindowVisible()) << "3004 does nothing";
    // This id brings the download panel back just as the visible tab does.
    page_->SendMessage(WM_COMMAND, CDlgRecordManager::kHiddenDownloadTab, 0);
    EXPECT_TRUE(Panel().IsWindowVisible());
}

TEST_F(RecordManagerPanelTest, TheDraggedBarKeepsItsShareWithinSeventyAndSeventyOnePixels) {
    MakePage(1218, 700);  // the panel is 1218 x 663
    const int height = 663;
    // Before a drag the bar is at two thirds: 663 * 2 / 3 = 442.
    EXPECT_EQ(InPanel(Panel().Splitter()).top, height * 2 / 3);
    DragSplitterTo(302);  // the middle line: the top edge goes to 300
    EXPECT_EQ(InPanel(Panel().Splitter()).top, 300);
    // The share is taken from the bar's top edge, not from the middle line that was dragged: 300
    // of 663.
    EXPECT_FLOAT_EQ(Panel().SplitterRatio(), 300.0f / height);
    EXPECT_EQ(InPanel(*Panel().InfoView()).bottom, 300);
    EXPECT_EQ(InPanel(*Panel().DownloadView()).top, 305);
    // A new size keeps the share.
    page_->MoveWindow(0, 0, 1218, 500);
    // The panel is now 463 high, and 463 * 300 / 663 = 209.5 is cut to 209.
    const int smaller = 500 - 37;
    EXPECT_EQ(InPanel(Panel().Splitter()).top, static_cast<int>(smaller * (300.0f / height)));
    // Dragged beyond the top and bottom limits.
    DragSplitterTo(5);
    // The middle line stops at 70, which leaves the top edge at 68.
    EXPECT_EQ(InPanel(Panel().Splitter()).top + 2, 70);
    DragSplitterTo(smaller);
    // At the lower end the middle line stops 71 pixels above the bottom: 463 - 71 = 392.
    EXPECT_EQ(InPanel(Panel().Splitter()).top + 2, smaller - 71);
    page_->MoveWindow(0, 0, 1218, 700);
    // After the panel grows back, at least 71 pixels must still lie below the middle line.
    EXPECT_EQ(InPanel(Panel().Splitter()).top + 2 + 71 <= height, true);
}

// An ordinary close hands the list to the business and the next opening fetches it again. The
// redocked message makes the following close and open skip both steps, once.
TEST_F(RecordManagerPanelTest, AfterReDockingOneCloseAndOpenLeaveTheListAlone) {
    MakePage(1200, 700);
    ASSERT_EQ(business_.CallCount("GetAllDownloadInfo"), 1);
    page_->ClosePanel();
    EXPECT_EQ(business_.CallCount("SetDownloadInfoList"), 1);
    page_->OpenPanel();
    // Counted after an ordinary reopening, so that only later fetches show up in the comparisons.
    const int restores = business_.CallCount("GetDownloadInfoList");
    EXPECT_EQ(page_->SendMessage(WM_PLUGIN_REDOCKED, 0, 0), 0);
    page_->ClosePanel();
    page_->OpenPanel();
    EXPECT_EQ(business_.CallCount("SetDownloadInfoList"), 1);
    EXPECT_EQ(business_.CallCount("GetDownloadInfoList"), restores);
    // The mark is used up by that one close and open, so the next pair does its full work: a
    // second hand-over and one more fetch.
    EXPECT_FALSE(Panel().IsRedocked());
    page_->ClosePanel();
    page_->OpenPanel();
    EXPECT_EQ(business_.CallCount("SetDownloadInfoList"), 2);
    EXPECT_EQ(business_.CallCount("GetDownloadInfoList"), restores + 1);
}

// Hiding through ShowPage takes the group and the selector off the screen too, but the list is not
// handed to the business as ClosePanel would do.
TEST_F(RecordManagerPanelTest, ShowWindowHidesThePanelWithoutTheCloseStep) {
    MakePage(1200, 700);
    page_->ShowPage(false);
    EXPECT_FALSE(page_->IsWindowVisible());
    EXPECT_FALSE(Panel().Group()->IsWindowVisible());
    EXPECT_FALSE(Panel().Selector()->IsWindowVisible());
    EXPECT_EQ(business_.CallCount("SetDownloadInfoList"), 0);
    page_->ShowPage(true);
    EXPECT_TRUE(Panel().Group()->IsWindowVisible());
}

// The page with one download running and one waiting, and the delete confirmation.
TEST_F(RecordManagerPanelTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        // Passing skin_ in frees the skin of the round before, or the one from SetUp in the first
        // round. That round's page is already gone by then.
        skin_ = UseSkin(skin, skin_);
        {
            // The lock is held only for the clearing and is released before MakePage, whose page
            // uses the same business.
            std::lock_guard<std::mutex> guard(business_.Lock());
            business_.Downloads.clear();  // the last picture's rows were kept at its end
        }
        MakePage(1221, 640);
        CDlgDownloadInfoView& list = *Panel().DownloadView();
        list.AddRecordDownload(nullptr, Recording(kCamera, 8, 5, 9, 55, 204800));
        list.AddRecordDownload(nullptr, Recording(kOtherCamera, 9, 30, 0, 30, 102400));
        const std::string block(65536, 'p');
        business_.FeedDownloadData(list.Item(0)->Handle, block.data(), 65536);
        business_.FireDownloadStatus(list.Item(0)->Handle, 0);
        // The status is handled some time after it is fired, so the test waits for it; otherwise
        // handling it could write over the texts set next.
        ASSERT_TRUE(uitest::WaitFor([&] { return list.StatusesHandled() > 0; }));
        // Fixed texts stand in for the measured ones, which depend on how fast the test ran, so
        // that the pictures can be compared.
        list.List().SetItemText(0, CDlgDownloadInfoView::kSpeed, "1.25M/s");
        list.List().SetItemText(0, CDlgDownloadInfoView::kRemaining, "2分36秒");
        list.List().SetItemText(0, CDlgDownloadInfoView::kProgress, "31.25%");
        QCoreApplication::processEvents();
        const QString lower = QString(skin).toLower();
        EXPECT_TRUE(kittest::Shot(*page_).save(
            QString("%1/kelda_page_%2.png").arg(kittest::ScreenshotDir(), lower)));
        // The picture is taken while the confirmation is up, and the answer is Cancel, so the
        // waiting download is not deleted.
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            QCoreApplication::processEvents();
            EXPECT_TRUE(kittest::Shot(d).save(
                QString("%1/kelda_delete_%2.png").arg(kittest::ScreenshotDir(), lower)));
            return IDCANCEL;
        });
        ClickRow(list.List(), 1);
        ClickCentre(list.Button(CDlgDownloadInfoView::kDeleteId));
        // The handler refers to this round's `lower`, so it has to be removed before the round
        // ends.
        kvui::test::SetModalHandler(nullptr);
        // Takes down the page and its host window so that the next round can make both anew and
        // free this skin.
        DestroyPage();
    }
}

}  // namespace record_manager_panel_test
