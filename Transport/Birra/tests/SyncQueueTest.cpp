/*
 * Checks that a push is refused at its limit, that one take empties the queue in order, and that
 * closing lets the taker finish what is queued before TakeAll answers false.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Transport/Birra/SyncQueue.h"

TEST(SyncQueue, RefusesAtItsLimitAndReportsTheCountWithTheNewItem) {
    SyncQueue<int> queue;
    size_t count = 0;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(queue.Push(i, 3, &count), QueuePush::kQueued);
    EXPECT_EQ(count, 3u);
    // Three are waiting and the limit is 3, so the fourth is refused and the count stays at 3.
    EXPECT_EQ(queue.Push(9, 3, &count), QueuePush::kFull);
    EXPECT_EQ(count, 3u);
    std::vector<int> taken;
    ASSERT_TRUE(queue.TakeAll(taken));
    EXPECT_EQ(taken, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(queue.Push(9, 3, &count), QueuePush::kQueued);
    EXPECT_EQ(count, 1u);
}

TEST(SyncQueue, CloseWakesTheTakerAfterTheLastItems) {
    SyncQueue<int> queue;
    std::vector<int> seen;
    std::thread taker([&] {
        std::vector<int> batch;
        while (queue.TakeAll(batch)) seen.insert(seen.end(), batch.begin(), batch.end());
    });
    for (int i = 0; i < 1000; ++i) queue.Push(i);
    queue.Close();
    // The taker fills seen without a lock, so it may be read only after the join.
    taker.join();
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i);
    EXPECT_EQ(queue.Push(1), QueuePush::kClosed);
    queue.Reopen();
    EXPECT_EQ(queue.Push(1), QueuePush::kQueued);
}
