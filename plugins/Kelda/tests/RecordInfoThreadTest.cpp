// The collector on its own thread with a clock the test moves: complete answers at once and
// in page order, incomplete ones 5000 ms after their latest page, the lower handle first,
// and a new run after it ended.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "Platform/Ui/tests/UiTestSupport.h"
#include "plugins/Kelda/Query/RecordInfoThread.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace record_info_thread_test {

using kelda_test::Recording;

class RecordInfoThreadTest : public ::testing::Test {
protected:
    RecordInfoThreadTest()
        : collector_([this](int handle) { return Taken(handle); },
                     [this](std::vector<KvDOMAIN::RecordInfo> records) { Delivered(records); },
                     [this] { return clock_.load(); }) {}

    bool Taken(int handle) {
        std::lock_guard<std::mutex> guard(lock_);
        taken_.push_back(handle);
        return true;
    }
    void Delivered(const std::vector<KvDOMAIN::RecordInfo>& records) {
        std::unique_lock<std::mutex> guard(lock_);
        inGate_ = true;
        gate_.wait(guard, [this] { return !gateClosed_; });
        batches_.push_back(records);
    }
    size_t BatchCount() {
        std::lock_guard<std::mutex> guard(lock_);
        return batches_.size();
    }
    std::vector<KvDOMAIN::RecordInfo> Page(int count, int firstHour) {
        std::vector<KvDOMAIN::RecordInfo> page;
        for (int i = 0; i < count; ++i)
            page.push_back(Recording(kelda_test::kCamera, (firstHour + i) % 24, i % 60, 0, 1, i));
        return page;
    }
    // Moves the clock and waits until the body has looked at it.
    void AdvanceTo(uint32_t now) {
        clock_ = now;
        const uint64_t scans = collector_.Scans();
        collector_.Wake();
        EXPECT_TRUE(uitest::WaitFor([&] {
            return collector_.Scans() > scans || !collector_.IsCollecting();
        }));
    }

    std::atomic<uint32_t> clock_{1000};
    std::mutex lock_;
    std::vector<int> taken_;                                  // guarded by lock_
    std::vector<std::vector<KvDOMAIN::RecordInfo>> batches_;  // guarded by lock_
    std::condition_variable gate_;
    bool gateClosed_ = false;  // guarded by lock_
    bool inGate_ = false;      // guarded by lock_
    RecordInfoThread collector_;
};

TEST_F(RecordInfoThreadTest, AnAnswerThatReachesItsTotalIsDeliveredAtOnceInPageOrder) {
    collector_.AddPage(3, 5, Page(2, 0));
    collector_.AddPage(3, 5, Page(3, 10));
    ASSERT_TRUE(uitest::WaitFor([&] { return BatchCount() == 1; }));
    ASSERT_EQ(batches_[0].size(), 5u);
    EXPECT_EQ(batches_[0][0].StartTime.hour, 0);
    EXPECT_EQ(batches_[0][2].StartTime.hour, 10);
    EXPECT_EQ(batches_[0][4].StartTime.hour, 12);
    EXPECT_EQ(taken_, std::vector<int>{3});
    // Nothing left: the run ends by itself, and the next page starts another.
    EXPECT_TRUE(uitest::WaitFor([&] { return !collector_.IsCollecting(); }));
    collector_.AddPage(4, 1, Page(1, 5));
    ASSERT_TRUE(uitest::WaitFor([&] { return BatchCount() == 2; }));
    EXPECT_EQ(taken_, (std::vector<int>{3, 4}));
}

TEST_F(RecordInfoThreadTest, SixtyOfAHundredAreDeliveredFiveSecondsAfterTheLastPage) {
    collector_.AddPage(9, 100, Page(50, 0));
    AdvanceTo(3000);
    collector_.AddPage(9, 100, Page(10, 0));  // arrives at 3000
    AdvanceTo(8000);
    EXPECT_EQ(BatchCount(), 0u) << "5000 ms after its latest page it still waits";
    AdvanceTo(8001);
    ASSERT_TRUE(uitest::WaitFor([&] { return BatchCount() == 1; }));
    EXPECT_EQ(batches_[0].size(), 60u);
}

TEST_F(RecordInfoThreadTest, TwoAnswersCompleteAtOnceGoOutTheLowerHandleFirst) {
    // The body is held in its first delivery while two more answers complete.
    {
        std::lock_guard<std::mutex> guard(lock_);
        gateClosed_ = true;
    }
    collector_.AddPage(1, 1, Page(1, 0));
    ASSERT_TRUE(uitest::WaitFor([&] {
        std::lock_guard<std::mutex> guard(lock_);
        return inGate_;
    }));
    collector_.AddPage(8, 1, Page(1, 8));
    collector_.AddPage(5, 1, Page(1, 5));
    {
        std::lock_guard<std::mutex> guard(lock_);
        gateClosed_ = false;
        gate_.notify_all();
    }
    ASSERT_TRUE(uitest::WaitFor([&] { return BatchCount() == 3; }));
    EXPECT_EQ(taken_, (std::vector<int>{1, 5, 8}));
    EXPECT_EQ(batches_[1][0].StartTime.hour, 5);
}

}  // namespace record_info_thread_test
