// The record manager's page against the test platform through the real business manager: a
// camera checked in the device panel is searched on the storage servers for a day of its
// record fixture, a found record is downloaded, a camera whose download right the privilege
// fixture refuses gets the tip, one without a privilege entry is not searched, and a device-off
// notice from the platform turns a camera offline in the tree.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "DeviceTree/Search/LettersManager.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgOperateTip.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/Download/DownloadItem.h"
#include "plugins/Kelda/Download/DownloadNaming.h"
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"
#include "plugins/Kelda/Panel/DlgRecordDownload.h"
#include "plugins/Kelda/Panel/DlgRecordManager.h"
#include "plugins/Kelda/Query/DlgRecordSelector.h"
#include "plugins/Kelda/Results/DlgRecordInfoView.h"
#include "plugins/Kelda/tests/endtoend/KeldaPlatformTest.h"

namespace record_search_end_to_end_test {

using namespace kelda_test;

// The tests work the record manager page as an operator would, with the real business manager and
// the test platform behind it. SetUp lets the base class log in, then builds the page and waits
// until the tree can be ticked. Search ticks cameras, sets day and place and presses the query
// button, and DownloadRow sends a found row to the download list. Answers from the platform arrive
// later, so tests wait for them, while tips and new list rows are checked right after the click.
// The page uses the base's business manager and host window and must be destroyed before them.
constexpr const char* kDome = "34020000001320000001";
constexpr const char* kLobby = "34020000001310000003";  // no privilege entry
// The group whose online count must fall by one when kCamera goes offline.
constexpr const char* kGuardRoom = "34020000002160000002";

// Noon lies twelve hours from either midnight, so a daylight saving shift cannot move the result
// to another date. 2013, 5, 7 becomes tm_year 113, tm_mon 4 and tm_mday 7, and tm_isdst -1 lets
// mktime work out whether summer time applies.
time_t LocalNoon(int y, int mo, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return mktime(&tm);
}

class RecordSearchEndToEndTest : public KeldaPlatformTest {
protected:
    void SetUp() override {
        KeldaPlatformTest::SetUp();
        // A failed ASSERT in the base only leaves the base's function. Without this check the page
        // would be built over a business manager that may not be logged in.
        if (HasFatalFailure()) return;
        CLettersManager::GetInstance()->LoadFile(std::string(KV_BIN_DIR) + "/" +
                                                 CLettersManager::kFileName);
        // The setting is stored before the page exists, so whatever the page reads of it already
        // points into the temporary folder.
        SetDownloadFolder();
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1280, 760)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgRecordManager>();
        page_->SetBusiness(business_, nullptr);
        page_->SetSkinModule(skin_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, 1280, 760);
        page_->OpenPanel();
        ASSERT_TRUE(uitest::WaitFor([&] { return Group().IsTreeLoaded(); }, kDeadlineMs));
        // The tree reports itself loaded before its camera items have their data, and the tests
        // tick or look up kCamera at once, so SetUp waits for that too.
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return Group().Tree().GetItemData(Group().ItemOf(kCamera)) != 0; }));
    }
    // The base's TearDown calls this first, while the host window and the business manager still
    // exist. page_ is null when SetUp stopped early.
    void TearDownViews() override {
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
    }
    // Inside this class the name hides the helper of the same name in kelda_test that takes a
    // fake. Entry 6 holds the folder, and a path longer than PrimaryValue would be cut.
    void SetDownloadFolder() {
        KvDOMAIN::Cavel setting;
        std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%s",
                      (folder_.Path() + "/downloads").c_str());
        business_->SetCavel(6, setting);
    }
    // These accessors dereference without a check, so they may be used only between OpenPanel in
    // SetUp and TearDownViews.
    CDlgRecordDownload& Panel() { return *page_->DownloadPanel(); }
    CDlgRecordSelector& Selector() { return *Panel().Selector(); }
    CDlgRecordManagerGroup& Group() { return *Panel().Group(); }
    CDlgRecordInfoView& Results() { return *Panel().InfoView(); }
    CDlgDownloadInfoView& Downloads() { return *Panel().DownloadView(); }
    // The operator ticks the cameras, picks the day and the place, and presses the button.
    void Search(std::initializer_list<const char*> cameras, int y, int mo, int d, int target) {
        // The tree gives its camera items their nodes after the load: each ticked one must
        // have its own.
        for (const char* camera : cameras) {
            ASSERT_TRUE(uitest::WaitFor(
                [&] { return Group().Tree().GetItemData(Group().ItemOf(camera)) != 0; }))
                << camera;
            Group().Tree().ToggleCheck(Group().ItemOf(camera), TRUE);
        }
        // Day and place must be set before the click, because the click starts the query with what
        // the selector holds then.
        Selector().StartDate().SetTime(LocalNoon(y, mo, d));
        // Entry 0 searches the storage servers and entry 1 the front-end devices, as the place
        // column of the found records shows in the tests below.
        Selector().Target().SetCurSel(target);
        ClickCentre(Selector().QueryButton());
    }
    // The button acts on the selected row, so the row is clicked first. A refused download adds
    // nothing to the list and shows a tip instead.
    void DownloadRow(int row) {
        ClickRow(Results().List(), row);
        ClickCentre(Results().Button(CDlgRecordInfoView::kDownloadId));
    }

    std::unique_ptr<CDlgRecordManager> page_;
};

