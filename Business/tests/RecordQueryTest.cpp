/*
 * Drives the file and mark search managers without a network: a test registers a callback on a
 * slot, gives Query a lambda that plays the send and returns a chosen handle, then feeds answer
 * pages straight into OnAnswer. The manager looks up which slot a handle was sent for and calls
 * that slot's callback, which counts into the object behind its user pointer. The callback has to
 * be registered before Query, because a slot without one is refused. Time is a plain variable read
 * through a clock lambda, so timeouts are tested without waiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <map>

#include "Business/RecordMarkQueryMgr.h"
#include "Business/RecordQueryMgr.h"

namespace record_query_test {

// Reading batchesByRequest with [] inserts a 0 for an unknown handle, so a test can compare a
// request that got no page with 0.
struct Seen {
    std::map<int, int> batchesByRequest;
    int rows = 0;
};

long OnRows(const char*, int request, int, int, std::vector<KvDOMAIN::RecordInfo>& rows,
            void* user) {
    auto* seen = static_cast<Seen*>(user);
    ++seen->batchesByRequest[request];
    seen->rows += static_cast<int>(rows.size());
    return 0;
}

// Counts nothing, so if it ever took the place of OnRows, the tally the test reads would stay at
// 0.
long OtherOnRows(const char*, int, int, int, std::vector<KvDOMAIN::RecordInfo>&, void*) {
    return 0;
}

class RecordQueryTest : public ::testing::Test {
protected:
    // Searches on slot 0 with a send that returns at once, so the test picks the handle or the
    // error code the manager sees.
    long Send(long handle) {
        return files.Query(0, &condition,
                           [handle](HLV_DATA_TYPE::RECORD_FILECOND*) { return handle; });
    }
    std::vector<KvDOMAIN::RecordInfo> Rows(int count) {
        return std::vector<KvDOMAIN::RecordInfo>(count);
    }

    // The clock lambda reads this on each call, so assigning to it moves the manager's time. It is
    // declared ahead of files so that it is initialised before the manager is built.
    uint32_t now = 1000;
    RecordQueryMgr files{[this] { return now; }};
    HLV_DATA_TYPE::RECORD_FILECOND condition;
    Seen seen;
};

TEST_F(RecordQueryTest, CountsBatchesUpToTheTotalThenForgetsTheRequest) {
    ASSERT_TRUE(files.SetCallback(0, OnRows, &seen));
    ASSERT_EQ(5, Send(5));
    // 100 + 100 + 57 = 257, the total each page reports, so the third page completes the request
    // and a fourth has no owner left.
    for (int count : {100, 100, 57}) {
        auto rows = Rows(count);
        files.OnAnswer("cam", 5, 0, 257, rows);
    }
    EXPECT_EQ(3, seen.batchesByRequest[5]);
    EXPECT_EQ(0u, files.PendingRequests());
    auto late = Rows(1);
    files.OnAnswer("cam", 5, 0, 257, late);
    EXPECT_EQ(3, seen.batchesByRequest[5]);
}

TEST_F(RecordQueryTest, AnEmptyAnswerEndsTheRequestAfterOneCall) {
    files.SetCallback(0, OnRows, &seen);
    Send(9);
    auto none = Rows(0);
    // A total of 0 still reaches the callback once; without that call the receiver could not tell
    // an empty result from a slow one.
    files.OnAnswer("cam", 9, 0, 0, none);
    EXPECT_EQ(1, seen.batchesByRequest[9]);
    EXPECT_EQ(0u, files.PendingRequests());
}

TEST_F(RecordQueryTest, RoutesEachBatchOnlyToItsOwnSlot) {
    Seen second;
    files.SetCallback(0, OnRows, &seen);
    files.SetCallback(1, OnRows, &second);
    Send(3);
    files.Query(1, &condition, [](HLV_DATA_TYPE::RECORD_FILECOND*) { return 4L; });
    // Two rows of ten leave both requests open, so handle 4 can take a second page. The answers
    // come in another order than the sends, so only the handle can decide the slot.
    auto rows = Rows(2);
    files.OnAnswer("cam", 4, 0, 10, rows);
    files.OnAnswer("cam", 3, 0, 10, rows);
    files.OnAnswer("cam", 4, 0, 10, rows);
    EXPECT_EQ(1, seen.batchesByRequest[3]);
    EXPECT_EQ(0, seen.batchesByRequest[4]);
    EXPECT_EQ(2, second.batchesByRequest[4]);
    EXPECT_EQ(0, second.batchesByRequest[3]);
}

TEST_F(RecordQueryTest, RefusesNullConditionsAndUnregisteredSlotsWithoutSending) {
    int sent = 0;
    auto send = [&](HLV_DATA_TYPE::RECORD_FILECOND*) { return ++sent, 1L; };
    // Slot 7 has no callback yet, which gives -1; once it has one, the null condition gives -5.
    // Both checks come before the send, so sent stays 0.
    EXPECT_EQ(-1, files.Query(7, &condition, send));
    files.SetCallback(7, OnRows, &seen);
    EXPECT_EQ(-5, files.Query(7, nullptr, send));
    EXPECT_EQ(0, sent);
}

TEST_F(RecordQueryTest, KeepsTheFirstCallbackOfASlotAndANullOneRemovesIt) {
    Seen other;
    EXPECT_TRUE(files.SetCallback(3, OnRows, &seen));
    // The second registration also returns true, yet the page below still goes to OnRows and seen:
    // the slot has to be cleared with a null callback first.
    EXPECT_TRUE(files.SetCallback(3, OtherOnRows, &other));
    files.Query(3, &condition, [](HLV_DATA_TYPE::RECORD_FILECOND*) { return 2L; });
    auto rows = Rows(1);
    files.OnAnswer("cam", 2, 0, 5, rows);
    EXPECT_EQ(1, seen.batchesByRequest[2]);
    EXPECT_FALSE(files.SetCallback(3, nullptr, nullptr));
}

// Only a result above 0 is a handle to remember; 0 and error codes go back to the caller
// unchanged.
TEST_F(RecordQueryTest, ZeroAndNegativeResultsRecordNothing) {
    files.SetCallback(0, OnRows, &seen);
    EXPECT_EQ(0, Send(0));
    EXPECT_EQ(-1352, Send(-1352));
    EXPECT_EQ(0u, files.PendingRequests());
}

// The tick count wraps every 49.7 days; a request sent just before the wrap still times out
// after three minutes and not before.
TEST_F(RecordQueryTest, DropsRequestsAfterThreeMinutesAcrossTheTickWrap) {
    files.SetCallback(0, OnRows, &seen);
    // This is 4294966295; adding three minutes, 180000 ms, wraps to 178999. The unsigned
    // difference of the two is still 180000, whereas comparing against a stored end time would go
    // wrong here.
    now = UINT32_MAX - 1000;
    Send(11);
    now += RecordQueryMgr::kRequestTimeoutMs;  // wraps; exactly at the limit: kept
    // A failed send adds no request of its own, so the count after it speaks only of request 11.
    Send(-1);
    EXPECT_EQ(1u, files.PendingRequests());
    now += 1;
    Send(-1);
    EXPECT_EQ(0u, files.PendingRequests());
    auto rows = Rows(1);
    files.OnAnswer("cam", 11, 0, 5, rows);
    EXPECT_EQ(0, seen.batchesByRequest[11]);
}

// The net interface waits for the platform's answer to a search on the thread that also
// brings the pages of the searches before it.
TEST_F(RecordQueryTest, APageOfAnEarlierSearchIsHandedOnWhileTheNextSearchIsBeingSent) {
    files.SetCallback(0, OnRows, &seen);
    Send(5);
    std::future<void> answerThread;
    // This send returns only when another thread has delivered a page. A lock held by Query during
    // the send and needed by OnAnswer would block that thread for the full 20 seconds, and Query
    // would return -1 instead of 6.
    const long second = files.Query(0, &condition, [&](HLV_DATA_TYPE::RECORD_FILECOND*) {
        answerThread = std::async(std::launch::async, [this] {
            auto rows = Rows(3);
            files.OnAnswer("cam", 5, 0, 3, rows);
        });
        // The lower layer's own limit on the answer to the send.
        return answerThread.wait_for(std::chrono::seconds(20)) == std::future_status::ready ? 6L
                                                                                            : -1L;
    });
    // The thread uses the fixture's members, so it has to end before seen is read.
    answerThread.wait();
    EXPECT_EQ(6, second);
    EXPECT_EQ(1, seen.batchesByRequest[5]);
    EXPECT_EQ(3, seen.rows);
}

TEST_F(RecordQueryTest, APageThatComesBeforeItsSendReturnedIsHandedOnOnceTheHandleIsKnown) {
    files.SetCallback(0, OnRows, &seen);
    // Both pages come inside the send, before the manager can know the handle. It holds them back
    // until the send returns 8, then hands on the page for 8 and drops the one for 40.
    const long handle = files.Query(0, &condition, [this](HLV_DATA_TYPE::RECORD_FILECOND*) {
        auto rows = Rows(2);
        files.OnAnswer("cam", 8, 0, 2, rows);
        auto stray = Rows(1);
        files.OnAnswer("cam", 40, 0, 1, stray);  // of no search of ours
        EXPECT_EQ(0, seen.rows) << "no handle yet";
        return 8L;
    });
    EXPECT_EQ(8, handle);
    EXPECT_EQ(1, seen.batchesByRequest[8]);
    EXPECT_EQ(0, seen.batchesByRequest[40]);
    EXPECT_EQ(0u, files.PendingRequests());
    // Kept only while its send was under way: a later search with that handle gets nothing.
    Send(40);
    EXPECT_EQ(0, seen.batchesByRequest[40]);
}

TEST(RecordMarkQueryTest, RoutesMarksLikeFiles) {
    uint32_t now = 0;
    RecordMarkQueryMgr marks{[&] { return now; }};
    int calls = 0;
    // The lambda captures nothing, so it converts to a plain function pointer; the counter travels
    // through the user pointer.
    auto callback = [](const char*, int, int, int, std::vector<KvDOMAIN::RecordMark>&,
                       void* user) -> long { return ++*static_cast<int*>(user), 0; };
    marks.SetCallback(2, callback, &calls);
    HLV_DATA_TYPE::RECORD_MARKCOND condition;
    ASSERT_EQ(6, marks.Query(2, &condition, [](HLV_DATA_TYPE::RECORD_MARKCOND*) { return 6L; }));
    std::vector<KvDOMAIN::RecordMark> rows(2);
    marks.OnAnswer("cam", 6, 0, 2, rows);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0u, marks.PendingRequests());
}

}  // namespace record_query_test
