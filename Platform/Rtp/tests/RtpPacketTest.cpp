/*
 * Feeds hand-built packets to RtpPacket and checks what it reports. Header and Join put the bytes
 * together, and a table runs accepted and refused layouts through one loop. Separate tests then
 * cover the field values, the packet without an extension and the reuse of one object after a
 * failure. The byte vectors have to outlive the packet, which points into them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Rtp/RtpPacket.h"

namespace {

using Bytes = std::vector<uint8_t>;

// V=2 header with the given first two bytes, sequence 0x1234, timestamp 0x01020304,
// SSRC 0xA0B0C0D0.
Bytes Header(uint8_t b0, uint8_t b1) {
    return {b0, b1, 0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0xA0, 0xB0, 0xC0, 0xD0};
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The offset and length are compared only for kOk; refused cases carry zeros there.
struct Case {
    const char* name;
    Bytes packet;
    RtpParseResult result;
    size_t payloadOffset;
    size_t payloadLength;
};

}  // namespace

TEST(RtpPacket, ParsesOrRejectsByTheRulesOfRfc3550) {
    const Bytes payload = {1, 2, 3, 4, 5};
    // Profile 0, a length of one word, then that word: 8 bytes, which moves the payload from
    // offset 12 to 20.
    const Bytes ext = {0x00, 0x00, 0x00, 0x01, 0xA0, 0x05, 0x00, 0x00};
    // The first header byte selects the layout: 0x82 has two CSRCs, 0x90 an extension, 0xA0
    // padding. 0x8F announces 15 CSRCs, so the header would need 12 + 60 = 72 bytes where only 17
    // exist. Nine extension words need 36 bytes after offset 16, but the packet ends at 20. A
    // padding count of 200 exceeds the 2 bytes behind the header.
    const Case cases[] = {
        {"plain", Join(Header(0x80, 0x60), payload), RtpParseResult::kOk, 12, 5},
        {"empty payload", Header(0x80, 0x60), RtpParseResult::kOk, 12, 0},
        {"two csrcs", Join(Join(Header(0x82, 0x60), Bytes(8, 7)), payload), RtpParseResult::kOk, 20,
         5},
        {"extension", Join(Join(Header(0x90, 0x60), ext), payload), RtpParseResult::kOk, 20, 5},
        {"padding 3", Join(Join(Header(0xA0, 0x60), payload), {0, 0, 3}), RtpParseResult::kOk, 12,
         5},
        {"short", Bytes(11, 0x80), RtpParseResult::kTooShort, 0, 0},
        {"version 1", Join(Header(0x40, 0x60), payload), RtpParseResult::kBadVersion, 0, 0},
        {"version 0", Join(Header(0x05, 0x8C), payload), RtpParseResult::kBadVersion, 0, 0},
        {"csrcs past end", Join(Header(0x8F, 0x60), payload), RtpParseResult::kTooShort, 0, 0},
        {"extension header cut", Join(Header(0x90, 0x60), {0, 0}), RtpParseResult::kTooShort, 0, 0},
        {"extension words past end", Join(Header(0x90, 0x60), {0, 0, 0, 9, 1, 2, 3, 4}),
         RtpParseResult::kTooShort, 0, 0},
        {"padding count 0", Join(Join(Header(0xA0, 0x60), payload), {0}),
         RtpParseResult::kBadPadding, 0, 0},
        {"padding over payload", Join(Header(0xA0, 0x60), {1, 200}), RtpParseResult::kBadPadding, 0,
         0},
        {"marker pt 72", Join(Header(0x80, 0x80 | 72), payload),
         RtpParseResult::kReservedPayloadType, 0, 0},
        {"marker pt 73", Join(Header(0x80, 0x80 | 73), payload),
         RtpParseResult::kReservedPayloadType, 0, 0},
        {"pt 72 without marker", Join(Header(0x80, 72), payload), RtpParseResult::kOk, 12, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RtpPacket packet;
        // A mismatch ends the whole test, so later rows are not run; the trace names the row that
        // failed.
        ASSERT_EQ(packet.Parse(c.packet.data(), c.packet.size()), c.result);
        if (c.result != RtpParseResult::kOk) {
            EXPECT_EQ(packet.GetPayload(), nullptr);
            EXPECT_EQ(packet.GetSsrc(), 0u);
            continue;
        }
        // Comparing addresses proves that the payload is not copied. For the empty payload this is
        // the end of the buffer, not null.
        EXPECT_EQ(packet.GetPayload(), c.packet.data() + c.payloadOffset);
        EXPECT_EQ(packet.GetPayloadLength(), c.payloadLength);
    }
}

TEST(RtpPacket, ReportsHeaderFields) {
    const Bytes ext = {0x00, 0x00, 0x00, 0x01, 0xA0, 0x05, 0x00, 0x00};
    // 0x91 sets the extension bit and one CSRC. Header, CSRC and extension take 12 + 4 + 8 = 24
    // bytes, the whole packet, so no payload is left.
    const Bytes bytes = Join(Join(Header(0x91, 0x80 | 96), {0xCA, 0xFE, 0xBA, 0xBE}), ext);
    RtpPacket packet;
    ASSERT_EQ(packet.Parse(bytes.data(), bytes.size()), RtpParseResult::kOk);
    EXPECT_TRUE(packet.HasMarker());
    EXPECT_EQ(packet.GetPayloadType(), 96);
    EXPECT_EQ(packet.GetSequenceNumber(), 0x1234);
    EXPECT_EQ(packet.GetTimestamp(), 0x01020304u);
    EXPECT_EQ(packet.GetSsrc(), 0xA0B0C0D0u);
    ASSERT_EQ(packet.GetCsrcCount(), 1);
    EXPECT_EQ(packet.GetCsrc(0), 0xCAFEBABEu);
    // One past the last CSRC yields 0 instead of reading the extension bytes behind it.
    EXPECT_EQ(packet.GetCsrc(1), 0u);
    EXPECT_EQ(packet.GetExtensionProfile(), 0);
    EXPECT_EQ(packet.GetExtensionWords(), 1u);
    // The word the senders write least significant byte first: A0 05 00 00 is 1440.
    EXPECT_EQ(packet.GetFirstExtensionWord(), 1440u);
    EXPECT_EQ(packet.GetPayloadLength(), 0u);
}

TEST(RtpPacket, WithoutExtensionTheFirstWordIsZero) {
    // The nines would come out as the word if the payload were mistaken for an extension.
    const Bytes bytes = Join(Header(0x80, 0x60), {9, 9, 9, 9});
    RtpPacket packet;
    ASSERT_EQ(packet.Parse(bytes.data(), bytes.size()), RtpParseResult::kOk);
    EXPECT_FALSE(packet.HasExtension());
    EXPECT_EQ(packet.GetFirstExtensionWord(), 0u);
}

TEST(RtpPacket, AFailedParseForgetsAnEarlierPacket) {
    const Bytes good = Join(Header(0x80, 0x60), {1});
    const Bytes bad = Header(0x40, 0x60);
    RtpPacket packet;
    ASSERT_EQ(packet.Parse(good.data(), good.size()), RtpParseResult::kOk);
    EXPECT_EQ(packet.Parse(bad.data(), bad.size()), RtpParseResult::kBadVersion);
    EXPECT_EQ(packet.GetPayloadLength(), 0u);
    // Both headers carry 0x1234, so 0 shows that neither packet's number remains.
    EXPECT_EQ(packet.GetSequenceNumber(), 0u);
    // The length alone would be enough here; it is the null pointer that is refused.
    EXPECT_EQ(packet.Parse(nullptr, 20), RtpParseResult::kTooShort);
}
