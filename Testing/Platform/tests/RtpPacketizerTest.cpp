/*
 * Checks how a frame is cut into RTP packets by reading the header bytes directly. Payloads hold
 * at most 1400 bytes, the last packet of a frame carries the marker bit, and a packetizer keeps
 * its sequence number from one frame to the next. The optional length extension adds to the packet
 * and does not shrink the payload.
 */
#include <gtest/gtest.h>

#include "Testing/Platform/RtpPacketizer.h"

using namespace kvtest;

TEST(RtpPacketizer, SplitsAFrameAndMarksItsLastPacket) {
    struct Case {
        std::size_t frame;
        std::vector<std::size_t> payloads;
    };
    // The sizes sit on both sides of the limit: 1400 still fits one packet, 1401 leaves a packet
    // of one byte, and 2800 must not produce an empty third.
    const Case cases[] = {
        {1, {1}}, {1400, {1400}}, {1401, {1400, 1}}, {2800, {1400, 1400}}, {2801, {1400, 1400, 1}},
    };
    for (const Case& test : cases) {
        // A new packetizer for each case restarts the sequence at 1, which the check on bytes 2
        // and 3 relies on.
        RtpPacketizer packetizer(0x01020304);
        const std::vector<uint8_t> frame(test.frame, 0x5A);
        const auto packets = packetizer.Packetize(frame.data(), frame.size(), 0xA1B2C3D4);
        ASSERT_EQ(packets.size(), test.payloads.size()) << test.frame;
        for (std::size_t i = 0; i < packets.size(); ++i) {
            const auto& packet = packets[i];
            ASSERT_EQ(packet.size(), RtpPacketizer::kHeaderSize + test.payloads[i]);
            EXPECT_EQ(packet[0], 0x80) << "version 2, no padding, extension or CSRC";
            EXPECT_EQ(packet[1], (i + 1 == packets.size() ? 0x80 : 0x00) | 96) << test.frame;
            EXPECT_EQ((packet[2] << 8 | packet[3]), static_cast<int>(1 + i));
            EXPECT_EQ(std::vector<uint8_t>(packet.begin() + 4, packet.begin() + 12),
                      (std::vector<uint8_t>{0xA1, 0xB2, 0xC3, 0xD4, 0x01, 0x02, 0x03, 0x04}));
        }
    }
}

TEST(RtpPacketizer, CarriesOneSequenceSpaceAcrossFramesAndWraps) {
    RtpPacketizer packetizer(7, 96, 65534);
    // 2000 bytes make two packets, 1400 + 600, so the first frame uses up 65534 and 65535 and the
    // second begins at 0.
    const std::vector<uint8_t> frame(2000, 0);
    const auto first = packetizer.Packetize(frame.data(), frame.size(), 0);
    const auto second = packetizer.Packetize(frame.data(), frame.size(), 3600);
    EXPECT_EQ((first[0][2] << 8 | first[0][3]), 65534);
    EXPECT_EQ((first[1][2] << 8 | first[1][3]), 65535);
    EXPECT_EQ((second[0][2] << 8 | second[0][3]), 0);
    EXPECT_EQ(second[0][7], 0x10) << "3600 = 0x0E10";
}

TEST(RtpPacketizer, CarriesThePayloadLengthInOneExtensionWordOnDemand) {
    RtpPacketizer packetizer(0x01020304);
    packetizer.CarryLengthExtension(true);
    const std::vector<uint8_t> frame(1700, 0x5A);
    const auto packets = packetizer.Packetize(frame.data(), frame.size(), 0);
    ASSERT_EQ(packets.size(), 2u);
    for (const auto& packet : packets) {
        const std::size_t payload =
            packet.size() - RtpPacketizer::kHeaderSize - RtpPacketizer::kExtensionSize;
        EXPECT_EQ(packet[0], 0x90) << "version 2 with an extension";
        // Two zero bytes, the word count 1, then the payload length with its low byte first: 1400
        // = 0x0578 is stored as 78 05, and 300 = 0x012C as 2C 01.
        EXPECT_EQ(std::vector<uint8_t>(packet.begin() + 12, packet.begin() + 20),
                  (std::vector<uint8_t>{0, 0, 0, 1, static_cast<uint8_t>(payload),
                                        static_cast<uint8_t>(payload >> 8), 0, 0}));
        EXPECT_EQ(packet.back(), 0x5A);
    }
    EXPECT_EQ(packets[0].size(), 20u + 1400u);
    EXPECT_EQ(packets[1].size(), 20u + 300u);
}
