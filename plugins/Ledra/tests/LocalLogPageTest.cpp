// The local log page over the real business library and a log database made by the schema
// script, filled and read back with the sqlite3 program: the filters, the result pages, the
// deletion of checked rows, the purge and the date rules through the pickers.
#include <gtest/gtest.h>

#include <QDateTime>
#include <atomic>
#include <ctime>

#include "Common/Technic/TimeText.h"
#include "Platform/Ui/TestHooks.h"
#include "Testing/Support/Input.h"
#include "plugins/Ledra/LocalLogDlg.h"
#include "plugins/Ledra/LogManagerDlg.h"
#include "plugins/ModuleFrame/tests/PageTestSupport.h"

namespace ledra_local_log_page_test {

using ledra::CLocalLogDlg;

// A moment in March 2026 as a log time value: the fields are counted as they stand, with no time
// zone shift.
long At(int day, int hour, int minute, int second) {
    HLV_DATA_TYPE::HLV_TIME t{};
    t.year = 2026;
    t.month = 3;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return HlvTimeToUtc(t);
}

// Noon, so today has both a past and a future part. Even with one day kept, a purge at this time
// cuts at 4 March 12:00:01, before every row the fixture inserts, so the row counts below hold
// while the purge thread runs.
const long kNow = At(5, 12, 0, 0);

// 120 rows of today, a minute apart from 00:01: every third a system log, the operations
// cycling through the seven bits.
std::string Rows(long dayStart) {
    // Row i is written i minutes after midnight, so row 1 is at 00:01 and row 120 at 02:00. There
    // are 80 user logs and 40 system logs. The operation is 1 shifted by i % 7: row 1 has 2, row 6
    // has 64 and row 7 has 1.
    return "with recursive n(i) as (select 1 union all select i + 1 from n where i < 120) "
           "insert into log_info(nType, nLogType, szUserName, szDesc, szNote, nTime) "
           "select case when i % 3 = 0 then 2 else 1 end, 1 << (i % 7), 'admin', 'row ' || i, "
           "'ok', " + std::to_string(dayStart) + " + i * 60 from n;";
}

class LocalLogPageTest : public ::testing::Test {
protected:
    // The rows must be in the database before ShowPage, because the first showing loads them. The
    // type list is enabled again once the outcome is shown, so waiting for that lets each test
    // start with the 120 rows in place.
    void SetUp() override {
        tz_ = std::make_unique<kvtest::ScopedEnv>("TZ", "Asia/Shanghai");
        tzset();
        skin_.Use("Nocta");
        db_ = std::make_unique<pagetest::RealDatabases>(
            "insert into LoginUser values('admin', '2026-01-01 08:00:00');");
        ASSERT_EQ(0, kvtest::RunSqlite3(db_->LogDb(), Rows(At(5, 0, 0, 0))).exitCode);
        host_.CreatePopup(CRect(0, 0, 1000, 640));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CLocalLogDlg>(db_->Business(), skin_.Module(), [this] { return now_.load(); });
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, 1000, 640);
        page_->ShowPage(true);
        ASSERT_TRUE(uitest::WaitFor([this] { return page_->TypeList().IsWindowEnabled() != FALSE; }));
    }
    // The page goes first because its purge thread uses the business object that db_ owns. The
    // time zone is put back last, and tzset makes the C library read it again.
    void TearDown() override {
        page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
        db_.reset();
        tz_.reset();
        tzset();
    }
    // SetCurSel changes the selection without telling the parent, so the notification a real
    // choice would cause is sent by hand.
    void Pick(CComboBox& box, int index, UINT id) {
        box.SetCurSel(index);
        page_->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
    }
    // Clears every item first, since the page may start with some checked. Item 0 is "全部" and item
    // n stands for the bit 1 << (n - 1), so item 7 is 64.
    void CheckOperations(std::initializer_list<int> items) {
        CCheckComboBox& operations = page_->Operations();
        for (int i = 0; i < operations.GetCount(); ++i) operations.SetCheck(i, 0);
        for (int i : items) operations.SetCheck(i, 1);
    }
    // Clicks "查询" and waits for the worker's answer to be shown.
    void Query() {
        pagetest::Click(page_->Button(CLocalLogDlg::kQuery));
        ASSERT_TRUE(uitest::WaitFor([this] { return page_->TypeList().IsWindowEnabled() != FALSE; }));
    }
    // Asks the database itself, so the page's results are compared with a count that did not pass
    // through the page.
    std::string Count(const std::string& where) {
        return db_->Log("select count(*) from log_info where " + where);
    }

