/*
 * Checks the exact bytes that `RtpPacketizer` hands to its send callback and the text form of the
 * hello that names an SSRC. `Packets` sends one frame and collects what the callback receives, and
 * the tests then compare header fields at fixed offsets. A packetizer carries its sequence number
 * and timestamp from one call to the next, so the order of calls within a test is part of what it
 * expects. The hello tests cover both writing and reading, including text that is cut off or
 * malformed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Win/DebugOutput.h"
#include "Transport/Flumen/RtpHello.h"
#include "Transport/Flumen/RtpPacketizer.h"

namespace rtp_wire_test {

std::vector<std::string> Packets(RtpPacketizer& p, int len, int pt, int ext,
                                 long* result = nullptr) {
    std::string frame(static_cast<size_t>(len), '\0');
    // Gives neighbouring bytes different values, so a packet that starts at the wrong place in the
    // frame is noticed.
    for (int i = 0; i < len; ++i) frame[static_cast<size_t>(i)] = static_cast<char>(i * 7);
    std::vector<std::string> out;
    const long r =
        p.SendFrame(frame.data(), len, 0x01020304, pt, ext, [&](const char* d, int n) -> long {
            out.emplace_back(d, static_cast<size_t>(n));
            // Returns the running packet count, which lets a test see that `SendFrame` passes on
            // the result of its last send.
            return static_cast<long>(out.size());
        });
    if (result) *result = r;
    return out;
}

// `char` may be signed; without the cast a byte such as 0x90 could compare as negative.
uint8_t At(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

TEST(RtpPacketizer, TcpFramesCarryTheirLengthAndMarkTheLastPacket) {
    RtpPacketizer tcp(RtpPacketizer::Framing::kTcp);
    auto one = Packets(tcp, 1400, 96, 0x11223344);
    ASSERT_EQ(one.size(), 1u);
    // 2 length bytes, 12 of RTP header, 8 of extension and 1400 of payload. The length leaves
    // itself out: 1420 is 0x058C.
    ASSERT_EQ(one[0].size(), 1422u);
    EXPECT_EQ(At(one[0], 0), 0x05);
    EXPECT_EQ(At(one[0], 1), 0x8C);
    EXPECT_EQ(At(one[0], 2), 0x90);
    EXPECT_EQ(At(one[0], 3), 0x80 | 96);
    // Extension word as held in memory: least significant byte first.
    EXPECT_EQ(one[0].substr(14, 8), std::string("\x00\x00\x00\x01\x44\x33\x22\x11", 8));

    // One byte over the limit gives a second packet of 2 + 20 + 1 = 23 bytes, whose length field
    // reads 21, or 0x15.
    auto two = Packets(tcp, 1401, 96, 0);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].size(), 1422u);
    EXPECT_EQ(At(two[0], 3), 96);  // not marked
    EXPECT_EQ(two[1].size(), 23u);
    EXPECT_EQ(At(two[1], 0), 0x00);
    EXPECT_EQ(At(two[1], 1), 0x15);
    EXPECT_EQ(At(two[1], 3), 0x80 | 96);
    // The second call: sequence 2 and 3, timestamp 7200 on both packets; SSRC as given.
    EXPECT_EQ(two[0].substr(4, 10), std::string("\x00\x02\x00\x00\x1C\x20\x01\x02\x03\x04", 10));
    EXPECT_EQ(two[1].substr(4, 10), std::string("\x00\x03\x00\x00\x1C\x20\x01\x02\x03\x04", 10));
    // Offset 22 is the first payload byte, which must continue the frame at byte 1400: 9800 cut to
    // eight bits is 72.
    EXPECT_EQ(At(two[1], 22), static_cast<uint8_t>(1400 * 7));
}

TEST(RtpPacketizer, UdpDatagramsCarryTheirPayloadLengthAsExtensionWord) {
    RtpPacketizer udp(RtpPacketizer::Framing::kUdp);
    auto d = Packets(udp, 2880, 96, 12345);
    ASSERT_EQ(d.size(), 2u);
    for (const std::string& datagram : d) {
        ASSERT_EQ(datagram.size(), 1460u);
        // Each datagram carries 1440 bytes, 0x05A0, written low byte first. The 12345 passed in
        // does not appear. There is no length prefix, so the word sits at 12 + 4 = 16.
        EXPECT_EQ(datagram.substr(16, 4), std::string("\xA0\x05\x00\x00", 4));
    }
    EXPECT_EQ(At(d[0], 1), 96);
    EXPECT_EQ(At(d[1], 1), 0x80 | 96);
    auto small = Packets(udp, 5, 96, 0);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0].size(), 25u);
    EXPECT_EQ(small[0].substr(16, 4), std::string("\x05\x00\x00\x00", 4));
}

TEST(RtpPacketizer, PayloadTypesAreMappedOrRefused) {
    // Negative types become 96; others are cut to eight bits, so 256 + 98 gives 98. The sign has
    // to be looked at first: -100 cut that way is 156, which would be refused. With the marker
    // set, 72 and 73 would read as 200 and 201, which are RTCP packet types.
    struct Case {
        int given;
        int sent;  // -1: refused, nothing sent
    } cases[] = {{-1, 96},  {-100, 96}, {0, 0},   {98, 98}, {127, 127},     {128, -1},
                 {200, -1}, {72, -1},   {73, -1}, {256, 0}, {256 + 98, 98}, {256 + 72, -1}};
    RtpPacketizer udp(RtpPacketizer::Framing::kUdp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        long result = 0;
        auto d = Packets(udp, 10, c.given, 0, &result);
        if (c.sent < 0) {
            EXPECT_TRUE(d.empty());
            EXPECT_EQ(result, RtpPacketizer::kErrPayloadType);
        } else {
            ASSERT_EQ(d.size(), 1u);
            EXPECT_EQ(At(d[0], 1), 0x80 | c.sent);
            EXPECT_EQ(result, 1);  // the last send's result
        }
    }
}

TEST(RtpPacketizer, SessionsOfOneTransportShareOneSequenceSpace) {
    RtpPacketizer udp(RtpPacketizer::Framing::kUdp);
    auto a = Packets(udp, 10, 96, 0);
    auto b = Packets(udp, 10, 97, 0);
    // The second frame has another payload type, yet it continues with sequence 2 and timestamp
    // 7200 instead of starting its own count.
    EXPECT_EQ(a[0].substr(2, 6), std::string("\x00\x01\x00\x00\x0E\x10", 6));
    EXPECT_EQ(b[0].substr(2, 6), std::string("\x00\x02\x00\x00\x1C\x20", 6));
}

TEST(RtpHello, IsWrittenAndReadAsThePeersDo) {
    EXPECT_EQ(MakeHelloText(12345), "{SSRC:NOVU}///12345///");
    EXPECT_EQ(MakeHelloText(12345).size(), 22u);
    EXPECT_EQ(MakeHelloText(-7), "{SSRC:NOVU}///-7///");

    // `value` stays 0 until the closing slashes are found, but "abc" also reads as 0 with `closed`
    // true. So `closed`, not the value, tells whether a number field was complete.
    struct Case {
        std::string text;
        bool tagged, closed;
        int value;
    } cases[] = {
        {"{SSRC:NOVU}///-7///", true, true, -7},
        {"xx{SSRC:NOVU}///42///yy", true, true, 42},
        {"{SSRC:NOVU}///42", true, false, 0},
        {"{SSRC:NOVU}///", true, false, 0},
        {"{SSRC:NOVU}///4", true, false, 0},  // nothing behind the first character
        {"{SSRC:NOVU}///12x///", true, true, 12},
        {"{SSRC:NOVU}///abc///", true, true, 0},
        {"{SSRC:NOVU}///99999999999///", true, true, 2147483647},
        {std::string("{SSRC:NOVU}///5\0///", 19), true, false, 0},  // stops at the zero
        {std::string("\x80\x60\0{SSRC:NOVU}///5///", 22), false, false, 0},
        {"no tag here", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Lives for one case: untagged rows follow tagged ones and must not see their message.
        kvwin::DebugOutputCapture capture;
        const HelloReading r = ReadHello(c.text.data(), static_cast<int>(c.text.size()));
        EXPECT_EQ(r.tagged, c.tagged);
        EXPECT_EQ(r.closed, c.closed);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(capture.Contains("[SSRC]have been found."), c.tagged);
    }
    EXPECT_FALSE(ReadHello("", 0).tagged);
    EXPECT_FALSE(ReadHello(nullptr, 5).tagged);
    const std::string withMedia = "{SSRC:NOVU}///77///\x90\x60";
    // 11 bytes of tag, 3 slashes, 2 digits and 3 slashes make 19, the index at which the media
    // bytes begin.
    EXPECT_EQ(ReadHello(withMedia.data(), static_cast<int>(withMedia.size())).end, 19u);
}

}  // namespace rtp_wire_test
