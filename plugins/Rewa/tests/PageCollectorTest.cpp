// The collector against a clock that moves only when told: a search is handed over once, when
// its rows reach the announced total or more than 5000 ms after its latest page.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "plugins/Rewa/Query/PageCollector.h"

namespace rewa_page_collector_test {

// The collector's waits never time out: the test moves the time and wakes it.
class ManualClock : public CollectorClock {
public:
    // The collector reads the time on its own thread while the test sets it, so each access to the
    // counters goes through lock_.
    uint32_t NowMs() override {
        std::lock_guard<std::mutex> guard(lock_);
        return now_;
    }
    // The timeout is ignored. The time and the count are noted before the collector sleeps, and
    // its own lock is let go only inside wake.wait, as with a real timed wait.
    void WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                 uint32_t) override {
        {
            // This guard ends before the sleep. Held across it, it would block Set and Waits on
            // the test's thread, and nothing could wake the collector again.
            std::lock_guard<std::mutex> guard(lock_);
            waitedAt_ = now_;
            ++waits_;
            changed_.notify_all();
        }
        wake.wait(lock);
    }
    void Set(uint32_t now) {
        std::lock_guard<std::mutex> guard(lock_);
        now_ = now;
    }
    // The collector looked at its searches at the current time and found none complete.
    void WaitUntilIdleAtNow(int after) {
        // Both conditions are needed. A higher count alone could come from a wait entered just
        // before the time moved, and an equal time alone could come from a wait before the
        // caller's count.
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [&] { return waits_ > after && waitedAt_ == now_; });
    }
    int Waits() {
        std::lock_guard<std::mutex> guard(lock_);
        return waits_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    // The tests count from this start, so a page added before the first Set carries the time 1000.
    uint32_t now_ = 1000, waitedAt_ = 0;
    int waits_ = 0;
};

struct Delivery {
    int id;
    std::vector<int> rows;
};

class PageCollectorTest : public ::testing::Test {
protected:
    PageCollectorTest()
        : collector_([this](int id, std::vector<int>& rows) {
              // Runs on the collector's thread. The rows are copied under lock_, so the test can
              // read them after the callback has returned.
              std::lock_guard<std::mutex> guard(lock_);
              deliveries_.push_back({id, rows});
              delivered_.notify_all();
          }, clock_) {}
    void WaitForDeliveries(size_t n) {
        std::unique_lock<std::mutex> guard(lock_);
        // There is no timeout here: a delivery that never comes hangs the test instead of failing
        // it.
        delivered_.wait(guard, [&] { return deliveries_.size() >= n; });
    }
    std::vector<Delivery> Deliveries() {
        std::lock_guard<std::mutex> guard(lock_);
        return deliveries_;
    }
    static std::vector<int> Page(int first, int count) {
        std::vector<int> rows;
        for (int i = 0; i < count; ++i) rows.push_back(first + i);
        return rows;
    }
    // Moves the clock and lets the collector look again; returns once it has.
    void AdvanceTo(uint32_t now) {
        // The count is taken before the time moves. Taken after Wake, it could already include the
        // wait that is meant to end this call, which would then never return.
        const int waits = clock_.Waits();
        clock_.Set(now);
        collector_.Wake();
        clock_.WaitUntilIdleAtNow(waits);
    }

    ManualClock clock_;
    std::mutex lock_;
    std::condition_variable delivered_;
    std::vector<Delivery> deliveries_;
    // Declared last, so it is built after the clock, the lock and the list that its callback uses,
    // and destroyed before them.
    PageCollector<int> collector_;
};

TEST_F(PageCollectorTest, ASearchIsDeliveredOnceRightAfterItsLastPage) {
    collector_.AddPage(7, 250, Page(0, 100));
    collector_.AddPage(7, 250, Page(100, 100));
    collector_.AddPage(7, 250, Page(200, 50));
    WaitForDeliveries(1);
    const auto got = Deliveries();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 7);
    EXPECT_EQ(got[0].rows, Page(0, 250));
    EXPECT_EQ(collector_.PendingSearches(), 0u);
}

TEST_F(PageCollectorTest, AShortSearchGoesMoreThanTheLimitAfterItsLatestPage) {
    collector_.AddPage(3, 250, Page(0, 100));
    collector_.AddPage(3, 250, Page(100, 100));
    // Both pages came at 1000, so at 6000 exactly 5000 ms have passed, which is not yet more than
    // the limit. One millisecond later the 200 of 250 rows go out.
    AdvanceTo(1000 + PageCollector<int>::kTimeLimitMs);
    EXPECT_TRUE(Deliveries().empty());
    clock_.Set(1000 + PageCollector<int>::kTimeLimitMs + 1);
    collector_.Wake();
    WaitForDeliveries(1);
    ASSERT_EQ(Deliveries().size(), 1u);
    EXPECT_EQ(Deliveries()[0].rows.size(), 200u);
}

TEST_F(PageCollectorTest, APageWithinTheLimitPostponesTheDelivery) {
    collector_.AddPage(3, 250, Page(0, 100));
    collector_.AddPage(3, 250, Page(100, 100));
    clock_.Set(5000);
    collector_.AddPage(3, 250, Page(200, 20));
    // At 6001 the first two pages are 5001 ms old, but the latest one, from 5000, only 1001 ms. At
    // 10000 it is exactly 5000 ms old, and 10001 is the first time that delivers.
    AdvanceTo(1000 + 5001);
    AdvanceTo(5000 + 5000);
    EXPECT_TRUE(Deliveries().empty());
    clock_.Set(5000 + 5001);
    collector_.Wake();
    WaitForDeliveries(1);
    EXPECT_EQ(Deliveries()[0].rows.size(), 220u);
}

TEST_F(PageCollectorTest, TheSearchThatCompletesFirstGoesFirstWhateverItsId) {
    collector_.AddPage(9, 10, Page(0, 5));
    collector_.AddPage(2, 10, Page(0, 5));
    collector_.AddPage(9, 10, Page(5, 5));
    // Search 9 has to be out before search 2 gets its last rows; otherwise both could be complete
    // at the same look and the order would prove nothing.
    WaitForDeliveries(1);
    collector_.AddPage(2, 10, Page(5, 5));
    WaitForDeliveries(2);
    const auto got = Deliveries();
    EXPECT_EQ(got[0].id, 9);
    EXPECT_EQ(got[1].id, 2);
}

TEST_F(PageCollectorTest, AStopWithASearchPendingDeliversNothingAndALaterPageStartsAgain) {
    collector_.AddPage(4, 250, Page(0, 100));
    collector_.Stop();
    EXPECT_EQ(collector_.PendingSearches(), 0u);
    EXPECT_TRUE(Deliveries().empty());
    // One row of an announced total of one completes the search at once, so no clock move is
    // needed to see that the collector runs again.
    collector_.AddPage(5, 1, Page(0, 1));
    WaitForDeliveries(1);
    EXPECT_EQ(Deliveries()[0].id, 5);
}

TEST_F(PageCollectorTest, AnEmptyPageStoresNothing) {
    collector_.AddPage(4, 10, {});
    EXPECT_EQ(collector_.PendingSearches(), 0u);
}

}  // namespace rewa_page_collector_test
