/*
 * Checks the program stream muxer and reader against each other and against the byte layout
 * itself. The muxer tests walk the output at computed offsets and decode clock, timestamp and CRC
 * with their own helpers, so an error shared by writer and reader would still show. One test then
 * feeds muxed bytes back through the reader. AccessUnit supplies the H.264 input, and times are 90
 * kHz ticks, so one frame at 25 a second lasts 3600.
 */
#include <gtest/gtest.h>

#include "Testing/Platform/PsFile.h"
#include "Testing/Platform/PsMuxer.h"

using namespace kvtest;

namespace {

// An access unit: delimiter, then one slice NAL of the given type and size.
std::vector<uint8_t> AccessUnit(int nalType, std::size_t size) {
    std::vector<uint8_t> unit = {0x00,
                                 0x00,
                                 0x00,
                                 0x01,
                                 0x09,
                                 0xF0,
                                 0x00,
                                 0x00,
                                 0x00,
                                 0x01,
                                 static_cast<uint8_t>(0x60 | nalType)};
    // The filler holds no zero byte, so it cannot form a start code by chance. A size below 11
    // would cut into the two NAL headers above.
    unit.resize(size, 0xAB);
    return unit;
}

// Joins the 33 bits of a PES timestamp, spread as 3, 15 and 15 bits with a marker bit after each
// group, which the right shifts drop. For 90000 the last three bytes contribute 2 << 15, 191 << 7
// and 16, that is 65536 + 24448 + 16.
int64_t ReadTimestamp(const uint8_t* b) {
    return (static_cast<int64_t>(b[0] >> 1) & 0x07) << 30 | static_cast<int64_t>(b[1]) << 22 |
           static_cast<int64_t>(b[2] >> 1) << 15 | static_cast<int64_t>(b[3]) << 7 | (b[4] >> 1);
}

// Works from the top bit down, starts at all ones and does not invert the result. That is why
// running it over a section together with its stored CRC ends at zero.
uint32_t Crc32Mpeg(const uint8_t* data, std::size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000) ? (crc << 1) ^ 0x04C11DB7 : crc << 1;
        }
    }
    return crc;
}

}  // namespace

TEST(PsFile, SplitsThePatternIntoOneFramePerPack) {
    std::string error;
    const auto ps = PsFile::Load(KV_TEST_PLATFORM_DATA "/pattern.ps", &error);
    ASSERT_NE(ps, nullptr) << error;
    const auto& frames = ps->Frames();
    ASSERT_EQ(frames.size(), 100u);  // four seconds at 25 frames a second
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Stops before the index below could run past a frame shorter than a pack header.
        ASSERT_GE(frames[i].data.size(), 14u);
        EXPECT_EQ(frames[i].data[3], 0xBA) << i;
        EXPECT_EQ(frames[i].pts, static_cast<int64_t>(i + 1) * 3600) << i;
        EXPECT_EQ(frames[i].key, i % 25 == 0) << i;
    }
    EXPECT_EQ(ps->FrameInterval(), 3600);
    EXPECT_EQ(ps->Duration(), 100 * 3600);
}

