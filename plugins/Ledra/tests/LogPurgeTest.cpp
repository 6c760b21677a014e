// The purge over the real log database: which rows a pass removes, that a changed keep time
// holds from the next pass, and that stopping the thread ends its pause.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/Ledra/LogPurgeThread.h"
#include "Testing/Support/Polling.h"
#include "plugins/ModuleFrame/tests/PageTestSupport.h"

namespace ledra_log_purge_test {

using namespace ledra;

const long kNow = 1772712000;  // 2026-03-05 12:00:00 as a log time value

class LogPurgeTest : public ::testing::Test {
protected:
    // Tried again while the layer's writer holds the file.
    void Insert(long time) {
        const std::string sql =
            "insert into log_info(nType, szDesc, nTime) values(1, 'r', " + std::to_string(time) + ")";
        ASSERT_TRUE(kvtest::Eventually([&] { return kvtest::RunSqlite3(db_.LogDb(), sql).exitCode == 0; }));
    }
    void KeepDays(const char* days) {
        KvDOMAIN::Cavel value{};
        std::strcpy(value.PrimaryValue, days);
        db_.Business()->SetCavel(35, value);
    }
    std::string Left() { return db_.Log("select group_concat(nTime, ',') from (select nTime from log_info order by nTime)"); }

    pagetest::RealDatabases db_;
};

TEST_F(LogPurgeTest, APassRemovesWhatIsOlderThanTheKeptDaysButNothingBefore2014) {
    KeepDays("1");
    for (long t : {kOldestPurged - 1, kOldestPurged, kNow - 86400, kNow - 86399, kNow - 86398, kNow})
        Insert(t);
    EXPECT_EQ(0, PurgeOldRows(*db_.Business(), kNow));
    // The layer's writer thread deletes; the file shows when it is done.
    const std::string left = std::to_string(kOldestPurged - 1) + "," +
                             std::to_string(kNow - 86398) + "," + std::to_string(kNow);
    EXPECT_TRUE(kvtest::Eventually([&] { return Left() == left; })) << Left();
}

TEST_F(LogPurgeTest, AChangedKeepTimeHoldsFromTheNextPass) {
    for (long t : {kNow - 3 * 86400, kNow - 2 * 86400 + 10, kNow - 86400 + 10}) Insert(t);
    KeepDays("30");
    PurgeOldRows(*db_.Business(), kNow);
    // A row whose deletion is queued after the first pass shows that pass is done.
    Insert(kOldestPurged + 1);
    PurgeOldRows(*db_.Business(), kNow);
    ASSERT_TRUE(kvtest::Eventually([&] { return db_.Log("select count(*) from log_info") == "3"; }));
    KeepDays("2");
    PurgeOldRows(*db_.Business(), kNow);
    EXPECT_TRUE(kvtest::Eventually([&] { return db_.Log("select count(*) from log_info") == "2"; }))
        << Left();
}

TEST_F(LogPurgeTest, AKeepTimeThatIsNoWholeNumberOfDaysPurgesNothing) {
    for (long t : {kNow - 40 * 86400, kNow - 86400, kNow}) Insert(t);
    for (const char* days : {"0", "abc", "", "-3", "30abc", " ", "0.5"}) {
        KeepDays(days);
        EXPECT_EQ(ParseKeepDays(days), kNoKeepTime) << days;
        EXPECT_EQ(PurgeOldRows(*db_.Business(), kNow), 0) << days;
    }
    // A valid pass queued after them shows they are done: it takes only the old row.
    KeepDays("30");
    PurgeOldRows(*db_.Business(), kNow);
    EXPECT_TRUE(kvtest::Eventually([&] { return db_.Log("select count(*) from log_info") == "2"; }))
        << Left();
}

TEST(LogKeepDays, AreWholeDaysFromOneOnHeldAtAHundredYears) {
    struct Case {
        const char* text;
        int days;
    };
    for (const Case& c : {Case{"1", 1}, Case{"30", 30}, Case{" 90 ", 90}, Case{"36500", 36500},
                          Case{"36501", kMaxKeepDays}, Case{"99999999999999999999", kMaxKeepDays},
                          Case{"0", kNoKeepTime}, Case{"+5", kNoKeepTime}})
        EXPECT_EQ(ParseKeepDays(c.text), c.days) << c.text;
}

TEST_F(LogPurgeTest, TheThreadLoadsTheFirstRowsAndStopsInItsPause) {
    uitest::RecordingWnd target;
    target.CreatePopup(CRect(0, 0, 10, 10));
    Insert(kNow - 60);
    LogPurgeThread purge(db_.Business(), [] { return kNow; });
    purge.FirstRows().SetTarget(target.GetSafeHwnd(), WM_USER + 1);
    purge.Start(kNow - 3600, kNow);
    QueryOutcome outcome;
    ASSERT_TRUE(uitest::WaitFor([&] { return purge.FirstRows().Take(outcome); }));
    EXPECT_EQ(outcome.result, 0);
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0].nTime, kNow - 60);
    // Stop wakes the thread out of its ten-second pause and joins it.
    purge.Stop();
    EXPECT_FALSE(purge.IsRunning());
    target.DestroyWindow();
}

}  // namespace ledra_log_purge_test
