#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Transport/Flumen/DatagramQueue.h"

namespace datagram_queue_test {

std::vector<std::string> Split(const DatagramQueue::Batch& batch) {
    std::vector<std::string> out;
    size_t at = 0;
    for (const int len : batch.lengths) {
        out.emplace_back(batch.bytes.data() + at, static_cast<size_t>(len));
        at += static_cast<size_t>(len);
    }
    EXPECT_EQ(at, batch.bytes.size());
    return out;
}

void Push(DatagramQueue& q, const std::string& d) {
    ASSERT_EQ(q.Push(d.data(), static_cast<int>(d.size()), 100), QueuePush::kQueued);
}

// The two sides swap buffers: a take must see exactly what was pushed since the last one,
// whatever the earlier takes left in the reused buffers, including after a burst large
// enough for its buffer to be given back.
TEST(DatagramQueueTest, EachTakeHandsOverExactlyWhatWasPushedSinceTheLast) {
    DatagramQueue q;
    DatagramQueue::Batch batch;
    const std::string big(DatagramQueue::kKeptBytes / 4 + 1, 'b');
    const std::vector<std::vector<std::string>> rounds = {
        {"first", "", "third datagram"},
        {"x"},
        {big, big, big, big, "after the big ones"},
        {"small again", "and again"},
    };
    for (const auto& round : rounds) {
        for (const std::string& d : round) Push(q, d);
        EXPECT_EQ(q.Size(), round.size());
        ASSERT_TRUE(q.TakeAll(batch));
        EXPECT_EQ(Split(batch), round);
        EXPECT_EQ(q.Size(), 0u);
    }
}

TEST(DatagramQueueTest, RefusesAtItsLimitAndOnceClosed) {
    DatagramQueue q;
    const char d[] = "d";
    EXPECT_EQ(q.Push(d, 1, 2), QueuePush::kQueued);
    EXPECT_EQ(q.Push(d, 1, 2), QueuePush::kQueued);
    EXPECT_EQ(q.Push(d, 1, 2), QueuePush::kFull);
    q.Close();
    EXPECT_EQ(q.Push(d, 1, 3), QueuePush::kClosed);
    // What was queued before the close is still handed over, then the taker is told.
    DatagramQueue::Batch batch;
    ASSERT_TRUE(q.TakeAll(batch));
    EXPECT_EQ(batch.lengths.size(), 2u);
    EXPECT_FALSE(q.TakeAll(batch));
    EXPECT_TRUE(batch.Empty());
}

TEST(DatagramQueueTest, AWaitingTakerWakesForAPushAndForTheClose) {
    DatagramQueue q;
    auto taker = std::async(std::launch::async, [&q] {
        DatagramQueue::Batch batch;
        std::vector<std::string> seen;
        while (q.TakeAll(batch)) {
            for (std::string& d : Split(batch)) seen.push_back(std::move(d));
        }
        return seen;
    });
    Push(q, "one");
    Push(q, "two");
    q.Close();
    ASSERT_EQ(taker.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(taker.get(), (std::vector<std::string>{"one", "two"}));
}

// Datagrams below their wake mark do not wake the taker, so nothing may be left behind: they
// go with the next datagram that reaches its mark, and with the close.
TEST(DatagramQueueTest, DatagramsBelowTheirWakeMarkGoWithTheNextWakeOrTheClose) {
    DatagramQueue q;
    auto taker = std::async(std::launch::async, [&q] {
        DatagramQueue::Batch batch;
        std::vector<std::string> seen;
        while (q.TakeAll(batch)) {
            for (std::string& d : Split(batch)) seen.push_back(std::move(d));
        }
        return seen;
    });
    constexpr size_t kLate = 1000;
    for (const char* d : {"a", "b"}) ASSERT_EQ(q.Push(d, 1, 100, kLate), QueuePush::kQueued);
    ASSERT_EQ(q.Push("c", 1, 100, 1), QueuePush::kQueued);
    ASSERT_EQ(q.Push("d", 1, 100, kLate), QueuePush::kQueued);
    q.Close();
    ASSERT_EQ(taker.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(taker.get(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

// Two receiving threads and one taker that sleeps and wakes without end: a wake-up lost in
// any interleaving leaves the taker asleep on what is queued, short of the total.
TEST(DatagramQueueTest, NoWakeUpIsLostBetweenTwoPushersAndTheTaker) {
    DatagramQueue q;
    constexpr int kEach = 20000;
    std::promise<void> allTaken;
    auto taker = std::async(std::launch::async, [&] {
        DatagramQueue::Batch batch;
        std::vector<int> next(2, 0);
        bool inOrder = true;
        int taken = 0;
        while (q.TakeAll(batch)) {
            size_t at = 0;
            for (const int len : batch.lengths) {
                const std::string d(batch.bytes.data() + at, static_cast<size_t>(len));
                at += static_cast<size_t>(len);
                const int pusher = d[0] - 'a';
                inOrder = inOrder && std::stoi(d.substr(1)) == next[pusher]++;
                if (++taken == 2 * kEach) allTaken.set_value();
            }
        }
        return inOrder;
    });
    auto push = [&q](char tag) {
        for (int i = 0; i < kEach; ++i) {
            const std::string d = tag + std::to_string(i);
            // Mostly a mark the queue seldom reaches (below its limit, as a connection's).
            const size_t wakeAt = i % 3 == 0 || i + 1 == kEach ? 1 : 50;
            while (q.Push(d.data(), static_cast<int>(d.size()), 1000, wakeAt) == QueuePush::kFull) {
                std::this_thread::yield();
            }
        }
    };
    std::thread a(push, 'a'), b(push, 'b');
    a.join();
    b.join();
    EXPECT_EQ(allTaken.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    q.Close();
    ASSERT_EQ(taker.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(taker.get());
}

}  // namespace datagram_queue_test
