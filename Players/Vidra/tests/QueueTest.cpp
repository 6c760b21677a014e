/*
 * Checks the blocking, ownership and reuse rules of the packet queue and the frame queue. A call
 * that should block runs on a second thread through std::async, while the test thread first sees
 * it time out, then frees it with a Get or an Abort and reads its result. Serials passed along
 * with the data show which side of a flush an item belongs to, and the pool counts show that spare
 * packets and frames stay within the queue's maximum.
 */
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
// Only a failing run waits this long, since wait_for returns as soon as the call ends.
constexpr auto kDeadline = 10s;

// Owns the AVPacket but points its data at the bytes array inside the struct. No counted buffer is
// attached, so freeing the packet leaves the array alone, and a queue that wants to keep the data
// has to copy it.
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
        // Init itself queues a flush marker, which takes up a place. Taking it out here gives each
        // test an empty queue with both places free.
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
    // a and b fill the maximum of 2, so this third put has to wait.
    auto blocked = std::async(std::launch::async, [&] { return queue.Put(c.packet); });
    EXPECT_EQ(blocked.wait_for(kStillBlocked), std::future_status::timeout);
    Packet out;
    ASSERT_EQ(queue.Get(out.packet), 1);
    EXPECT_EQ(out.packet->data[0], 1);
    ASSERT_EQ(blocked.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(blocked.get(), 0);
    // Two queued, one taken, then the waiting put added: 2 - 1 + 1.
    EXPECT_EQ(queue.Count(), 2);
}

