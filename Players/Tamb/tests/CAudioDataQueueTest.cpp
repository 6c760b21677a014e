/*
 * Checks the byte queue alone, on one thread: order across piece borders, the byte limit, the
 * limit on blocks, and odd arguments. Counting bytes serve as data, so a lost or swapped byte
 * shows up when the read-back is compared.
 */
#include "Players/Tamb/CAudioDataQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Players/Tamb/tests/TambTestSupport.h"

using tambtest::CountingBytes;

namespace {

// Pushes `data` in pieces of the given sizes, cycling through them.
void PushInPieces(CAudioDataQueue& queue, const std::vector<unsigned char>& data, const std::vector<int>& sizes) {
    // The last piece is cut to what is left. With 20000 bytes and the sizes used below, two cycles
    // take 13406 and the next four pieces 1621, so the 5000 shrinks to 4973.
    size_t at = 0;
    for (size_t i = 0; at < data.size(); ++i) {
        const int size = std::min<int>(sizes[i % sizes.size()], static_cast<int>(data.size() - at));
        ASSERT_TRUE(queue.Push(data.data() + at, size));
        at += size;
    }
}

}  // namespace

TEST(CAudioDataQueue, ReadsUnitsAcrossPieceBordersInOrder) {
    const std::vector<unsigned char> data = CountingBytes(20000);
    // 80 divides 20000 evenly, while 1280 leaves 800 bytes and 7 leaves one, so the last read must
    // hand out a short rest.
    for (int unit : {80, 1280, 7}) {
        CAudioDataQueue queue(1 << 20);
        PushInPieces(queue, data, {1, 7, 1280, 333, 5000, 2, 80});
        EXPECT_EQ(queue.Size(), static_cast<int>(data.size()));
        std::vector<unsigned char> back;
        std::vector<unsigned char> buffer(unit);
        for (int got; (got = queue.Read(buffer.data(), unit)) > 0;) back.insert(back.end(), buffer.begin(), buffer.begin() + got);
        EXPECT_EQ(back, data) << "unit " << unit;
        EXPECT_EQ(queue.Size(), 0);
    }
}

TEST(CAudioDataQueue, RefusesPastTheByteLimitAndKeepsWhatItHolds) {
    CAudioDataQueue queue(100);
    const std::vector<unsigned char> data = CountingBytes(101);
    EXPECT_TRUE(queue.Push(data.data(), 60));
    // 60 + 41 is one byte over the limit and is refused whole; the 40 that follow fill the queue
    // exactly.
    EXPECT_FALSE(queue.Push(data.data() + 60, 41));
    EXPECT_EQ(queue.Size(), 60);
    EXPECT_TRUE(queue.Push(data.data() + 60, 40));
    std::vector<unsigned char> back(100);
    EXPECT_EQ(queue.Read(back.data(), 100), 100);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin()));
}

TEST(CAudioDataQueue, RingHoldsAtMost1024Pieces) {
    // One byte too large to be joined to a neighbour, so each push takes a block of its own and
    // the block count is reached before the byte limit.
    constexpr int kPiece = CAudioDataQueue::kCoalesceBytes + 1;
    CAudioDataQueue queue(1 << 24);
    const std::vector<unsigned char> piece = CountingBytes(kPiece);
    for (int i = 0; i < CAudioDataQueue::kMaxBlocks; ++i) ASSERT_TRUE(queue.Push(piece.data(), kPiece)) << i;
    EXPECT_FALSE(queue.Push(piece.data(), kPiece));
    EXPECT_FALSE(queue.Push(piece.data(), 1));  // the tail is too large to top up
    EXPECT_EQ(queue.Size(), CAudioDataQueue::kMaxBlocks * kPiece);

    std::vector<unsigned char> buffer(kPiece);
    // Reading one whole piece frees its block, which makes room for the next push.
    ASSERT_EQ(queue.Read(buffer.data(), kPiece), kPiece);
    EXPECT_TRUE(queue.Push(piece.data(), kPiece));
}

// Without topping up the tail, 1024 one-byte pushes would fill the ring with less than one
// coding unit and wedge the half for good.
TEST(CAudioDataQueue, TinyPiecesJoinTheTailBlock) {
    CAudioDataQueue queue(1 << 20);
    // Five times as many one-byte pushes as there are blocks.
    const std::vector<unsigned char> data = CountingBytes(5 * CAudioDataQueue::kMaxBlocks);
    for (const unsigned char& byte : data) ASSERT_TRUE(queue.Push(&byte, 1));
    EXPECT_EQ(queue.Size(), static_cast<int>(data.size()));
    std::vector<unsigned char> back(data.size());
    EXPECT_EQ(queue.Read(back.data(), static_cast<int>(back.size())), static_cast<int>(data.size()));
    EXPECT_EQ(back, data);
}

TEST(CAudioDataQueue, IgnoresEmptyPiecesAndRefusesNegativeLengths) {
    CAudioDataQueue queue(100);
    const unsigned char byte = 7;
    EXPECT_TRUE(queue.Push(nullptr, 0));
    // Null data counts as empty whatever the length says, whereas a negative length with real data
    // is refused.
    EXPECT_TRUE(queue.Push(nullptr, 10));
    EXPECT_TRUE(queue.Push(&byte, 0));
    EXPECT_FALSE(queue.Push(&byte, -1));
    EXPECT_EQ(queue.Size(), 0);
    unsigned char out = 0;
    EXPECT_EQ(queue.Read(&out, 1), 0);
}
