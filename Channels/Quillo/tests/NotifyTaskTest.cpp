// The two one-thread notification tasks: order, statuses queued before the start, the common
// task's start at its first message, and a slow business layer that never holds a channel up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "Channels/Quillo/CommonMsgNotifyTask.h"
#include "Channels/Quillo/PlayStatusNotifyTask.h"
#include "Channels/Quillo/tests/AceScope.h"
#include "Channels/Quillo/tests/StatusProbe.h"

namespace notify_task_test {

using namespace std::chrono_literals;

TEST(PlayStatusNotifyTask, StatusesPostedBeforeTheStartArriveInOrderOnTheTasksThread) {
    quillotest::AceScope ace;
    quillotest::StatusProbe probe;
    CPlayStatusNotifyTask task;
    task.SetUpper(&probe);
    for (long s : {100L, 113L, 112L, 0L}) task.Post(s, 7, 1);
    EXPECT_FALSE(task.IsRunning());
    EXPECT_TRUE(probe.All().empty());
    ASSERT_EQ(task.Start(), 0);
    ASSERT_TRUE(probe.WaitForStatuses(7, {100, 113, 112, 0}, 5s));
    for (const quillotest::Status& s : probe.All()) {
        EXPECT_EQ(s.kind, 1);
        EXPECT_NE(s.thread, std::this_thread::get_id());
    }
    task.Close();
    task.Post(104, 7, 1);  // after the close: dropped
    EXPECT_EQ(probe.StatusesOf(7).size(), 4u);
}

TEST(PlayStatusNotifyTask, AFullQueueBehindASlowCallbackReplacesTheChannelsOldestStatus) {
    quillotest::AceScope ace;
    quillotest::StatusProbe probe;
    CPlayStatusNotifyTask task;
    task.SetUpper(&probe);
    probe.Hold(true);
    ASSERT_EQ(task.Start(), 0);
    task.Post(1, 1, 1);  // the thread waits in its callback
    // Far more than the queue holds, while the callback is held: the posts still all return.
    constexpr long kPosts = 3000;
    auto posting = std::async(std::launch::async, [&] {
        for (long i = 0; i < kPosts; ++i) task.Post(1000 + i, 2, 1);
        task.Post(-1201, 3, 2);
        task.Post(0, 3, 2);
    });
    const bool returned = posting.wait_for(30s) == std::future_status::ready;
    EXPECT_TRUE(returned);
    probe.Hold(false);
    ASSERT_TRUE(probe.WaitFor([&] { return !probe.StatusesOf(3).empty(); }, 10s));
    const std::vector<long> second = probe.StatusesOf(2);
    ASSERT_FALSE(second.empty());
    // The newest is never the one dropped, and what is delivered keeps its order.
    EXPECT_EQ(second.back(), 1000 + kPosts - 1);
    EXPECT_TRUE(std::is_sorted(second.begin(), second.end()));
    EXPECT_LT(second.size(), static_cast<size_t>(kPosts));
    // The second channel had nothing queued: its first status pushed out the oldest of all;
    // its second replaced its own first.
    EXPECT_EQ(probe.StatusesOf(3), (std::vector<long>{0}));
}

TEST(CommonMsgNotifyTask, StartsWithItsFirstMessageAndDeliversInOrder) {
    quillotest::AceScope ace;
    quillotest::StatusProbe probe;
    CCommonMsgNotifyTask task;
    task.SetUpper(&probe);
    EXPECT_FALSE(task.IsRunning());
    task.Queue(1, 2, "first");
    EXPECT_TRUE(task.IsRunning());
    task.Queue(1, 2, "second");
    ASSERT_TRUE(probe.WaitFor([&] { return probe.CommonMessages().size() == 2; }, 5s));
    EXPECT_EQ(probe.CommonMessages(), (std::vector<std::string>{"first", "second"}));
    task.Close();
    task.Queue(1, 2, "late");
    EXPECT_FALSE(task.IsRunning());
}

}  // namespace notify_task_test