TEST_F(RecordSearchEndToEndTest, ADaySearchedOnTheStorageServersListsItsRecordsAndOneDownloads) {
    Search({kCamera}, 2013, 5, 7, 0);
    // The fixture has two records for this camera on this day, and the rows checked below are in
    // order of time.
    ASSERT_TRUE(uitest::WaitFor([&] { return Results().List().GetItemCount() == 2; }, kDeadlineMs));
    CListCtrl& list = Results().List();
    EXPECT_EQ(list.GetItemText(0, 0), "东门入口");
    EXPECT_EQ(list.GetItemText(0, 1), "2013-05-07 08:00:00");
    EXPECT_EQ(list.GetItemText(1, 2), "2013-05-07 10:00:00");
    EXPECT_EQ(list.GetItemText(1, 3), "98304KB");
    EXPECT_EQ(list.GetItemText(1, 4), "报警录像");
    EXPECT_EQ(list.GetItemText(0, 5), "存储服务器");
    EXPECT_FALSE(Group().Tree().GetCheck(Group().ItemOf(kCamera))) << "the query cleared it";

    DownloadRow(0);
    ASSERT_EQ(Downloads().List().GetItemCount(), 1);
    // The row is there straight after the click, but the data comes at the platform's real-time
    // pace, so only the finish is waited for.
    ASSERT_TRUE(uitest::WaitFor([&] { return Downloads().Item(0)->State == kelda::kFinished; },
                                kDeadlineMs));
    int64_t length = 0;
    EXPECT_TRUE(kelda::FileLength(Downloads().Item(0)->Path, &length));
    EXPECT_GT(length, 0);
}

// Search and download are separate rights: the dome's record is listed, yet the download is
// refused at the click, before a row is added.
TEST_F(RecordSearchEndToEndTest, TheDomesFrontEndRecordIsFoundButNotItsToDownload) {
    Search({kDome}, 2013, 5, 9, 1);
    ASSERT_TRUE(uitest::WaitFor([&] { return Results().List().GetItemCount() == 1; }, kDeadlineMs));
    EXPECT_EQ(Results().List().GetItemText(0, 5), "前端设备");
    DownloadRow(0);
    EXPECT_EQ(Downloads().List().GetItemCount(), 0);
    EXPECT_EQ(Downloads().OperateTip()->GetText(), "权限不足，无法下载！");
}

// One camera without an entry must not stop the others. The tip appears at the click, and the two
// rows that follow are the same number kCamera alone gives in the first test.
TEST_F(RecordSearchEndToEndTest, ACameraWithoutPrivilegeEntryIsNotSearched) {
    Search({kLobby, kCamera}, 2013, 5, 7, 0);
    EXPECT_EQ(Selector().OperateTip()->GetText(), "权限未知，无法检索录像！");
    ASSERT_TRUE(uitest::WaitFor([&] { return Results().List().GetItemCount() == 2; }, kDeadlineMs));
}

TEST_F(RecordSearchEndToEndTest, ADeviceOffNoticeTurnsTheCameraOfflineAndLowersTheCounts) {
    CKvGroupNode* guardRoom = Group().FindGroup(kGuardRoom);
    ASSERT_NE(guardRoom, nullptr);
    // The camera must be online before the count is taken, or the later fall by one would be
    // measured from the wrong start.
    ASSERT_TRUE(uitest::WaitFor([&] { return Group().FindCamera(kCamera)->GetState() == 1; }));
    const int online = guardRoom->GetOnlineCount();
    // A copy of the label's text, kept to see that the tree shows a new count and not only that
    // the node holds one.
    const std::string before = Group().LabelOf(kGuardRoom);
    // 200 is the client's SIP answer to the notice. It says that the notice was accepted, not that
    // the tree has changed, hence the wait after it.
    EXPECT_EQ(platform_->SendDeviceOnOff(kCamera, false), 200);
    ASSERT_TRUE(uitest::WaitFor([&] { return Group().FindCamera(kCamera)->GetState() == 0; },
                                kDeadlineMs));
    // The node pointer taken before the notice is read again here, so this relies on the tree
    // updating its nodes in place.
    EXPECT_EQ(guardRoom->GetOnlineCount(), online - 1);
    ASSERT_TRUE(uitest::WaitFor([&] { return Group().LabelOf(kGuardRoom) != before; }));
    int image = 0, selected = 0;
    Group().Tree().GetItemImage(Group().ItemOf(kCamera), image, selected);
    EXPECT_EQ(image, 16);
}

}  // namespace record_search_end_to_end_test
