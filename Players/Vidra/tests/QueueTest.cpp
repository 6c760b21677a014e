#include <gtest/gtest.h>

#include <future>

#include "Players/Vidra/FfmpegBinding.h"
#include "Players/Vidra/FrameQueue.h"
#include "Players/Vidra/PacketQueue.h"
#include "Players/Vidra/tests/TestPicture.h"

namespace queue_test {

using namespace std::chrono_literals;

// A blocked call stays blocked at least this long; a released one ends within the deadline.
constexpr auto kStillBlocked = 100ms;
constexpr auto kDeadline = 10s;

struct Packet {
    Packet() : packet(Ff().av_packet_alloc()) {}
    explicit Packet(uint8_t tag) : Packet() {
        bytes[0] = tag;
        packet->data = bytes;
        packet->size = sizeof bytes;
    }
    ~Packet() { Ff().av_packet_free(&packet); }
    AVPacket* packet;
    uint8_t bytes[16] = {};
};

class PacketQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        queue.Init(2);
        Packet out;
        ASSERT_EQ(queue.Get(out.packet), 1);  // the flush marker that Init puts
        ASSERT_TRUE(PacketQueue::IsFlush(out.packet));
    }
    PacketQueue queue;
};

TEST_F(PacketQueueTest, PutOnAFullQueueWaitsForAGet) {
    Packet a(1), b(2), c(3);
    ASSERT_EQ(queue.Put(a.packet), 0);
    ASSERT_EQ(queue.Put(b.packet), 0);
    auto blocked = std::async(std::launch::async, [&] { return queue.Put(c.packet); });
    EXPECT_EQ(blocked.wait_for(kStillBlocked), std::future_status::timeout);
    Packet out;
    ASSERT_EQ(queue.Get(out.packet), 1);
    EXPECT_EQ(out.packet->data[0], 1);
    ASSERT_EQ(blocked.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(blocked.get(), 0);
    EXPECT_EQ(queue.Count(), 2);
}

TEST_F(PacketQueueTest, AbortReleasesBlockedPutsAndGets) {
    Packet out;
    auto get = std::async(std::launch::async, [&] { return queue.Get(out.packet); });
    EXPECT_EQ(get.wait_for(kStillBlocked), std::future_status::timeout);
    queue.Abort();
    ASSERT_EQ(get.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(get.get(), -1);
    Packet a(1);
    EXPECT_EQ(queue.Put(a.packet), -1);
    EXPECT_EQ(a.packet->data, a.bytes);  // still the caller's
    EXPECT_EQ(queue.Get(out.packet), -1);
}

TEST_F(PacketQueueTest, QueuedDataIsOwnedAndCarriesTheSerialOfTheLastFlush) {
    Packet a(7);
    ASSERT_EQ(queue.Put(a.packet), 0);
    a.bytes[0] = 0;  // the caller's buffer may change once put
    const int before = queue.Serial();
    queue.Flush();
    ASSERT_EQ(queue.PutFlush(), 0);
    Packet b(8);
    ASSERT_EQ(queue.Put(b.packet), 0);
    EXPECT_EQ(queue.Count(), 2);

    Packet out;
    int serial = 0;
    ASSERT_EQ(queue.Get(out.packet, &serial), 1);
    EXPECT_TRUE(PacketQueue::IsFlush(out.packet));
    EXPECT_EQ(serial, before + 1);
    ASSERT_EQ(queue.Get(out.packet, &serial), 1);
    EXPECT_EQ(out.packet->data[0], 8);
    EXPECT_NE(out.packet->data, b.bytes);
    EXPECT_EQ(serial, before + 1);
}

TEST(FrameQueue, HoldsReferencesAndPeeksTheNewest) {
    FrameQueue queue;
    queue.Init(12);
    AVFrame* peeked = nullptr;
    EXPECT_EQ(queue.PeekLast(&peeked), -1);
    {
        vidratest::TestPicture picture(4, 2, AV_PIX_FMT_GRAY8);
        ASSERT_EQ(queue.Put(picture.frame, 5), 0);
        picture.bytes[0] = 0;  // the queue holds its own copy
    }
    ASSERT_EQ(queue.PeekLast(&peeked), 0);
    const uint8_t first = peeked->data[0][0];
    EXPECT_EQ(queue.Count(), 1);
    AVFrame* got = nullptr;
    int serial = 0;
    bool waited = true;
    ASSERT_EQ(queue.Get(&got, &serial, &waited), 1);
    EXPECT_EQ(got->data[0], peeked->data[0]);  // one picture, two references
    EXPECT_EQ(got->data[0][0], first);
    EXPECT_EQ(first, vidratest::TestPicture(4, 2, AV_PIX_FMT_GRAY8).bytes[0]);
    EXPECT_EQ(serial, 5);
    EXPECT_FALSE(waited);
    Ff().av_frame_free(&got);
    Ff().av_frame_free(&peeked);

    auto blocked =
        std::async(std::launch::async, [&] { return queue.Get(&got, &serial, &waited); });
    EXPECT_EQ(blocked.wait_for(kStillBlocked), std::future_status::timeout);
    queue.Abort();
    ASSERT_EQ(blocked.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(blocked.get(), -1);
    EXPECT_TRUE(waited);
    EXPECT_EQ(queue.PeekLast(&peeked), -1);
}

}  // namespace queue_test
