// The record query on the record manager's page, against the business double: the span it
// asks for, the date rule, the camera limit, the rights, the operator log, and the answers
// arriving on the double's thread until they stand in the result list.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "DeviceTree/Search/LettersManager.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgOperateTip.h"
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"
#include "plugins/Kelda/Panel/DlgRecordDownload.h"
#include "plugins/Kelda/Panel/DlgRecordManager.h"
#include "plugins/Kelda/Query/DlgRecordSelector.h"
#include "plugins/Kelda/Results/DlgRecordInfoView.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace record_query_test {

using namespace kelda_test;
using S = CDlgRecordSelector;

// Drives the record manager's page through its widgets and checks both ends: the calls, logs and
// callback slots in the business double, and the tips and rows on the page. SetUp hangs seventeen
// cameras under one department, waits for the tree and fixes the selector's clock. A test then
// ticks cameras, presses query, and either reads the recorded conditions or fires answers under
// the handles the query was given. Rows reach the list later than the answer, so tests wait for
// them, and the double's maps and logs are read under its lock.
time_t Local(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // Daylight saving is looked up for each date, so May and December dates both keep the hour
    // given.
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// The number has to stay within two digits: the buffer holds 20 characters, so 100 would be cut to
// the same id as 10.
std::string Id(int n) {
    char id[21];
    std::snprintf(id, sizeof id, "340200000013100001%02d", n);
    return id;
}

// Answers a search before RecordFileQuery has returned, as a platform on loopback can.
class EagerBusiness : public FakeBusiness {
public:
    // The base call runs first, so the search is recorded and has a handle; the answer is then
    // fired under that handle before the caller has received it.
    long RecordFileQuery(int slot, HLV_DATA_TYPE::RECORD_FILECOND* condition) override {
        const long handle = FakeBusiness::RecordFileQuery(slot, condition);
        // A handle of 0 means the search did not start, so there is nothing to answer.
        if (eager && handle > 0) {
            std::vector<KvDOMAIN::RecordInfo> rows{Recording(condition->DeviceID, 7, 0, 0, 5, 9)};
            // Error 0 and a total of 1 with one row make this a complete answer in a single page.
            FireRecordInfo(slot, condition->DeviceID, static_cast<int>(handle), 0, 1, rows);
        }
        return handle;
    }
    // Off by default, so the other tests get their answers only when they fire them.
    bool eager = false;
};

class RecordQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = UseSkin("Nocta", 0);
        CLettersManager::GetInstance()->LoadFile(std::string(KV_BIN_DIR) + "/" +
                                                 CLettersManager::kFileName);
        KvDOMAIN::Department department;
        std::snprintf(department.DeviceID, sizeof department.DeviceID, "%s", "d1");
        department.Name = "园区";
        {
            // The guard has its own block, so the mutex is free again before the cameras are
            // added; a std::mutex cannot be taken twice by the same thread.
            std::lock_guard<std::mutex> guard(business_.Lock());
            business_.Departments["d1"] = department;
        }
        for (int n = 1; n <= 17; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "通道%02d", n);
            AddCamera(business_, Id(n).c_str(), name);
            std::lock_guard<std::mutex> guard(business_.Lock());
            // The parent id puts the camera under the department, which is why ticking "d1" later
            // ticks all seventeen.
            std::snprintf(business_.Cameras[Id(n)].ParentGroupID, 21, "%s", "d1");
            business_.Cameras[Id(n)].Status = 1;
        }
        // A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still
        // runs and has to cope with a page that was never made.
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1200, 700)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgRecordManager>();
        // The double is already filled and is handed over before Create and OpenPanel, so the tree
        // loads from the seventeen cameras.
        page_->SetBusiness(&business_, nullptr);
        page_->SetSkinModule(skin_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, 1200, 700);
        page_->OpenPanel();
        ASSERT_TRUE(uitest::WaitFor([&] { return Group().IsTreeLoaded(); }));
        // The items' records are handed to the GUI thread after the load.
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return Group().Tree().GetItemData(Group().ItemOf(Id(17))) != 0; }));
        // The selector asks this function for the time, so "today" is 17 December 2026 whenever
        // the tests run.
        Selector().SetNow([this] { return now_; });
        // Comes last, so that calls made while the page was opening do not count in a test.
        business_.ClearCalls();
    }
    void TearDown() override {
        // The page is null when SetUp stopped early or when a test has already destroyed it. The
        // page goes before its host window, and the skin module is freed after both.
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    CDlgRecordDownload& Panel() { return *page_->DownloadPanel(); }
    S& Selector() { return *Panel().Selector(); }
    CDlgRecordManagerGroup& Group() { return *Panel().Group(); }
    CDlgRecordInfoView& Results() { return *Panel().InfoView(); }
    // Ticks the camera by code, without a click, once its item has its record. The assert only
    // leaves this helper, not the calling test.
    void Check(int n) {
        ASSERT_TRUE(uitest::WaitFor([&] { return Group().Tree().GetItemData(Group().ItemOf(Id(n))) != 0; }));
        Group().Tree().ToggleCheck(Group().ItemOf(Id(n)), TRUE);
    }
    void PressQuery() { ClickCentre(Selector().QueryButton()); }
    // The operator clicks the item's check box in the tree.
    void ClickBox(const std::string& id) {
        const CRect box = Group().Tree().CheckBoxRect(Group().ItemOf(id));
        // An item without a visible box has an empty rectangle, and a click at its centre would
        // hit something else.
        ASSERT_FALSE(box.IsRectEmpty()) << id << " shows its box";
        const CPoint centre = box.CenterPoint();
        kvtest::Click(Group().Tree(), QPoint(static_cast<int>(centre.x), static_cast<int>(centre.y)));
    }
    std::vector<std::string> SearchedCameras() {
        std::vector<std::string> ids;
        for (const HLV_DATA_TYPE::RECORD_FILECOND& c : Conditions()) ids.emplace_back(c.DeviceID);
        return ids;
    }
    std::string InfoTip() { return Selector().InfoTip()->GetText(); }
    std::string OperateTip() { return Selector().OperateTip()->GetText(); }
    // Returns the conditions in the order the searches were started, counted from the last
    // ClearCalls.
    std::vector<HLV_DATA_TYPE::RECORD_FILECOND> Conditions() {
        std::vector<HLV_DATA_TYPE::RECORD_FILECOND> conditions;
        for (const FakeCall& call : business_.CallsOf("RecordFileQuery")) {
            // Each recorded call must carry the selector's own key, because answers come back
            // through the slot of that key.
            EXPECT_EQ(call.Arg<int>(0), Selector().CallbackKey());
            conditions.push_back(call.Arg<HLV_DATA_TYPE::RECORD_FILECOND>(1));
        }
        return conditions;
    }
    // Fires one page of an answer and passes on what the callback returned: 0 when the page was
    // taken, -5 when the handle is not one it waits for.
    long Answer(int camera, int handle, int error, int total,
                std::vector<KvDOMAIN::RecordInfo> rows) {
        return business_.FireRecordInfo(Selector().CallbackKey(), Id(camera).c_str(), handle,
                                        error, total, rows);
    }

    // Declared before page_, which works with its address, so it is destroyed after the page.
    EagerBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgRecordManager> page_;
    time_t now_ = Local(2026, 12, 17, 16, 5, 9);
};

