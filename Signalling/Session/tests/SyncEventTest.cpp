// The event every wait of the library stands on, the stop signal that ends waits, and the
// keyed answer tables.
#include <gtest/gtest.h>

#include <future>

#include "Signalling/Session/KeyedAnswers.h"
#include "Signalling/Session/SokelTime.h"
#include "Signalling/Session/StopSignal.h"
#include "Signalling/Session/SyncEvent.h"

namespace kvsokeltest {
namespace sync_event_test {

using SOKEL_LIB::KeyedAnswers;
using SOKEL_LIB::StopSignal;
using SOKEL_LIB::SyncEvent;

constexpr auto kDeadline = std::chrono::seconds(10);

TEST(SyncEventTest, AWaitTakesASignalGivenBeforeItAndLeavesTheEventReset) {
    SyncEvent event;
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(SyncEventTest, AWaitEndsAtTheScaledLimitOrWithTheSignal) {
    SokelTime::ScopedScale fast(0.001);
    SyncEvent event;
    EXPECT_FALSE(event.Wait(10));  // 10 ms
    auto waiter = std::async(std::launch::async, [&] { return event.Wait(-1); });
    event.Set();
    ASSERT_EQ(waiter.wait_for(kDeadline), std::future_status::ready);
    EXPECT_TRUE(waiter.get());
}

TEST(SyncEventTest, StoppingEndsWaitsOnEventsPausesAndAnswerTables) {
    StopSignal stop;
    SyncEvent event;
    KeyedAnswers<> answers(stop);
    answers.Expect(5);
    auto onEvent = std::async(std::launch::async, [&] { return stop.Wait(event, -1); });
    auto pause = std::async(std::launch::async, [&] { return stop.Sleep(std::chrono::hours(1)); });
    auto answer = std::async(std::launch::async, [&] { return answers.Await(5, -1, nullptr); });
    EXPECT_TRUE(stop.Stop());
    EXPECT_FALSE(stop.Stop());
    ASSERT_EQ(onEvent.wait_for(kDeadline), std::future_status::ready);
    ASSERT_EQ(pause.wait_for(kDeadline), std::future_status::ready);
    ASSERT_EQ(answer.wait_for(kDeadline), std::future_status::ready);
    EXPECT_FALSE(onEvent.get());
    EXPECT_FALSE(pause.get());
    EXPECT_EQ(answer.get(), KeyedAnswers<>::Outcome::kStopped);
    // Later waits end at once.
    EXPECT_FALSE(stop.Wait(event, -1));
}

TEST(SyncEventTest, AnswersReachOnlyTheirKeyAlsoWhenTheyComeFirst) {
    StopSignal stop;
    KeyedAnswers<int> answers(stop);
    KeyedAnswers<int>::Answer got;
    // Before the waiter knows its key: kept for it.
    answers.Deliver(12, 0, 120);
    answers.Expect(12);
    EXPECT_EQ(answers.Await(12, 1, &got), KeyedAnswers<int>::Outcome::kAnswered);
    EXPECT_EQ(got.payload, 120);
    // An answer to another key leaves the waiter waiting; its own ends the wait.
    answers.Expect(13);
    EXPECT_FALSE(answers.Deliver(14, 0, 140));
    EXPECT_TRUE(answers.Deliver(13, 7, 130));
    EXPECT_EQ(answers.Await(13, 1, &got), KeyedAnswers<int>::Outcome::kAnswered);
    EXPECT_EQ(got.code, 7);
    // A key that gave up is forgotten: its late answer wakes nobody.
    SokelTime::ScopedScale fast(0.001);
    answers.Expect(15);
    EXPECT_EQ(answers.Await(15, 1, &got), KeyedAnswers<int>::Outcome::kTimedOut);
    EXPECT_FALSE(answers.IsExpected(15));
}

}  // namespace sync_event_test
}  // namespace kvsokeltest
