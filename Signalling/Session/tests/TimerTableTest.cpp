// Multi-part answers gathered in the timer table: a complete record search is reported once
// with 0, a stalled one by the timer thread with -1002 and what arrived.
#include <gtest/gtest.h>

#include <vector>

#include "Signalling/Session/tests/FakeSignalling.h"

namespace kvsokeltest {
namespace timer_table_test {

using SOKEL_LIB::NetSessionImpl;

constexpr auto kQuietSpell = std::chrono::milliseconds(300);  // 30 timer ticks when scaled

// The records are default-constructed: the tests depend on how many arrive, not on what they hold.
std::vector<KvDOMAIN::RecordInfo> Records(std::size_t count) {
    return std::vector<KvDOMAIN::RecordInfo>(count);
}

TEST(TimerTableTest, ACompleteRecordSearchIsReportedOnceAfterItsLastPart) {
    FakeSignalling fake;
    NetSessionImpl* session = fake.OnlineSession();
    session->StartCollection(41, SOKEL_LIB::kTimerRecordSearch, "34020000001310000001");
    // The parts add up to the announced total of 250 only with the last one: 100, 200, 250.
    for (std::size_t part : {100u, 100u, 50u}) {
        auto records = Records(part);
        // Checked before each part, so a report after 100 or 200 records would be caught.
        EXPECT_TRUE(fake.Notifier().Of("onSearchRecordFileByTimeR").empty());
        session->OnRecordInfoResult(41, "34020000001310000001", 250, records);
    }
    // Read without waiting: the report has to be out by the time the call that delivered the last
    // part returns.
    auto reports = fake.Notifier().Of("onSearchRecordFileByTimeR");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].a, 41);
    EXPECT_EQ(reports[0].b, 0);
    EXPECT_EQ(reports[0].count, 250u);
    EXPECT_EQ(reports[0].text, "34020000001310000001");
    // Neither a late part nor the timer reports it again.
    auto late = Records(10);
    session->OnRecordInfoResult(41, "34020000001310000001", 250, late);
    EXPECT_FALSE(fake.Notifier().WaitFor("onSearchRecordFileByTimeR", 2, kQuietSpell));
}

TEST(TimerTableTest, AStalledCollectionIsEndedWithWhatArrived) {
    FakeSignalling fake;
    NetSessionImpl* session = fake.OnlineSession();
    session->StartCollection(7, SOKEL_LIB::kTimerRecordSearch, "34020000001310000002");
    auto first = Records(100);
    // Only 100 of 250 arrive, so the search stays open until its time runs out.
    session->OnRecordInfoResult(7, "34020000001310000002", 250, first);
    // A second collection of another kind runs beside the first and gets no part at all; it must
    // end as well, with a count of 0.
    session->StartCollection(8, SOKEL_LIB::kTimerCamera, "");
    ASSERT_TRUE(fake.Notifier().WaitFor("onSearchRecordFileByTimeR"));
    ASSERT_TRUE(fake.Notifier().WaitFor("onQueryCameraR"));
    auto records = fake.Notifier().Of("onSearchRecordFileByTimeR");
    EXPECT_EQ(records[0].a, 7);
    // The incomplete result is reported together with the 100 records that did arrive; they are
    // not thrown away.
    EXPECT_EQ(records[0].b, SOKEL_LIB::kErrIncomplete);
    EXPECT_EQ(records[0].count, 100u);
    EXPECT_EQ(records[0].text, "34020000001310000002");
    auto cameras = fake.Notifier().Of("onQueryCameraR");
    EXPECT_EQ(cameras[0].a, 8);
    EXPECT_EQ(cameras[0].b, SOKEL_LIB::kErrIncomplete);
    EXPECT_EQ(cameras[0].count, 0u);
}

TEST(TimerTableTest, PartsOfAnUnknownSearchAreDropped) {
    FakeSignalling fake;
    NetSessionImpl* session = fake.OnlineSession();
    auto records = Records(5);
    // No collection was started under 99, so even a part that is complete in itself, 5 of 5, leads
    // to no report.
    session->OnRecordInfoResult(99, "34020000001310000001", 5, records);
    EXPECT_FALSE(fake.Notifier().WaitFor("onSearchRecordFileByTimeR", 1, kQuietSpell));
}

}  // namespace timer_table_test
}  // namespace kvsokeltest
