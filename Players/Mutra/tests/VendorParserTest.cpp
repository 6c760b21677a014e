/*
 * Feeds hand-built chunks of six vendor layouts to transforms made by type number, then checks the
 * program stream that reaches the callback. The builders set the header bytes the tests rely on
 * and fill the rest with a constant, so a wrong offset shows up as a wrong payload or stamp.
 * Output is collected in a sink: a test feeds, waits for the expected count, and then reads the
 * outputs by index. The last test drives the time stamp accumulator directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Players/Mutra/CMutra.h"
#include "Players/Mutra/CStreamTransform.h"
#include "Players/Mutra/Parsers/PtsAccumulator.h"
#include "Players/Mutra/tests/TestSupport.h"

namespace vendor_parser_test {

using Transform = std::unique_ptr<CStreamTransform, TransformDeleter>;

// One transform with a sink; the transform goes first, so no callback outlives the sink.
class VendorParserTest : public ::testing::Test {
protected:
    // Returns void because the ASSERT_ macros can only be used in functions that do.
    void Make(int type) {
        transform_.reset(CMutra::CreateObject(type));
        ASSERT_TRUE(transform_);
        ASSERT_EQ(transform_->SetDataCallback(&OutputSink::OnData, &sink_), 0);
    }
    int Feed(const Bytes& chunk) {
        return transform_->InputData(chunk.data(), static_cast<int>(chunk.size()), 0);
    }
    // The program stream of the n-th output, split into packets.
    std::vector<PsPacket> Packets(size_t n) {
        std::vector<PsPacket> packets;
        // at(n) throws when output n has not arrived, so a test calls WaitFor before this.
        EXPECT_TRUE(ReadProgramStream(sink_.Outputs().at(n), packets));
        return packets;
    }
    static std::vector<uint8_t> Ids(const std::vector<PsPacket>& packets) {
        std::vector<uint8_t> ids;
        for (const PsPacket& p : packets) ids.push_back(p.id);
        return ids;
    }

    // Declared before transform_ because members are destroyed in reverse order.
    OutputSink sink_;
    Transform transform_;
};

// A key frame is expected as pack header, system header, program stream map and one video PES. The
// PES is last in both layouts, which is why the tests read the PTS from back().
const std::vector<uint8_t> kKeyLayout = {0xBA, 0xBB, 0xBC, 0xE0};
const std::vector<uint8_t> kOtherLayout = {0xBA, 0xE0};

// The payload starts at offset 88 in a key frame and at 28 in any other; byte 16 is 0 for a key
// frame and 1 otherwise.
Bytes Kv3Frame(bool key, uint32_t stamp, const Bytes& payload) {
    Bytes b(key ? 88 : 28, 0x55);
    b[0] = 0, b[1] = 0, b[2] = 1, b[3] = 0xB3;
    PutLe32(b, 4, stamp);
    b[16] = key ? 0 : 1;
    return b + payload;
}

// The header is 64 bytes for kind '2' and 52 for the rest. The stamp's low 32 bits go
// little-endian to offset 16 and bits 32 to 39 to byte 20, so 0x100000010 is stored as 10 00 00 00
// 01.
Bytes SzrmFrame(char kind, uint64_t stamp, const Bytes& payload) {
    Bytes b(kind == '2' ? 64 : 52, 0x55);
    b[1] = static_cast<uint8_t>(kind);
    PutLe32(b, 16, static_cast<uint32_t>(stamp));
    b[20] = static_cast<uint8_t>(stamp >> 32);
    return b + payload;
}

// The stamp sits at offset 8 and the key flag at byte 24, where 1 means key, the reverse of
// Kv3Frame.
Bytes JvcHead(bool key, uint32_t stamp) {
    Bytes b(40, 0x55);
    b[0] = 'U', b[1] = 'L', b[2] = 'X', b[3] = 'R';
    PutLe32(b, 8, stamp);
    b[24] = key ? 1 : 0;
    return b;
}

// After the start code comes 0x66, whose low five bits are 6, the H.264 type of an SEI unit.
Bytes VendorSei() {
    Bytes sei(248, 0x66);
    sei[0] = 0, sei[1] = 0, sei[2] = 0, sei[3] = 1;
    return sei;
}

// The header is 40 bytes for type 0xFD and 32 otherwise. The tail repeats the name in lower case
// and gives the length of the whole frame, tail included: 40 + 3000 + 8 = 3048 for a 3000-byte
// payload.
Bytes Dhav(uint8_t type, uint16_t stamp, const Bytes& payload) {
    Bytes b(type == 0xFD ? 40 : 32, 0x55);
    b[0] = 'D', b[1] = 'H', b[2] = 'A', b[3] = 'V';
    b[4] = type;
    PutLe16(b, 20, stamp);
    Bytes tail = {'d', 'h', 'a', 'v', 0, 0, 0, 0};
    PutLe32(tail, 4, static_cast<uint32_t>(b.size() + payload.size() + 8));
    return b + payload + tail;
}

TEST_F(VendorParserTest, ProgramStreamPassesUnchangedAndOtherChunksAreRefused) {
    Make(1);
    const Bytes audio = Bytes{0, 0, 1, 0xC0, 0, 2} + Pattern(2, 1);
    const Bytes pack = Bytes{0, 0, 1, 0xBA} + Pattern(10, 2);
    // A chunk that is not passed on still returns 0, so only the list of outputs tells the cases
    // apart. The pack is fed last, so an earlier chunk that got through would stand before it.
    EXPECT_EQ(Feed(audio), 0);
    EXPECT_EQ(Feed(Pattern(3, 0)), 0);
    EXPECT_EQ(Feed(pack), 0);
    ASSERT_TRUE(sink_.WaitFor(1));
    EXPECT_EQ(sink_.Outputs(), std::vector<Bytes>{pack});
}

TEST_F(VendorParserTest, Kv3FramesGivePayloadAndAccumulatedStamps) {
    Make(2);
    Feed(Pattern(100, 9));  // no 00 00 01 B3: dropped
    Feed(Kv3Frame(true, 2000, Pattern(50, 1)));
    Feed(Kv3Frame(false, 2040, Pattern(30, 2)));
    ASSERT_TRUE(sink_.WaitFor(2));
    const auto key = Packets(0);
    EXPECT_EQ(Ids(key), kKeyLayout);
    EXPECT_EQ(VideoPayload(key), Pattern(50, 1));
    // Stamps are scaled by 90 to PTS units: 2000 becomes 180000.
    EXPECT_EQ(key.back().pts, 2000 * 90);
    const auto other = Packets(1);
    EXPECT_EQ(Ids(other), kOtherLayout);
    EXPECT_EQ(VideoPayload(other), Pattern(30, 2));
    EXPECT_EQ(other.back().pts, 2040 * 90);
}

TEST_F(VendorParserTest, SzrmFramesGivePayloadAndFortyBitStamp) {
    Make(3);
    Feed(SzrmFrame('4', 1, Pattern(20, 7)));  // neither '2' nor '3': nothing
    Feed(SzrmFrame('2', 1000, {}));           // empty payload: nothing
    Feed(SzrmFrame('2', 0x100000010ull, Pattern(20, 1)));
    Feed(SzrmFrame('3', 1040, Pattern(20, 2)));
    ASSERT_TRUE(sink_.WaitFor(2));
    ASSERT_EQ(sink_.Outputs().size(), 2u);
    const auto key = Packets(0);
    EXPECT_EQ(Ids(key), kKeyLayout);
    EXPECT_EQ(VideoPayload(key), Pattern(20, 1));
    // The PES carries the low 33 bits of the stamp times 90.
    EXPECT_EQ(key.back().pts, static_cast<int64_t>((0x100000010ull * 90) & ((1ull << 33) - 1)));
    const auto other = Packets(1);
    EXPECT_EQ(Ids(other), kOtherLayout);
    EXPECT_EQ(VideoPayload(other), Pattern(20, 2));
    // This stamp is lower than the one before it, yet the PTS must still be 1040 * 90 = 93600.
    EXPECT_EQ(other.back().pts, 1040 * 90);
}

TEST_F(VendorParserTest, HisensePassesPacksAndWrapsBarePayloadBigEndian) {
    Make(4);
    const Bytes pack = Bytes{0, 0, 1, 0xBA} + Pattern(20, 1);
    const Bytes bare = Pattern(70000, 2);
    Feed(pack);
    Feed(bare);
    ASSERT_TRUE(sink_.WaitFor(2));
    EXPECT_EQ(sink_.Outputs()[0], pack);
    const Bytes wrapped = sink_.Outputs()[1];
    // A PES length field has 16 bits, so 70000 bytes need two packets of 65535 and 4465 bytes,
    // each behind a 6-byte header.
    ASSERT_EQ(wrapped.size(), bare.size() + 12);
    EXPECT_EQ(Bytes(wrapped.begin(), wrapped.begin() + 6), (Bytes{0, 0, 1, 0xE0, 0xFF, 0xFF}));
    // The second header follows the first packet at 6 + 65535. Its length 4465 is 0x1171, high
    // byte first: 0x11, 0x71.
    EXPECT_EQ(Bytes(wrapped.begin() + 6 + 65535, wrapped.begin() + 12 + 65535),
              (Bytes{0, 0, 1, 0xE0, (70000 - 65535) >> 8, (70000 - 65535) & 0xFF}));
    // Joining the bytes behind both headers must give the input back, with nothing lost at the
    // split.
    Bytes unwrapped(wrapped.begin() + 6, wrapped.begin() + 6 + 65535);
    unwrapped.insert(unwrapped.end(), wrapped.begin() + 12 + 65535, wrapped.end());
    EXPECT_EQ(unwrapped, bare);
}

TEST_F(VendorParserTest, JvcCutsTheVendorSeiOutOfKeyFrames) {
    Make(5);
    const Bytes before = Bytes{0, 0, 0, 1, 0x67} + Pattern(10, 1);
    const Bytes after = Bytes{0, 0, 0, 1, 0x65} + Pattern(30, 2);
    Feed(JvcHead(true, 3600) + before + VendorSei() + after);
    // In a frame that is not key, the 248 bytes after the head are skipped whatever they hold;
    // 0x44 is no start code.
    Feed(JvcHead(false, 7200) + Bytes(248, 0x44) + Pattern(25, 3));
    Feed(JvcHead(true, 10800) + after);  // no vendor SEI: handed on whole
    Feed(JvcHead(true, 14400) + before + Bytes{0, 0, 0, 1, 0x66, 1, 2});  // SEI cut short: dropped
    Feed(JvcHead(false, 18000) + Pattern(26, 4));  // shorter than its head: dropped
    // Fed after the two dropped frames: as it must come out fourth, it shows that they gave no
    // output.
    Feed(JvcHead(false, 21600) + Bytes(248, 0x44) + Pattern(5, 5));
    ASSERT_TRUE(sink_.WaitFor(4));
    ASSERT_EQ(sink_.Outputs().size(), 4u);
    const auto key = Packets(0);
    EXPECT_EQ(Ids(key), kKeyLayout);
    EXPECT_EQ(VideoPayload(key), before + after);
    // These stamps are used as PTS directly, without the factor 90.
    EXPECT_EQ(key.back().pts, 3600);
    const auto other = Packets(1);
    EXPECT_EQ(Ids(other), kOtherLayout);
    EXPECT_EQ(VideoPayload(other), Pattern(25, 3));
    EXPECT_EQ(other.back().pts, 7200);
    EXPECT_EQ(VideoPayload(Packets(2)), after);
    EXPECT_EQ(VideoPayload(Packets(3)), Pattern(5, 5));
    EXPECT_EQ(Packets(3).back().pts, 21600);
}

TEST_F(VendorParserTest, DhavWholeFrameAndFrameInPiecesGiveTheSamePayload) {
    Make(6);
    const Bytes payload = Pattern(3000, 1);
    const Bytes frame = Dhav(0xFD, 40, payload);
    Bytes control = Dhav(0xF0, 0, Pattern(10, 3));
    EXPECT_EQ(Feed(control), 0);  // refused before it is queued
    Feed(frame);
    // The 3048-byte frame is cut at 100 and 2000, so the tail arrives only with the third piece.
    // Its stamp equals that of the whole frame before it, so the two outputs can match byte for
    // byte, PTS included.
    Feed(Bytes(frame.begin(), frame.begin() + 100));
    Feed(Bytes(frame.begin() + 100, frame.begin() + 2000));
    Feed(Bytes(frame.begin() + 2000, frame.end()));
    ASSERT_TRUE(sink_.WaitFor(2));
    ASSERT_EQ(sink_.Outputs().size(), 2u);
    EXPECT_EQ(sink_.Outputs()[0], sink_.Outputs()[1]);
    const auto packets = Packets(0);
    EXPECT_EQ(Ids(packets), kKeyLayout);
    EXPECT_EQ(VideoPayload(packets), payload) << "payload from offset 40, without the dhav tail";
    EXPECT_EQ(packets.back().pts, 40 * 90);
}

TEST_F(VendorParserTest, DhavStampsWrapAtSixteenBits) {
    Make(6);
    Feed(Dhav(0xFD, 65530, Pattern(10, 1)));
    Feed(Dhav(0xFC, 4, Pattern(10, 2)));
    ASSERT_TRUE(sink_.WaitFor(2));
    const auto first = Packets(0);
    const auto second = Packets(1);
    EXPECT_EQ(Ids(second), kOtherLayout);
    EXPECT_EQ(VideoPayload(second), Pattern(10, 2)) << "payload from offset 32";
    // From 65530 to 4 is a step of 10 modulo 65536, and 10 * 90 = 900.
    EXPECT_EQ(second.back().pts - first.back().pts, 900);
}

TEST_F(VendorParserTest, DhavUnfinishedFrameIsDroppedAtTheNextStart) {
    Make(6);
    const Bytes lost = Dhav(0xFD, 40, Pattern(500, 1));
    const Bytes next = Dhav(0xFC, 80, Pattern(600, 2));
    Feed(Bytes(lost.begin(), lost.begin() + 200));  // its end never comes
    // This piece begins with a new DHAV start, so the 200 bytes held from the lost frame must not
    // end up in the output.
    Feed(Bytes(next.begin(), next.begin() + 300));
    Feed(Bytes(next.begin() + 300, next.end()));
    Feed(Bytes(0x80001, 0x11));  // larger than the assembly buffer: dropped
    // The same frame is sent again to show that assembly still works after the oversized chunk.
    Feed(Bytes(next.begin(), next.begin() + 300));
    Feed(Bytes(next.begin() + 300, next.end()));
    ASSERT_TRUE(sink_.WaitFor(2));
    EXPECT_EQ(VideoPayload(Packets(0)), Pattern(600, 2));
    EXPECT_EQ(VideoPayload(Packets(1)), Pattern(600, 2));
}

TEST(PtsAccumulatorTest, DropsBackBelowTwoToTheThirtyThree) {
    struct Step {
        uint64_t difference;
        int64_t pts;
    };
    const int64_t wrap = PtsAccumulator::kWrap;
    PtsAccumulator acc;
    // The fourth step reaches kWrap exactly and is expected to give 1, not 0: the drop is kWrap -
    // 1. The last step then counts on from 1 to 0x100000000.
    for (const Step& s : {Step{0xFFFFFFFF, 0xFFFFFFFF}, Step{0xFFFFFFFF, 0x1FFFFFFFE},
                          Step{1, wrap - 1}, Step{1, 1}, Step{0xFFFFFFFF, 0x100000000}}) {
        EXPECT_EQ(acc.Advance(s.difference), s.pts);
    }
    PtsAccumulator big;
    big.Advance(wrap - 10);
    // A step past the limit drops by the same amount: kWrap + 10 becomes 11.
    EXPECT_EQ(big.Advance(20), wrap + 10 - (wrap - 1));
}

}  // namespace vendor_parser_test