TEST_F(RecordQueryTest, TodayEndsNowAnotherDayAtTheNextMidnightAndEachSearchIsLogged) {
    Selector().StartDate().SetTime(Local(2026, 12, 17, 8, 0, 0));
    Selector().Target().SetCurSel(0);
    // Only camera 1 is ticked here and only camera 2 below, since the first query clears its
    // ticks. That gives one condition per query.
    Check(1);
    PressQuery();
    Selector().StartDate().SetTime(Local(2013, 5, 7, 12, 0, 0));
    Selector().Target().SetCurSel(1);
    Check(2);
    PressQuery();
    const auto conditions = Conditions();
    ASSERT_EQ(conditions.size(), 2u);
    const HLV_DATA_TYPE::RECORD_FILECOND& today = conditions[0];
    EXPECT_STREQ(today.DeviceID, Id(1).c_str());
    // The search asks for type 6, whichever target is chosen.
    EXPECT_EQ(today.RecordType, 6);
    EXPECT_EQ(today.SearchTarget, 0);
    EXPECT_EQ((std::vector<int>{today.StartTime.year, today.StartTime.month, today.StartTime.day,
                                today.StartTime.hour, today.StartTime.minute}),
              (std::vector<int>{2026, 12, 17, 0, 0}));
    // The end is the selector's fixed now, 17 December 16:05:09.
    EXPECT_EQ((std::vector<int>{today.EndTime.day, today.EndTime.hour, today.EndTime.minute,
                                today.EndTime.second}),
              (std::vector<int>{17, 16, 5, 9}));
    const HLV_DATA_TYPE::RECORD_FILECOND& other = conditions[1];
    EXPECT_EQ(other.SearchTarget, 1);
    // 7 May starts at hour 0 and ends on 8 May at hour 0, though the picker stood at noon.
    EXPECT_EQ((std::vector<int>{other.StartTime.day, other.StartTime.hour, other.EndTime.month,
                                other.EndTime.day, other.EndTime.hour, other.EndTime.second}),
              (std::vector<int>{7, 0, 5, 8, 0, 0}));
    std::lock_guard<std::mutex> guard(business_.Lock());
    ASSERT_EQ(business_.LocalLogs.size(), 2u);
    EXPECT_EQ(business_.LocalLogs[1].nType, 1);
    // The log names the camera's id and the same span as the condition, written with slashes.
    EXPECT_EQ(business_.LocalLogs[1].szDesc,
              "远程查询<" + Id(2) + ">摄像机从<2013/05/07 00:00:00>到<2013/05/08 00:00:00>的录像文件信息操作");
    EXPECT_EQ(business_.LocalLogs[1].szNote, "成功");
}