TEST(PsMuxer, WritesPackSystemHeaderStreamMapAndPesWithThePts) {
    const std::vector<uint8_t> unit = AccessUnit(5, 100);
    std::vector<uint8_t> ps;
    PsMuxer().Mux(unit.data(), unit.size(), 90000, true, &ps);
    // Pack header: MPEG-2 marker bits and the clock reference a frame before the PTS.
    ASSERT_GE(ps.size(), 14u);
    EXPECT_EQ(ps[4] & 0xC4, 0x44);
    // The clock's bits lie around marker bits, which the masks skip. For 86400, which is 90000 -
    // 3600, the parts are 65536 from ps[6] & 0xF8, 16384 from ps[6] & 0x03 and 4480 from ps[7].
    const uint64_t scr =
        (static_cast<uint64_t>(ps[4] & 0x38) << 27) | (static_cast<uint64_t>(ps[4] & 0x03) << 28) |
        (static_cast<uint64_t>(ps[5]) << 20) | (static_cast<uint64_t>(ps[6] & 0xF8) << 12) |
        (static_cast<uint64_t>(ps[6] & 0x03) << 13) | (static_cast<uint64_t>(ps[7]) << 5) |
        (ps[8] >> 3);
    EXPECT_EQ(scr, 86400u);
    std::size_t p = 14;
    ASSERT_EQ(ps[p + 3], 0xBB);
    // The length field does not count the start code and itself, hence the extra 6 bytes.
    p += 6 + (ps[p + 4] << 8 | ps[p + 5]);
    ASSERT_EQ(ps[p + 3], 0xBC);
    const std::size_t mapSize = 6 + (ps[p + 4] << 8 | ps[p + 5]);
    EXPECT_EQ(ps[p + 12], 0x1B) << "H.264";
    EXPECT_EQ(ps[p + 13], 0xE0);
    EXPECT_EQ(Crc32Mpeg(&ps[p], mapSize), 0u) << "a valid CRC leaves no remainder";
    p += mapSize;
    ASSERT_EQ(ps[p + 3], 0xE0);
    // The length covers 3 bytes of flags and header size, 5 of PTS and the 100 of the unit, so the
    // payload starts 6 + 3 + 5 = 14 bytes into the packet.
    EXPECT_EQ((ps[p + 4] << 8 | ps[p + 5]), 3 + 5 + 100);
    EXPECT_EQ(ps[p + 7], 0x80) << "PTS only";
    EXPECT_EQ(ReadTimestamp(&ps[p + 9]), 90000);
    EXPECT_EQ(std::vector<uint8_t>(ps.begin() + p + 14, ps.end()), unit);

    std::vector<uint8_t> delta;
    PsMuxer().Mux(unit.data(), unit.size(), 93600, false, &delta);
    EXPECT_EQ(delta[14 + 3], 0xE0) << "no headers before a frame that is not a key frame";
}

TEST(PsMuxer, SplitsLargeFramesOverPesPacketsAndReadsThemBackAsOneFrame) {
    const std::vector<uint8_t> key = AccessUnit(5, 200000);
    const std::vector<uint8_t> delta = AccessUnit(1, 3000);
    std::vector<uint8_t> ps;
    PsMuxer muxer;
    muxer.Mux(key.data(), key.size(), 3600, true, &ps);
    muxer.Mux(delta.data(), delta.size(), 7200, false, &ps);
    std::size_t pes = 0;
    // Adding 4 on the left avoids the wrap that size() - 4 would give on a stream shorter than 4
    // bytes.
    for (std::size_t i = 0; i + 4 <= ps.size(); ++i) {
        pes += ps[i] == 0 && ps[i + 1] == 0 && ps[i + 2] == 1 && ps[i + 3] == 0xE0;
    }
    // A PES length has 16 bits, so three packets hold less than 196608 bytes and the 200000 of the
    // key frame need a fourth. The small frame takes one.
    EXPECT_EQ(pes, 4u + 1u);
    std::string error;
    const auto read = PsFile::FromBytes(ps, &error);
    ASSERT_NE(read, nullptr) << error;
    ASSERT_EQ(read->Frames().size(), 2u);
    EXPECT_TRUE(read->Frames()[0].key);
    EXPECT_FALSE(read->Frames()[1].key);
    EXPECT_EQ(read->Frames()[1].pts, 7200);
    // Equal sums show that the reader keeps the pack and system headers with their frame and loses
    // no byte.
    EXPECT_EQ(read->Frames()[0].data.size() + read->Frames()[1].data.size(), ps.size());
}

TEST(PsMuxer, SplitsAnAnnexBStreamAtItsDelimiters) {
    std::vector<uint8_t> stream;
    for (int type : {5, 1, 1}) {
        const auto unit = AccessUnit(type, 40);
        stream.insert(stream.end(), unit.begin(), unit.end());
    }
    const auto units = PsMuxer::SplitAccessUnits(stream);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0], AccessUnit(5, 40)) << "the four-byte start code stays with its unit";
    EXPECT_TRUE(PsMuxer::IsKeyFrame(units[0]));
    EXPECT_FALSE(PsMuxer::IsKeyFrame(units[2]));
}

TEST(PsFile, RefusesBytesWithoutAPack) {
    std::string error;
    // These bytes open with a video PES start code, but no pack header precedes it.
    EXPECT_EQ(PsFile::FromBytes({0x00, 0x00, 0x01, 0xE0, 0x00, 0x00}, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(PsFile::Load("/nonexistent/pattern.ps", &error), nullptr);
}
