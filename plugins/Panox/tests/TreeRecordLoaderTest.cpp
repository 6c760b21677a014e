// The strategy tree's loaders on a clock the test moves: a strategy whose wall is not there
// is offered again each second and dropped 15 s after the last queued record; a record
// queued later starts a new round; changes only drain.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "plugins/Panox/Strategy/IDecStrategyGroup.h"
#include "plugins/Panox/Strategy/LoaderClock.h"
#include "plugins/Panox/Strategy/StrategyLoaders.h"

namespace tree_record_loader_test {

// Takes strategies only once told to; counts every offer.
class Sink : public IDecStrategyGroup {
public:
    bool OnDecStrategyAdded(const KvDOMAIN::DecStrategy& s) override {
        std::lock_guard<std::mutex> hold(lock_);
        offers_.push_back(s.DecStrategyID);
        changed_.notify_all();
        return accept_;
    }
    bool OnDecStrategyChanged(const KvDOMAIN::DecStrategy& s) override {
        std::lock_guard<std::mutex> hold(lock_);
        offers_.push_back(std::string("changed ") + s.DecStrategyID);
        changed_.notify_all();
        return true;
    }
    bool OnDecOutChannAdded(const KvDOMAIN::DecOutChann&) override { return true; }
    bool OnDecOutChannChanged(const KvDOMAIN::DecOutChann&) override { return true; }
    bool OnMonitorWallAdded(const KvDOMAIN::MonitorWall&) override { return true; }
    bool OnMonitorWallChanged(const KvDOMAIN::MonitorWall&) override { return true; }

    void Accept() {
        std::lock_guard<std::mutex> hold(lock_);
        accept_ = true;
    }
    void WaitForOffers(size_t n) {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [&] { return offers_.size() >= n; });
    }
    std::vector<std::string> Offers() {
        std::lock_guard<std::mutex> hold(lock_);
        return offers_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> offers_;  // guarded by lock_
    bool accept_ = false;              // guarded by lock_
};

KvDOMAIN::DecStrategy Strategy(const std::string& id) {
    KvDOMAIN::DecStrategy s;
    std::snprintf(s.DecStrategyID, sizeof(s.DecStrategyID), "%s", id.c_str());
    s.MonitorWallID = "wall-later";
    return s;
}

class TreeRecordLoaderTest : public ::testing::Test {
protected:
    TreeRecordLoaderTest() : loader_(clock_) {
        loader_.SetBusiness(&business_);
        loader_.SetSink(&sink_);
    }
    // One second of the loader's: it sleeps, the clock moves on, it offers.
    void NextRound(uint32_t ms = 1000) {
        clock_.WaitForSleepers(1);
        clock_.Advance(ms);
    }

    FakeBusiness business_;
    panox::ManualLoaderClock clock_;
    Sink sink_;
    AddDecStrategyRsrcToTreeList loader_;
};

TEST_F(TreeRecordLoaderTest, ARefusedStrategyIsOfferedEachSecondUntilTaken) {
    business_.DecStrategies = {Strategy("s-1")};
    ASSERT_EQ(loader_.Load(), 0);
    NextRound(100);  // the first round comes 100 ms after the start
    sink_.WaitForOffers(1);
    NextRound();
    sink_.WaitForOffers(2);
    sink_.Accept();
    NextRound();
    sink_.WaitForOffers(3);
    NextRound();  // nothing left to offer
    clock_.WaitForSleepers(1);
    EXPECT_EQ(sink_.Offers(), std::vector<std::string>(3, "s-1"));
    EXPECT_EQ(loader_.Queued(), 0u);
    EXPECT_TRUE(loader_.IsRunning());
}

TEST_F(TreeRecordLoaderTest, FifteenSecondsAfterTheLastQueuedRecordTheRefusedAreDropped) {
    business_.DecStrategies = {Strategy("s-1")};
    ASSERT_EQ(loader_.Load(), 0);
    NextRound(100);
    for (int second = 1; second < 15; ++second) NextRound();
    sink_.WaitForOffers(15);
    clock_.WaitForSleepers(1);  // the round is over
    EXPECT_TRUE(loader_.IsRunning());
    EXPECT_EQ(loader_.Queued(), 1u);
    NextRound();  // 15,100 ms: the last offer, then the round ends
    loader_.WaitUntilEnded();
    EXPECT_EQ(sink_.Offers().size(), 16u);
    EXPECT_EQ(loader_.Queued(), 0u);
    // A record added later starts a new round of its own.
    loader_.QueueAdded(Strategy("s-2"));
    NextRound(100);
    sink_.WaitForOffers(17);
    EXPECT_EQ(sink_.Offers().back(), "s-2");
    loader_.Stop();
    EXPECT_FALSE(loader_.IsRunning());
}

TEST_F(TreeRecordLoaderTest, ARecordQueuedMeanwhileRenewsTheLinger) {
    business_.DecStrategies = {Strategy("s-1")};
    ASSERT_EQ(loader_.Load(), 0);
    NextRound(100);
    for (int second = 1; second < 10; ++second) NextRound();
    loader_.QueueAdded(Strategy("s-2"));  // at 9,100 ms: the linger now ends at 24,100
    for (int second = 10; second < 24; ++second) NextRound();
    clock_.WaitForSleepers(1);
    EXPECT_TRUE(loader_.IsRunning());
    EXPECT_EQ(loader_.Queued(), 2u);
    NextRound();
    loader_.WaitUntilEnded();
    EXPECT_EQ(loader_.Queued(), 0u);
}

TEST_F(TreeRecordLoaderTest, ChangesStartNothingAndLoadingNeedsTheBusiness) {
    loader_.QueueChanged(Strategy("s-1"));
    EXPECT_FALSE(loader_.IsRunning());
    loader_.QueueAdded(Strategy("s-2"));  // the round offers the change too, and drains it
    sink_.Accept();
    NextRound(100);
    sink_.WaitForOffers(2);
    EXPECT_EQ(sink_.Offers(), (std::vector<std::string>{"s-2", "changed s-1"}));
    loader_.Stop();

    AddDecStrategyRsrcToTreeList alone(clock_);
    EXPECT_EQ(alone.Load(), -5);
    EXPECT_FALSE(alone.IsRunning());
}

}  // namespace tree_record_loader_test
