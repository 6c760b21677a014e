#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Platform/Rtp/RtpPacket.h"
#include "Platform/Win/DebugOutput.h"
#include "Transport/Flumen/RtpStreamAssembler.h"

namespace rtp_stream_assembler_test {

// A 0x90 packet of the transport with a payload of `payloadSize` bytes of `fill`.
std::string Packet(size_t payloadSize, char fill = 'p', uint16_t sequence = 1) {
    std::string p =
        std::string("\x90\xE0", 2) + char(sequence >> 8) + char(sequence & 0xff) +
        std::string("\x00\x00\x0E\x10\x00\x00\x00\x4D\x00\x00\x00\x01\x07\x00\x00\x00", 16);
    return p + std::string(payloadSize, fill);
}

// A valid packet of the given first byte (CSRC count, padding, extension) around `payload`.
std::string PacketWith(uint8_t first, const std::string& payload) {
    std::string p = std::string(1, char(first)) + std::string("\x60\x00\x07", 3) +
                    std::string("\x00\x00\x0E\x10\x00\x00\x00\x4D", 8);
    for (int i = 0; i < (first & 0x0f); ++i) p += std::string("\x01\x02\x03\x04", 4);
    if (first & 0x10) p += std::string("\xAB\xAC\x00\x01\x09\x00\x00\x00", 8);
    p += payload;
    if (first & 0x20) p += std::string("\x00\x00\x03", 3);
    return p;
}

// Twelve bytes: a header without payload.
std::string MinimalPacket() { return PacketWith(0x80, ""); }

std::string Framed(const std::string& packet) {
    return std::string(1, char(packet.size() >> 8)) + char(packet.size() & 0xff) + packet;
}

class AssemblerTest : public ::testing::Test {
protected:
    void Push(const std::string& bytes) {
        assembler.Push(bytes.data(), static_cast<int>(bytes.size()));
    }

    std::vector<std::string> payloads;
    std::vector<uint32_t> extensions;
    RtpStreamAssembler assembler{[this](const RtpPacket& p) {
        payloads.emplace_back(reinterpret_cast<const char*>(p.GetPayload()), p.GetPayloadLength());
        extensions.push_back(p.GetFirstExtensionWord());
    }};
    kvwin::DebugOutputCapture capture;
};

TEST_F(AssemblerTest, AFullFramedPacketInOneChunkIsDeliveredAtOnce) {
    Push(Framed(Packet(1400)));
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0], std::string(1400, 'p'));
    EXPECT_EQ(extensions[0], 7u);
    // A length leads: no unframed attempt is made.
    EXPECT_FALSE(capture.Contains("Parsing error.\n"));
    EXPECT_EQ(assembler.GetFill(), 0u);
}

TEST_F(AssemblerTest, ASmallFramedPacketIsDeliveredWithoutWaitingForMore) {
    Push(Framed(Packet(0, 'e')));  // 22 bytes: a header alone
    Push(Framed(Packet(1400, 'a')) + Framed(Packet(1, 's')));  // a burst ending in 23 bytes
    ASSERT_EQ(payloads.size(), 3u);
    EXPECT_EQ(payloads[0], "");
    EXPECT_EQ(payloads[2], "s");
    EXPECT_EQ(assembler.GetFill(), 0u);
    Push(Framed(MinimalPacket()));  // 14 bytes
    ASSERT_EQ(payloads.size(), 4u);
    EXPECT_EQ(assembler.GetFill(), 0u);
}

// An unframed packet has no length: it is known to be whole once the next packet of its SSRC
// begins behind it.
TEST_F(AssemblerTest, AnUnframedPacketIsDeliveredWholeOnceWhatFollowsShowsItsEnd) {
    const std::string unframed = Packet(580, 'u', 1);
    Push(unframed.substr(0, 300));
    Push(unframed.substr(300));
    EXPECT_TRUE(payloads.empty());  // a cut packet parses too
    Push(Framed(Packet(40, 'f', 2)));
    ASSERT_EQ(payloads.size(), 2u);
    EXPECT_EQ(payloads[0], std::string(580, 'u'));
    EXPECT_EQ(payloads[1], std::string(40, 'f'));
}

