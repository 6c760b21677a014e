/*
 * Pins down the queue's contract: order and byte count, what closing and clearing do, and the wait
 * at the limit. Calls that may block run on a second thread through std::async, and the test
 * watches their futures with a time limit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "Players/Mutra/Queue/CMediaQueue.h"
#include "Players/Mutra/Queue/InputChunk.h"
#include "Players/Mutra/tests/TestSupport.h"

namespace c_media_queue_test {

InputChunk Chunk(size_t size, int mark = 0) {
    InputChunk c;
    c.data = Pattern(size, static_cast<uint8_t>(size));
    c.mark = mark;
    return c;
}

TEST(CMediaQueueTest, KeepsOrderAndCountsBytes) {
    CMediaQueue<InputChunk> queue(100);
    for (int i = 1; i <= 3; ++i) {
        InputChunk c = Chunk(static_cast<size_t>(i), i);
        ASSERT_TRUE(queue.Push(c));
    }
    EXPECT_EQ(queue.QueuedBytes(), 6u);
    for (int i = 1; i <= 3; ++i) {
        InputChunk out;
        ASSERT_TRUE(queue.Pop(out));
        EXPECT_EQ(out.mark, i);
        EXPECT_EQ(out.data.size(), static_cast<size_t>(i));
    }
    EXPECT_EQ(queue.QueuedBytes(), 0u);
}

TEST(CMediaQueueTest, CloseWakesAWaitingPopAndRefusesPushes) {
    CMediaQueue<InputChunk> queue(100);
    auto pop = std::async(std::launch::async, [&] {
        InputChunk out;
        return queue.Pop(out);
    });
    // Close may come before or after Pop starts waiting; both orders must end in false, so the
    // test needs no further synchronisation.
    queue.Close();
    ASSERT_EQ(pop.wait_for(kDeadline), std::future_status::ready);
    EXPECT_FALSE(pop.get());
    InputChunk c = Chunk(4);
    EXPECT_FALSE(queue.Push(c));
    EXPECT_EQ(c.data.size(), 4u) << "a refused item stays with the caller";
}

TEST(CMediaQueueTest, ClosedQueuePopsNothingEvenWithItemsLeft) {
    CMediaQueue<InputChunk> queue(100);
    InputChunk c = Chunk(4);
    queue.Push(c);
    queue.Close();
    InputChunk out;
    EXPECT_FALSE(queue.Pop(out));
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    InputChunk again = Chunk(1);
    EXPECT_FALSE(queue.Push(again)) << "clearing keeps the closed mark";
}

TEST(CMediaQueueTest, PushIntoAFullQueueWaitsForThePop) {
    CMediaQueue<InputChunk> queue(10);
    InputChunk big = Chunk(10);
    // The fill is checked before adding, so this push sees 0 bytes and does not wait; the next one
    // sees 10 and does.
    ASSERT_TRUE(queue.Push(big));  // reaches the limit
    std::promise<void> started;
    auto push = std::async(std::launch::async, [&] {
        InputChunk c = Chunk(3);
        // Signalled just before Push, so the 100 ms below are not spent on waiting for the thread
        // to start.
        started.set_value();
        return queue.Push(c);
    });
    started.get_future().wait();
    // Still waiting: a negative check, bounded; it cannot fail a working queue.
    EXPECT_EQ(push.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    InputChunk out;
    ASSERT_TRUE(queue.Pop(out));
    ASSERT_EQ(push.wait_for(kDeadline), std::future_status::ready);
    EXPECT_TRUE(push.get());
    // The 10 bytes are gone and the late 3 remain.
    EXPECT_EQ(queue.QueuedBytes(), 3u);
}

}  // namespace c_media_queue_test