TEST_F(RecordQueryTest, AFutureStartIsPutBackToNowAndTheEndFollowsIt) {
    // The start is today, so the key press below takes it to 17 December 2027, a year past the
    // selector's now.
    Selector().StartDate().SetTime(Local(2026, 12, 17, 8, 0, 0));
    Selector().StartDate().SetFocus();
    // The year section goes up a year, as the operator's arrow key does.
    kvtest::Key(Selector().StartDate(), Qt::Key_Up);
    EXPECT_EQ(InfoTip(), "选择时间已经超出当前系统时间");
    time_t start = 0, end = 0;
    Selector().StartDate().GetTime(start);
    Selector().EndDate().GetTime(end);
    // The pickers show dates: today and tomorrow.
    std::tm s{}, e{};
    localtime_r(&start, &s);
    localtime_r(&end, &e);
    EXPECT_EQ((std::vector<int>{s.tm_year + 1900, s.tm_mon + 1, s.tm_mday}),
              (std::vector<int>{2026, 12, 17}));
    // The end picker moves to the day after the corrected start, not to a day after the refused
    // 2027 date.
    EXPECT_EQ((std::vector<int>{e.tm_mon + 1, e.tm_mday}), (std::vector<int>{12, 18}));
}

TEST_F(RecordQueryTest, NoCameraOrMoreThanSixteenStartNoSearch) {
    PressQuery();
    EXPECT_EQ(InfoTip(), "请选择监控点。");
    Group().Tree().ToggleCheck(Group().ItemOf("d1"), TRUE);  // all 17
    PressQuery();
    EXPECT_EQ(InfoTip(), "最大支持 16 摄像机查询");
    // The limit is checked before the first search, so seventeen ticks start none, not sixteen.
    EXPECT_EQ(business_.CallCount("RecordFileQuery"), 0);
    EXPECT_TRUE(Group().Tree().GetCheck(Group().ItemOf(Id(1)))) << "the checks stay";
    // Sixteen is still allowed, and each ticked camera gets a search of its own.
    Group().Tree().ToggleCheck(Group().ItemOf(Id(17)), FALSE);
    PressQuery();
    EXPECT_EQ(business_.CallCount("RecordFileQuery"), 16);
    EXPECT_FALSE(Group().Tree().GetCheck(Group().ItemOf(Id(1)))) << "a query clears them";
}