TEST_F(PacketQueueTest, AbortReleasesBlockedPutsAndGets) {
    Packet out;
    auto get = std::async(std::launch::async, [&] { return queue.Get(out.packet); });
    EXPECT_EQ(get.wait_for(kStillBlocked), std::future_status::timeout);
    queue.Abort();
    ASSERT_EQ(get.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(get.get(), -1);
    // The abort lasts: calls made after it fail at once as well, even though the queue has room.
    Packet a(1);
    EXPECT_EQ(queue.Put(a.packet), -1);
    EXPECT_EQ(a.packet->data, a.bytes);  // still the caller's
    EXPECT_EQ(queue.Get(out.packet), -1);
}

TEST_F(PacketQueueTest, QueuedDataIsOwnedAndCarriesTheSerialOfTheLastFlush) {
    Packet a(7);
    ASSERT_EQ(queue.Put(a.packet), 0);
    a.bytes[0] = 0;  // the caller's buffer may change once put
    // Read before the flush, because Flush and PutFlush together must raise the serial by exactly
    // one.
    const int before = queue.Serial();
    queue.Flush();
    ASSERT_EQ(queue.PutFlush(), 0);
    Packet b(8);
    ASSERT_EQ(queue.Put(b.packet), 0);
    // The marker and packet 8. Packet 7 went with the flush, otherwise this would be 3.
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
        // The picture is destroyed at the end of this block, so the reads below work only if the
        // queue kept pixels of its own.
        vidratest::TestPicture picture(4, 2, AV_PIX_FMT_GRAY8);
        ASSERT_EQ(queue.Put(picture.frame, 5), 0);
        picture.bytes[0] = 0;  // the queue holds its own copy
    }
    ASSERT_EQ(queue.PeekLast(&peeked), 0);
    const uint8_t first = peeked->data[0][0];
    // Peeking hands out a reference and leaves the picture queued.
    EXPECT_EQ(queue.Count(), 1);
    AVFrame* got = Ff().av_frame_alloc();
    int serial = 0;
    bool waited = true;
    ASSERT_EQ(queue.Get(got, &serial, &waited), 1);
    EXPECT_EQ(got->data[0], peeked->data[0]);  // one picture, two references
    EXPECT_EQ(got->data[0][0], first);
    // The pattern's first byte is 0 * 7 + 0 / 251 + 1 = 1, so the 0 written after the put never
    // reached the queue.
    EXPECT_EQ(first, vidratest::TestPicture(4, 2, AV_PIX_FMT_GRAY8).bytes[0]);
    EXPECT_EQ(serial, 5);
    EXPECT_FALSE(waited);
    // A peeked frame belongs to the caller. Freeing it also nulls the pointer.
    Ff().av_frame_free(&peeked);

    auto blocked = std::async(std::launch::async, [&] { return queue.Get(got, &serial, &waited); });
    EXPECT_EQ(blocked.wait_for(kStillBlocked), std::future_status::timeout);
    queue.Abort();
    ASSERT_EQ(blocked.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(blocked.get(), -1);
    // Reading this is free of a race because get() above has already synchronised with the other
    // thread. The flag is set even when the wait ends in an abort.
    EXPECT_TRUE(waited);
    EXPECT_EQ(queue.PeekLast(&peeked), -1);
    Ff().av_frame_free(&got);
}

// A decoder's picture is reference-counted: its reference moves in and the frames that carry
// it are reused, never more of them than the queue holds.
TEST(FrameQueue, MovesCountedPicturesAndReusesAtMostMaximumFrames) {
    FrameQueue queue;
    queue.Init(3);
    vidratest::TestPicture source(4, 2, AV_PIX_FMT_GRAY8);
    AVFrame* counted = Ff().av_frame_alloc();
    AVFrame* got = Ff().av_frame_alloc();
    for (int round = 0; round < 20; ++round) {
        // Runs 1, 2, 3, 1 and so on. Three just fills the queue, so no put blocks this single
        // thread.
        const int puts = 1 + round % 3;
        for (int i = 0; i < puts; ++i) {
            // The source is not counted, so this allocates a counted copy. It needs a blank
            // destination, which the previous Put left behind.
            ASSERT_EQ(Ff().av_frame_ref(counted, source.frame), 0);
            const uint8_t* pixels = counted->data[0];
            ASSERT_EQ(queue.Put(counted, round), 0);
            EXPECT_EQ(counted->buf[0], nullptr);  // left blank
            AVFrame* peeked = nullptr;
            ASSERT_EQ(queue.PeekLast(&peeked), 0);
            EXPECT_EQ(peeked->data[0], pixels);  // the same picture, not a copy
            Ff().av_frame_free(&peeked);
        }
        for (int i = 0; i < puts; ++i) ASSERT_EQ(queue.Get(got), 1);
        EXPECT_LE(queue.Pooled(), 3);
    }
    // A second Init with a smaller maximum must also cut down the frames kept from before.
    queue.Init(1);
    EXPECT_LE(queue.Pooled(), 1);
    Ff().av_frame_free(&got);
    Ff().av_frame_free(&counted);
}

// A put that found the queue full goes on once half of it has been taken, not after one get.
TEST(FrameQueue, AFullQueueTakesPutsAgainAtHalf) {
    FrameQueue queue;
    queue.Init(4);
    vidratest::TestPicture source(4, 2, AV_PIX_FMT_GRAY8);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(queue.Put(source.frame, 0), 0);
    auto blocked = std::async(std::launch::async, [&] { return queue.Put(source.frame, 1); });
    EXPECT_EQ(blocked.wait_for(kStillBlocked), std::future_status::timeout);
    AVFrame* got = Ff().av_frame_alloc();
    ASSERT_EQ(queue.Get(got), 1);
    // Three of four are left, still above half. The next get brings it to two and lets the put go
    // on.
    EXPECT_EQ(blocked.wait_for(kStillBlocked), std::future_status::timeout);
    ASSERT_EQ(queue.Get(got), 1);
    ASSERT_EQ(blocked.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(blocked.get(), 0);
    EXPECT_EQ(queue.Count(), 3);
    Ff().av_frame_free(&got);
}

TEST_F(PacketQueueTest, AResumeLevelHoldsAFullQueuesPutUntilReached) {
    // The second argument is the count at which a blocked put resumes. The fixture's queue, set up
    // without it, resumed after a single get.
    queue.Init(4, 2);
    Packet out;
    ASSERT_EQ(queue.Get(out.packet), 1);  // the flush marker
    Packet a(1), b(2), c(3), d(4), e(5);
    for (Packet* p : {&a, &b, &c, &d}) ASSERT_EQ(queue.Put(p->packet), 0);
    auto blocked = std::async(std::launch::async, [&] { return queue.Put(e.packet); });
    EXPECT_EQ(blocked.wait_for(kStillBlocked), std::future_status::timeout);
    ASSERT_EQ(queue.Get(out.packet), 1);
    EXPECT_EQ(blocked.wait_for(kStillBlocked), std::future_status::timeout);
    ASSERT_EQ(queue.Get(out.packet), 1);
    ASSERT_EQ(blocked.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(blocked.get(), 0);
    // The put resumed at 2 and added its own packet.
    EXPECT_EQ(queue.Count(), 3);
}

TEST_F(PacketQueueTest, ReusesAtMostMaximumPackets) {
    Packet out;
    for (int round = 0; round < 20; ++round) {
        // Alternates 1 and 2, never more than the fixture's maximum of 2, so no put blocks.
        const int puts = 1 + round % 2;
        for (int i = 0; i < puts; ++i) {
            Packet p(static_cast<uint8_t>(round));
            ASSERT_EQ(queue.Put(p.packet), 0);
        }
        // In rounds 0, 5, 10 and 15 the packets leave through Flush instead of Get, so both ways
        // out are held to the pool limit.
        if (round % 5 == 0) queue.Flush();
        while (queue.Count() > 0) ASSERT_EQ(queue.Get(out.packet), 1);
        EXPECT_LE(queue.Pooled(), 2);
    }
    queue.Init(1);
    EXPECT_LE(queue.Pooled(), 1);
}

}  // namespace queue_test