TEST_F(AssemblerTest, UnframedPacketsInOneReadAreToldApart) {
    Push(Packet(100, 'a', 1) + Packet(200, 'b', 2) + Packet(10, 'c', 3));
    ASSERT_EQ(payloads.size(), 2u);  // the last one waits for its end
    EXPECT_EQ(payloads[0], std::string(100, 'a'));
    EXPECT_EQ(payloads[1], std::string(200, 'b'));
    Push(Packet(10, 'd', 4));
    ASSERT_EQ(payloads.size(), 3u);
    EXPECT_EQ(payloads[2], std::string(10, 'c'));
}

TEST_F(AssemblerTest, EveryValidFirstByteKeepsTheStreamInStep) {
    struct Case {
        const char* name;
        uint8_t first;
    } cases[] = {
        {"plain", 0x80},          {"one CSRC", 0x81},          {"fifteen CSRCs", 0x8F},
        {"extension", 0x90},      {"extension, CSRCs", 0x92},  {"padding", 0xA0},
        {"padding, extension", 0xB0}, {"everything", 0xB3},
    };
    std::string stream;
    for (const Case& c : cases) stream += Framed(PacketWith(c.first, c.name));
    for (size_t at = 0; at < stream.size(); at += 5) Push(stream.substr(at, 5));
    ASSERT_EQ(payloads.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(payloads[i], cases[i].name);
    EXPECT_EQ(assembler.GetFill(), 0u);
}

TEST_F(AssemblerTest, FramedPacketsSplitAnywhereArriveWhole) {
    std::string stream;
    for (int i = 0; i < 5; ++i)
        stream += Framed(Packet(100 + static_cast<size_t>(i) * 300, char('a' + i)));
    for (size_t at = 0; at < stream.size(); at += 7) Push(stream.substr(at, 7));
    ASSERT_EQ(payloads.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(payloads[i], std::string(100 + i * 300, char('a' + i)));
}

TEST_F(AssemblerTest, OverflowDropsEverythingBufferedWithTheNewChunk) {
    const std::string framed = Framed(Packet(1400));
    Push(framed.substr(0, 1000));  // waits for the rest, its length already taken
    ASSERT_EQ(assembler.GetFill(), 998u);
    Push(std::string(RtpStreamAssembler::kBufferSize - 998 + 1, 'z'));
    EXPECT_TRUE(capture.Contains("超出缓冲区范围\n"));
    EXPECT_EQ(assembler.GetFill(), 0u);
    Push(framed);
    ASSERT_EQ(payloads.size(), 1u);
}

TEST_F(AssemblerTest, APacketNotStartingRightReadsANewLength) {
    // Length 30, then a packet whose first byte is 0x42: out of step; its first two bytes
    // become the new length (0x42 0x00 is out of range, so the stream resynchronises on the
    // framed packet behind it).
    const std::string good = Framed(Packet(50, 'g'));
    Push(std::string("\x00\x1E", 2) + "\x42" + std::string(29, '\0') + good);
    EXPECT_TRUE(capture.Contains("[c]Get Packet Length："));
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0], std::string(50, 'g'));
}

TEST_F(AssemblerTest, ImplausibleLengthsResynchroniseInsteadOfOverrunning) {
    const std::string good = Framed(Packet(60, 'k'));
    struct Case {
        const char* name;
        std::string junk;
    } cases[] = {
        {"over the packet buffer", std::string("\xFF\xF0", 2) + std::string(40, '\x90')},
        {"1561", std::string("\x06\x19", 2) + std::string(30, 'x')},
        {"under a header", std::string("\x00\x05", 2) + std::string(30, 'x')},
        {"zero", std::string("\x00\x00", 2) + std::string(30, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        payloads.clear();
        Push(c.junk + good + good);
        ASSERT_EQ(payloads.size(), 2u);
        EXPECT_EQ(payloads[1], std::string(60, 'k'));
        EXPECT_EQ(assembler.GetFill(), 0u);
    }
}

TEST_F(AssemblerTest, APacketThatDoesNotParseIsDroppedAndTheNextOneCounts) {
    std::string bad = Packet(40);
    bad[0] = '\xA0';  // padding flag with a zero count at the end
    bad.back() = '\0';
    Push(Framed(bad) + Framed(Packet(40, 'n')));
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0], std::string(40, 'n'));
}

}  // namespace rtp_stream_assembler_test