    std::unique_ptr<kvtest::ScopedEnv> tz_;
    pagetest::SkinUser skin_;
    std::unique_ptr<pagetest::RealDatabases> db_;
    uitest::RecordingWnd host_;
    std::unique_ptr<CLocalLogDlg> page_;
    // Set by the test body, read by the purge thread through the page's clock.
    std::atomic<long> now_{kNow};
};

// 120 rows at 50 a page make three pages. The user list is disabled because no log type is chosen
// yet, and the range runs to the end of today, not just to now.
TEST_F(LocalLogPageTest, TheFirstShowingListsTodaysRowsAndStartsThePurge) {
    EXPECT_EQ(page_->Results().size(), 120u);
    EXPECT_EQ(page_->PageText(), "1/3");
    EXPECT_TRUE(page_->PurgeRunning());
    EXPECT_FALSE(page_->UserList().IsWindowEnabled());
    EXPECT_EQ(page_->StartValue(), At(5, 0, 0, 0));
    EXPECT_EQ(page_->EndValue(), At(5, 23, 59, 59));
}

TEST_F(LocalLogPageTest, OperationsFilterOnlyUserLogs) {
    Pick(page_->TypeList(), 2, CLocalLogDlg::kTypeList);  // "系统日志"
    EXPECT_FALSE(page_->UserList().IsWindowEnabled());
    // The checked operation has to be left out of the query for system logs, otherwise it would
    // narrow the 40 rows expected below.
    CheckOperations({1});
    Query();
    EXPECT_EQ(page_->Query().type, 2);
    EXPECT_EQ(page_->Query().operations, 0);
    EXPECT_EQ(std::to_string(page_->Results().size()), Count("nType = 2"));

    Pick(page_->TypeList(), 1, CLocalLogDlg::kTypeList);  // "用户日志"
    EXPECT_TRUE(page_->UserList().IsWindowEnabled());
    CheckOperations({1, 7});
    Query();
    // Items 1 and 7 give 1 + 64. Among the user logs 12 rows have operation 1 and 11 have 64, so
    // 23 rows are expected.
    EXPECT_EQ(page_->Query().operations, 65);
    EXPECT_EQ(std::to_string(page_->Results().size()),
              Count("nType = 1 and nLogType in (1, 64)"));
}

// Pages of 50, 50 and 20 rows, oldest first. The number in column 0 runs on across the pages, so
// the last page shows 101 to 120.
TEST_F(LocalLogPageTest, ResultsShowFiftyOrAHundredAPage) {
    Query();
    ASSERT_EQ(page_->Results().size(), 120u);
    EXPECT_EQ(page_->PageText(), "1/3");
    pagetest::Click(page_->Button(CLocalLogDlg::kLastPage));
    EXPECT_EQ(page_->PageText(), "3/3");
    CCheckBoxListCtrlCl& list = page_->List();
    ASSERT_EQ(list.GetItemCount(), 20);
    EXPECT_EQ(list.GetItemText(0, 0), "101");
    EXPECT_EQ(list.GetItemText(19, 0), "120");
    EXPECT_EQ(list.GetItemText(19, 3), "row 120");
    // Row 120 lies 120 minutes after midnight, and 120 is divisible by 3, which makes it a system
    // log.
    EXPECT_EQ(list.GetItemText(19, 2), "2026-03-05 02:00:00");
    EXPECT_EQ(list.GetItemText(19, 1), "系统日志");
    // On the last page the next button must leave the page where it is.
    pagetest::Click(page_->Button(CLocalLogDlg::kNextPage));
    EXPECT_EQ(page_->PageText(), "3/3");
    // Index 1 is a hundred rows a page. Page 3 no longer exists then, so the page shown becomes
    // the last of two, again with rows 101 to 120.
    Pick(page_->PageSizeList(), 1, CLocalLogDlg::kPageSizeList);
    EXPECT_EQ(page_->PageText(), "2/2");
    EXPECT_EQ(list.GetItemCount(), 20);
    pagetest::Click(page_->Button(CLocalLogDlg::kFirstPage));
    EXPECT_EQ(page_->PageText(), "1/2");
    EXPECT_EQ(list.GetItemCount(), 100);
}