// The boxes as the operator meets them: what is clicked in the tree is what the query
// searches, in tree order, and a query leaves every box empty for the next pick.
TEST_F(RecordQueryTest, CamerasTickedByAClickAreSearchedInTreeOrderAndTheQueryEmptiesTheBoxes) {
    ClickBox(Id(3));
    ClickBox(Id(1));
    ClickBox(Id(2));
    ClickBox(Id(2));  // a second click takes the tick away again
    PressQuery();
    // Ticked as 3, 1, 2 and 2 again, the cameras left are 1 and 3, searched in the tree's order
    // and not in the order of the clicks.
    EXPECT_EQ(SearchedCameras(), (std::vector<std::string>{Id(1), Id(3)}));
    EXPECT_FALSE(Group().Tree().GetCheck(Group().ItemOf("d1")));
    EXPECT_FALSE(Group().Tree().GetCheck(Group().ItemOf(Id(1))));
    EXPECT_FALSE(Group().Tree().GetCheck(Group().ItemOf(Id(3))));

    // The department's box ticks all seventeen, over the limit; one taken off by a click
    // leaves sixteen, and the department no longer stands whole for them.
    business_.ClearCalls();
    ClickBox("d1");
    PressQuery();
    EXPECT_EQ(InfoTip(), "最大支持 16 摄像机查询");
    EXPECT_TRUE(SearchedCameras().empty());
    ClickBox(Id(1));
    PressQuery();
    // Cameras 2 to 17 are the sixteen that remain once camera 1 is clicked off.
    std::vector<std::string> expected;
    for (int n = 2; n <= 17; ++n) expected.push_back(Id(n));
    EXPECT_EQ(SearchedCameras(), expected);
}

TEST_F(RecordQueryTest, ACameraWithoutRightsIsSkippedWithoutALogRow) {
    // The result applies only to calls with exactly these arguments, so cameras 1 and 4 keep the
    // double's normal answer.
    business_.SetResultFor("JudgePrivilege", {Id(2), 3L}, -1200);
    business_.SetResultFor("JudgePrivilege", {Id(3), 3L}, -1201);
    for (int n : {1, 2, 3, 4}) Check(n);
    PressQuery();
    const auto conditions = Conditions();
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_STREQ(conditions[0].DeviceID, Id(1).c_str());
    EXPECT_STREQ(conditions[1].DeviceID, Id(4).c_str());
    // Both refusals set a tip and the later one stays: camera 3 with -1201 comes after camera 2
    // with -1200.
    EXPECT_EQ(OperateTip(), "权限不足，无法检索录像！");
    std::lock_guard<std::mutex> guard(business_.Lock());
    // Only cameras 1 and 4 are logged; a refusal for lack of rights writes no row, unlike a search
    // that fails to start.
    EXPECT_EQ(business_.LocalLogs.size(), 2u);
}

TEST_F(RecordQueryTest, AnUnknownPrivilegeShowsItsOwnTip) {
    business_.SetResultFor("JudgePrivilege", {Id(2), 3L}, -1200);
    // Camera 2 stands alone, so no later refusal replaces its tip.
    Check(2);
    PressQuery();
    EXPECT_EQ(OperateTip(), "权限未知，无法检索录像！");
    EXPECT_EQ(business_.CallCount("RecordFileQuery"), 0);
}

