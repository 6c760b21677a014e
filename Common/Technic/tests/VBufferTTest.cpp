/*
 * Checks a byte buffer that takes writes of any length but hands bytes out only once a whole block
 * is filled. The cases cover capacity, refused arguments, clearing, and one producer thread
 * running against one consumer. Each compares the bytes read with a generated pattern, so lost,
 * repeated or reordered data shows up.
 */
#include "Common/Technic/VBufferT.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {
std::vector<unsigned char> Pattern(size_t n, unsigned seed = 0) {
    std::vector<unsigned char> v(n);
    // With seed 0 the bytes run 0, 31, 62 and so on; index 9 gives 279 & 0xFF = 23. The seed
    // shifts the sequence, so two patterns can be told apart.
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * 31 + seed) & 0xFF);
    return v;
}
constexpr unsigned kB = VBufferT::kBlockSize;
}  // namespace

TEST(VBufferT, BytesBecomeReadableInWholeBlocks) {
    VBufferT buf;
    ASSERT_EQ(buf.Init(50), 1);
    auto bytes = Pattern(kB);
    ASSERT_EQ(buf.Write(bytes.data(), kB - 1), 1);
    EXPECT_EQ(buf.Size(), 0u);
    // The single missing byte completes the block, and Size jumps from 0 to kB at once.
    ASSERT_EQ(buf.Write(bytes.data() + kB - 1, 1), 1);
    EXPECT_EQ(buf.Size(), kB);

    std::vector<unsigned char> out(8192);
    unsigned n = 0;
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(buf.Read(out.data(), 8192, n), 1);
        EXPECT_EQ(n, 8192u);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin() + i * 8192));
        EXPECT_EQ(buf.Size(), kB - (i + 1) * 8192u);
    }
    EXPECT_EQ(buf.Read(out.data(), 1, n), 0);
    EXPECT_EQ(n, 0u);
}

TEST(VBufferT, HoldsExactlyItsBlocksAndRefusesWritesThatDoNotFitWhole) {
    VBufferT buf;
    ASSERT_EQ(buf.Init(2), 1);
    auto bytes = Pattern(2 * kB);
    ASSERT_EQ(buf.Write(bytes.data(), 100), 1);
    // 100 bytes already sit in the head block: the rest of the room is 2 * kB - 100.
    EXPECT_EQ(buf.Write(bytes.data(), 2 * kB - 99), 0);
    EXPECT_EQ(buf.Size(), 0u);
    // Continues at offset 100, right after the bytes already held. The comparison below would fail
    // if the refused write had left anything behind.
    ASSERT_EQ(buf.Write(bytes.data() + 100, 2 * kB - 100), 1);
    EXPECT_EQ(buf.Size(), 2 * kB);
    std::vector<unsigned char> out(2 * kB);
    unsigned n = 0;
    ASSERT_EQ(buf.Read(out.data(), 2 * kB, n), 1);
    EXPECT_EQ(out, bytes);
}

TEST(VBufferT, RefusesBadArgumentsAndWritesAfterFreeAll) {
    VBufferT buf;
    EXPECT_EQ(buf.Init(0), 0);
    ASSERT_EQ(buf.Init(1), 1);
    unsigned char b[4] = {1, 2, 3, 4};
    unsigned n = 7;
    EXPECT_EQ(buf.Write(nullptr, 4), 0);
    EXPECT_EQ(buf.Write(b, 0), 0);
    EXPECT_EQ(buf.Read(nullptr, 4, n), 0);
    EXPECT_EQ(buf.Read(b, 0, n), 0);
    buf.FreeAll();
    EXPECT_EQ(buf.Write(b, 4), 0);
    EXPECT_EQ(buf.Size(), 0u);
}

TEST(VBufferT, ClearKeepsThePartlyFilledBlock) {
    VBufferT buf;
    ASSERT_EQ(buf.Init(3), 1);
    auto bytes = Pattern(kB + 10, 5);
    // Fills one block and puts ten bytes into the next; Size counts the full one only.
    ASSERT_EQ(buf.Write(bytes.data(), kB + 10), 1);
    EXPECT_EQ(buf.Size(), kB);
    buf.Clear();
    EXPECT_EQ(buf.Size(), 0u);
    auto more = Pattern(kB - 10, 9);
    // Ten kept bytes and kB - 10 new ones make exactly one block, which must begin with the kept
    // ones.
    ASSERT_EQ(buf.Write(more.data(), kB - 10), 1);
    ASSERT_EQ(buf.Size(), kB);
    std::vector<unsigned char> out(kB);
    unsigned n = 0;
    ASSERT_EQ(buf.Read(out.data(), kB, n), 1);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 10, bytes.begin() + kB));
    EXPECT_TRUE(std::equal(out.begin() + 10, out.end(), more.begin()));
    // All three blocks are free again.
    auto all = Pattern(3 * kB);
    EXPECT_EQ(buf.Write(all.data(), 3 * kB), 1);
}

TEST(VBufferT, ProducerAndConsumerThreadsKeepTheByteOrder) {
    VBufferT buf;
    ASSERT_EQ(buf.Init(4), 1);
    // Ten times what the four blocks hold, so blocks have to be reused while both threads run.
    const size_t total = 40 * kB;
    auto bytes = Pattern(total, 3);
    std::thread producer([&] {
        size_t pos = 0, step = 1000;
        while (pos < total) {
            const size_t len = std::min(step, total - pos);
            // A refused write takes nothing, so pos stays and the same range is offered again.
            if (buf.Write(bytes.data() + pos, static_cast<unsigned>(len)) == 1) {
                pos += len;
                // Varies the write length between 1 and 9000 so that writes straddle block ends:
                // 1000 is followed by 7001, then 4008.
                step = step * 7 % 9000 + 1;
            } else {
                std::this_thread::yield();
            }
        }
    });
    std::vector<unsigned char> got;
    std::vector<unsigned char> chunk(4096);
    while (got.size() < total) {
        unsigned n = 0;
        if (buf.Read(chunk.data(), 4096, n) == 1) {
            // Appends the whole chunk without looking at n, which relies on a successful read
            // delivering all 4096 bytes.
            got.insert(got.end(), chunk.begin(), chunk.end());
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
    EXPECT_EQ(got, bytes);
}