// The fixture has no rows on 4 March. An empty result still counts as one page, so the text is
// "1/1" and not "1/0".
TEST_F(LocalLogPageTest, NothingFoundEmptiesTheList) {
    page_->SetRange(At(4, 0, 0, 0), At(4, 23, 59, 59));
    Query();
    EXPECT_EQ(page_->PageText(), "1/1");
    EXPECT_EQ(page_->TipText(), "未查到日志信息");
    EXPECT_EQ(page_->List().GetItemCount(), 0);
    EXPECT_TRUE(page_->Results().empty());
}

TEST_F(LocalLogPageTest, AnEndBeforeTheStartIsRefused) {
    // SetRange leaves the reversed range as it is, whereas EndChanged would have moved the end to
    // the close of the start's day. The refusal therefore comes from the query button's own check.
    page_->SetRange(At(5, 10, 0, 0), At(5, 9, 0, 0));
    pagetest::Click(page_->Button(CLocalLogDlg::kQuery));
    EXPECT_EQ(page_->TipText(), "结束日期不能小于开始日期");
    EXPECT_TRUE(page_->Button(CLocalLogDlg::kQuery).IsWindowEnabled());
    // No worker may have been started, and the button has to stay usable for another try.
    EXPECT_FALSE(page_->QueryRunning());
}

// Mended: the rows between the two checked ones went with them.
TEST_F(LocalLogPageTest, DeletingRowsThreeAndSevenRemovesThoseTwoOnly) {
    // Answers the confirmation box with OK; it has to exist before the delete button is clicked.
    pagetest::MessageAnswers answers(IDOK);
    Query();
    CCheckBoxListCtrlCl& list = page_->List();
    // The ids are read before the deletion, since Results() changes with it.
    const std::string third = std::to_string(page_->Results()[2].nId);
    const std::string seventh = std::to_string(page_->Results()[6].nId);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(6, LVIS_SELECTED, LVIS_SELECTED);
    // Changing the item state in code does not go through a click, so the message that a check
    // changed is sent by hand; the delete button must be enabled after it.
    page_->SendMessage(CLocalLogDlg::kCheckChanged, 2, 1);
    ASSERT_TRUE(page_->Button(CLocalLogDlg::kDelete).IsWindowEnabled());
    pagetest::Click(page_->Button(CLocalLogDlg::kDelete));
    EXPECT_EQ(answers.texts, std::vector<std::string>{"确定删除日志？"});
    EXPECT_EQ(db_->Log("select count(*) from log_info"), "118");
    EXPECT_EQ(Count("nId in (" + third + ", " + seventh + ")"), "0");
    EXPECT_EQ(page_->Results().size(), 118u);
    // With rows 3 and 7 gone the list begins 1, 2, 4, 5, 6, 8, so index 2 holds row 4 and index 5
    // holds row 8.
    EXPECT_EQ(list.GetItemText(2, 3), "row 4");
    EXPECT_EQ(list.GetItemText(5, 3), "row 8");
}

// The third page holds 20 rows. Deleting them leaves 100, which fill two pages, so the page must
// fall back to the second and show its 50 rows.
TEST_F(LocalLogPageTest, DeletingTheLastPagesRowsMovesToTheLastPageLeft) {
    pagetest::MessageAnswers answers(IDOK);
    Query();
    pagetest::Click(page_->Button(CLocalLogDlg::kLastPage));
    CCheckBoxListCtrlCl& list = page_->List();
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    page_->SendMessage(CLocalLogDlg::kCheckChanged, 0, 1);
    pagetest::Click(page_->Button(CLocalLogDlg::kDelete));
    EXPECT_EQ(db_->Log("select count(*) from log_info"), "100");
    EXPECT_EQ(page_->PageText(), "2/2");
    EXPECT_EQ(list.GetItemCount(), 50);
}