TEST_F(RecordQueryTest, ASearchThatCannotStartIsLoggedFailedAndTheNextCameraStillGoes) {
    business_.SetResult("RecordFileQuery", 0);  // no handle: not started
    Check(1);
    Check(2);
    PressQuery();
    EXPECT_EQ(business_.CallCount("RecordFileQuery"), 2);
    // Both cameras fail, and the tip names the last one tried.
    EXPECT_EQ(InfoTip(), "通道02 查询失败");
    std::lock_guard<std::mutex> guard(business_.Lock());
    ASSERT_EQ(business_.LocalLogs.size(), 2u);
    EXPECT_EQ(business_.LocalLogs[0].szNote, "失败");
    EXPECT_EQ(business_.LocalLogs[1].szNote, "失败");
}

TEST_F(RecordQueryTest, AnswersBecomeRowsTipsOrAreDropped) {
    for (int n : {1, 2, 3}) Check(n);
    PressQuery();  // handles 1, 2, 3
    // The total of 2 covers the whole search, so this page with one row leaves it open and the
    // next one completes it.
    EXPECT_EQ(Answer(1, 1, 0, 2, {Recording(Id(1).c_str(), 8, 0, 0, 30, 100)}), 0);
    EXPECT_EQ(Answer(1, 1, 0, 2, {Recording(Id(1).c_str(), 9, 0, 0, 30, 200)}), 0);
    // The callback has already returned, but the rows reach the list only when the GUI thread
    // runs, hence the wait.
    ASSERT_TRUE(uitest::WaitFor([&] { return Results().List().GetItemCount() == 2; }));
    EXPECT_EQ(Results().List().GetItemText(0, 0), "通道01");
    EXPECT_EQ(Results().List().GetItemText(1, 3), "200KB");
    EXPECT_FALSE(Selector().IsPending(1, false));
    EXPECT_EQ(Answer(1, 1, 0, 2, {Recording(Id(1).c_str(), 10, 0, 0, 30, 1)}), -5)
        << "a delivered search takes no more pages";

    // An error ends the search at once, so the good page sent afterwards under the same handle is
    // refused.
    EXPECT_EQ(Answer(2, 2, 1, 0, {}), 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return InfoTip() == "通道02 查询录像失败~"; }));
    EXPECT_EQ(Answer(2, 2, 0, 1, {Recording(Id(2).c_str(), 8, 0, 0, 30, 1)}), -5);
    // No error and a total of 0 means nothing was found, which has its own tip apart from the
    // failure above.
    EXPECT_EQ(Answer(3, 3, 0, 0, {}), 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return InfoTip() == "通道03 未查到录像"; }));
    EXPECT_EQ(Answer(9, 77, 0, 1, {Recording(Id(9).c_str(), 8, 0, 0, 30, 1)}), -5)
        << "a handle no query started";

    // A new query empties the list and forgets the old handles.
    Check(4);
    PressQuery();
    // The list is empty as soon as the query is pressed, before any new answer arrives.
    EXPECT_EQ(Results().List().GetItemCount(), 0);
    EXPECT_EQ(Answer(3, 3, 0, 0, {}), -5);
}

TEST_F(RecordQueryTest, AnAnswerBeforeTheHandleIsKnownIsKept) {
    business_.eager = true;
    Check(5);
    PressQuery();
    // The row arrives only if the selector holds on to an answer whose handle it does not know
    // yet; refusing it as a stranger's would leave the list empty.
    ASSERT_TRUE(uitest::WaitFor([&] { return Results().List().GetItemCount() == 1; }));
    EXPECT_EQ(Results().List().GetItemText(0, 3), "9KB");
}

TEST_F(RecordQueryTest, TheCallbackIsWithdrawnWhenTheSelectorGoes) {
    // Read now, because the selector that knows the key is gone after the page is destroyed.
    const int key = Selector().CallbackKey();
    {
        std::lock_guard<std::mutex> guard(business_.Lock());
        // Shows that a callback was registered; without this the null at the end would prove
        // nothing. The block frees the lock before the page goes and withdraws it.
        ASSERT_NE(business_.RecordInfoSlots[key].Function, nullptr);
    }
    page_->DestroyWindow();
    page_.reset();
    std::lock_guard<std::mutex> guard(business_.Lock());
    EXPECT_EQ(business_.RecordInfoSlots[key].Function, nullptr);
}

}  // namespace record_query_test
