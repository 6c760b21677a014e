/*
 * Checks a worker that runs posted jobs one at a time in queue order, and how stopping it differs
 * from merely dropping its queue. Two tests hold the first job open with a pair of promises, so
 * that it is surely running while the second job surely waits.
 */
#include "Business/Data/OnDemandWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "Platform/Win/DebugOutput.h"

namespace on_demand_worker_test {

TEST(OnDemandWorker, RunsJobsInTheOrderTheyWereQueued) {
    OnDemandWorker worker("done");
    std::vector<int> order;  // touched by the worker only until WaitIdle returns
    for (int i = 0; i < 100; ++i) worker.Post([&order, i] { order.push_back(i); });
    worker.WaitIdle();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(OnDemandWorker, StopDropsQueuedJobsAndLetsTheJobUnderWayEnd) {
    kvwin::DebugOutputCapture debug;
    auto worker = std::make_unique<OnDemandWorker>("worker exit!");
    std::promise<void> entered;
    std::promise<void> release;
    std::atomic<int> ran{0};
    worker->Post([&] {
        entered.set_value();
        release.get_future().wait();
        ++ran;
    });
    worker->Post([&] { ran += 10; });
    entered.get_future().wait();

    // Stop may wait for the running job, which ends only after release, so calling it on this
    // thread could hang.
    std::thread stopper([&] { worker->Stop(); });
    while (!worker->Stopping()) std::this_thread::yield();
    // Released only once Stopping holds, so the queued job cannot start before the stop takes
    // effect.
    release.set_value();
    stopper.join();

    // Only the first job added its 1; the dropped job would have made it 11.
    EXPECT_EQ(ran.load(), 1);
    worker->Post([&] { ran += 100; });  // refused once stopping
    worker.reset();
    EXPECT_EQ(ran.load(), 1);
    EXPECT_TRUE(debug.Contains("worker exit!"));
}

TEST(OnDemandWorker, AWorkerThatNeverRanWritesNoStopText) {
    kvwin::DebugOutputCapture debug;
    { OnDemandWorker worker("idle exit!"); }
    EXPECT_FALSE(debug.Contains("idle exit!"));
}

TEST(OnDemandWorker, DropQueuedKeepsTheWorkerForLaterJobs) {
    OnDemandWorker worker(nullptr);
    std::promise<void> entered;
    std::promise<void> release;
    std::atomic<int> ran{0};
    worker.Post([&] {
        entered.set_value();
        release.get_future().wait();
        ++ran;
    });
    worker.Post([&] { ran += 10; });
    entered.get_future().wait();
    worker.DropQueued();
    release.set_value();
    worker.Post([&] { ran += 100; });
    worker.WaitIdle();
    // The held job adds 1 and the later one 100; the dropped 10 is absent.
    EXPECT_EQ(ran.load(), 101);
}

}  // namespace on_demand_worker_test