// Cancelling the confirmation must leave both the database and the results in memory untouched.
TEST_F(LocalLogPageTest, ARefusedDeletionKeepsTheRows) {
    Query();
    page_->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    page_->SendMessage(CLocalLogDlg::kCheckChanged, 0, 1);
    pagetest::MessageAnswers answers(IDCANCEL);
    pagetest::Click(page_->Button(CLocalLogDlg::kDelete));
    EXPECT_EQ(db_->Log("select count(*) from log_info"), "120");
    EXPECT_EQ(page_->Results().size(), 120u);
}

TEST_F(LocalLogPageTest, APageChangeClearsTheHeaderBoxSoItsNextClickChecksThatPage) {
    CCheckBoxListCtrlCl& list = page_->List();
    CWnd& header = *list.GetHeaderCtrl();
    POINT cursor{};
    // The header looks at the cursor's position as well as at the click, so the test supplies the
    // position. The provider refers to the local variable cursor and is therefore removed before
    // the test ends.
    kvui::test::SetCursorProvider([&cursor](POINT* p) {
        *p = cursor;
        return true;
    });
    // A click on the header's check box, as a user makes it.
    const auto clickBox = [&] {
        POINT at{10, 5};
        header.ClientToScreen(&at);
        cursor = at;
        kvtest::Click(header, QPoint(10, 5));
    };
    clickBox();
    EXPECT_TRUE(list.AreAllChecked());
    EXPECT_EQ(list.CheckHeader().GetItemImage(0), CCheckBoHeaderCtrlCl::kAllImage);
    pagetest::Click(page_->Button(CLocalLogDlg::kNextPage));
    EXPECT_EQ(page_->PageText(), "2/3");
    // The header box toggles. If it still showed everything checked after the page change, the
    // next click would clear the new page instead of checking it.
    EXPECT_EQ(list.CheckHeader().GetItemImage(0), CCheckBoHeaderCtrlCl::kNotAllImage);
    EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), 0u);
    clickBox();
    EXPECT_TRUE(list.AreAllChecked());
    EXPECT_TRUE(page_->Button(CLocalLogDlg::kDelete).IsWindowEnabled());
    kvui::test::SetCursorProvider(nullptr);
}

TEST_F(LocalLogPageTest, MovingTheStartFourDaysBackKeepsThreeDays) {
    // The clock moves to the 10th so that no date used here is in the future. A valid keep time
    // must be ten days or more, or 1 March would count as too old and the range would jump to
    // today.
    now_ = At(10, 12, 0, 0);
    page_->SetRange(At(5, 0, 0, 0), At(5, 10, 0, 0));
    // The operator picks the 1st in the start picker.
    page_->StartPicker().setDateTime(QDateTime(QDate(2026, 3, 1), QTime(9, 30, 0)));
    // The picked 09:30 is dropped to midnight. The old end is more than three days later, so it is
    // pulled back to the last second of the third day.
    EXPECT_EQ(page_->StartValue(), At(1, 0, 0, 0));
    EXPECT_EQ(page_->EndValue(), At(3, 23, 59, 59));
    EXPECT_EQ(page_->TipText(), "查询日期间隔不能超过三天");
    // An end within the three days is accepted, and as it is not today it is moved to the close of
    // its day.
    page_->EndPicker().setDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 0)));
    EXPECT_EQ(page_->EndValue(), At(2, 23, 59, 59));
}

// Takes one picture of the whole panel per skin. The skin is switched before the panel is built,
// because the tabs read their style and image while they are created.
TEST_F(LocalLogPageTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        skin_.Use(skin);
        ledra::CLogManagerDlg panel(db_->Business(), skin_.Module(), [this] { return now_.load(); });
        ASSERT_TRUE(panel.Create(&host_));
        panel.MoveWindow(0, 0, 1000, 640);
        panel.ShowPanel(true);
        CLocalLogDlg& page = panel.LocalPage();
        ASSERT_TRUE(uitest::WaitFor([&] { return page.TypeList().IsWindowEnabled() != FALSE; }));
        // Checks the second row and reports it, so the picture shows a checked row together with
        // the state the page takes on for it.
        page.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        page.SendMessage(CLocalLogDlg::kCheckChanged, 1, 1);
        pagetest::Shoot(panel, std::string("ledra_locallog_") + QString(skin).toLower().toStdString());
        panel.DestroyWindow();
    }
}

}  // namespace ledra_local_log_page_test
