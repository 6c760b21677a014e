/*
 * Checks a bounded byte queue first from one thread, then with a second thread inside Read. Write
 * stores a block whole or refuses it, and Read hands over what is there, up to the size asked for.
 */
#include <gtest/gtest.h>

#include <future>
#include <numeric>
#include <vector>

#include "Platform/VendorPlayers/Core/ByteQueue.h"

namespace {

std::vector<uint8_t> Count(size_t n, uint8_t from) {
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), from);
    return bytes;
}

TEST(ByteQueueTest, TakesABlockWholeOrNotAtAllAcrossTheRingsEnd) {
    vpcore::ByteQueue queue(10);
    const auto first = Count(7, 0);
    ASSERT_TRUE(queue.Write(first.data(), first.size()));
    EXPECT_FALSE(queue.Write(first.data(), 4));  // 3 free: nothing of it is kept
    EXPECT_EQ(queue.Size(), 7u);
    uint8_t out[16];
    ASSERT_EQ(queue.Read(out, 5), 5u);
    // Seven bytes in and five out leave 5 and 6; these eight fill the ring to exactly 10.
    const auto second = Count(8, 100);  // wraps around the end of the ring
    ASSERT_TRUE(queue.Write(second.data(), second.size()));
    ASSERT_EQ(queue.Read(out, sizeof out), 10u);
    const std::vector<uint8_t> expected = {5, 6, 100, 101, 102, 103, 104, 105, 106, 107};
    EXPECT_EQ(std::vector<uint8_t>(out, out + 10), expected);
}

TEST(ByteQueueTest, AWaitingReaderWakesOnBytesAndOnInterrupt) {
    vpcore::ByteQueue queue(64);
    auto reader = std::async(std::launch::async, [&] {
        uint8_t out[8];
        return queue.Read(out, sizeof out);
    });
    // The reader may not be waiting yet when the byte goes in; Read returns 1 either way.
    const uint8_t byte = 7;
    ASSERT_TRUE(queue.Write(&byte, 1));
    EXPECT_EQ(reader.get(), 1u);

    auto stopped = std::async(std::launch::async, [&] {
        uint8_t out[8];
        return queue.Read(out, sizeof out);
    });
    queue.Interrupt();
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(stopped.get(), 0u);
    // An interrupted queue also refuses writes until Reset.
    EXPECT_FALSE(queue.Write(&byte, 1));
    queue.Reset();
    EXPECT_TRUE(queue.Write(&byte, 1));
}

}  // namespace
