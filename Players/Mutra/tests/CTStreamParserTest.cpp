/*
 * Builds MPEG transport streams by hand and checks what the type 7 transform makes of them. Pat
 * and Pmt announce the video PID, VideoPes wraps elementary stream bytes with a PTS, and Packetize
 * cuts the result into 188-byte packets through TsPacket. The fixture feeds these and collects
 * results in an OutputSink. A key PES is expected back as a program stream with headers, another
 * PES as bare PES bytes, and nothing before both tables have been seen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Players/Mutra/CMutra.h"
#include "Players/Mutra/CStreamTransform.h"
#include "Players/Mutra/tests/TestSupport.h"

namespace ct_stream_parser_test {

constexpr int kPmtPid = 0x1000;
constexpr int kVideoPid = 0x100;
constexpr int kAudioPid = 0x101;

// One 188-byte packet; a short payload sits behind adaptation field stuffing.
Bytes TsPacket(int pid, const Bytes& payload, bool start) {
    // Every byte starts as 0xFF, so adaptation field bytes not set below are already valid
    // stuffing.
    Bytes p(188, 0xFF);
    p[0] = 0x47;
    // Bit 0x40 marks a packet in which a PES or section starts; the PID's upper five bits share
    // the byte. The start of PID 0x100 gives 41 00.
    p[1] = static_cast<uint8_t>((start ? 0x40 : 0) | pid >> 8);
    p[2] = static_cast<uint8_t>(pid);
    // Only the first 184 bytes fit after the 4-byte header and anything longer is cut off, so
    // callers pass at most one packet's worth.
    if (payload.size() >= 184) {
        p[3] = 0x10;
        std::copy(payload.begin(), payload.begin() + 184, p.begin() + 4);
        return p;
    }
    p[3] = 0x30;
    // Header, length byte, adaptation field and payload must add up to 188. A 10-byte payload gets
    // 173 adaptation bytes and starts at 178; a 183-byte one gets a length of 0 and so no flags
    // byte.
    const size_t adaptation = 183 - payload.size();
    p[4] = static_cast<uint8_t>(adaptation);
    if (adaptation > 0) p[5] = 0x00;
    std::copy(payload.begin(), payload.end(), p.begin() + 5 + static_cast<long>(adaptation));
    return p;
}

// An adaptation field alone, as a PCR carrier sends it.
Bytes PcrOnlyPacket(int pid) {
    Bytes p(188, 0xFF);
    p[0] = 0x47, p[1] = static_cast<uint8_t>(pid >> 8), p[2] = static_cast<uint8_t>(pid),
    p[3] = 0x20;
    // A length of 183 fills the packet after its first five bytes, leaving no room for payload.
    p[4] = 183, p[5] = 0x10;
    return p;
}

Bytes Pat(int pointer = 0) {
    Bytes s = {0x00,
               0xB0,
               0x11,
               0x00,
               0x01,
               0xC1,
               0x00,
               0x00,
               0x00,
               0x00,
               0xE0,
               0x10,  // program 0: the network PID, passed over
               0x00,
               0x01,
               static_cast<uint8_t>(0xE0 | kPmtPid >> 8),
               static_cast<uint8_t>(kPmtPid & 0xFF),
               0xDE,
               0xAD,
               0xBE,
               0xEF};
    // The pointer field counts the filler bytes between itself and the section. With pointer 2 the
    // section starts at payload byte 3, so a parser that ignores the field misreads the table.
    Bytes payload(1 + static_cast<size_t>(pointer), 0xFF);
    payload[0] = static_cast<uint8_t>(pointer);
    return TsPacket(0, payload + s, true);
}

Bytes Pmt() {
    Bytes s = {0x02, 0xB0, 0x1C, 0x00, 0x01, 0xC1, 0x00, 0x00, 0xE1, 0x00, 0xF0, 0x00,
               // an audio entry with a descriptor first, then the H.264 video
               0x0F, static_cast<uint8_t>(0xE0 | kAudioPid >> 8),
               static_cast<uint8_t>(kAudioPid & 0xFF), 0xF0, 0x03, 0x0A, 0x01, 0x00, 0x1B,
               static_cast<uint8_t>(0xE0 | kVideoPid >> 8), static_cast<uint8_t>(kVideoPid & 0xFF),
               0xF0, 0x00, 0xDE, 0xAD, 0xBE, 0xEF};
    return TsPacket(kPmtPid, Bytes{0x00} + s, true);
}

// A video PES with a PTS; PES_packet_length 0 when `openLength`.
Bytes VideoPes(const Bytes& es, int64_t pts, bool openLength) {
    // The 33-bit PTS is spread over five bytes of 3, 8, 7, 8 and 7 bits, with marker bits between.
    // A PTS of 90000 becomes 21 00 05 BF 21.
    Bytes pes = {0,
                 0,
                 1,
                 0xE0,
                 0,
                 0,
                 0x80,
                 0x80,
                 0x05,
                 static_cast<uint8_t>(0x21 | (pts >> 29 & 0x0E)),
                 static_cast<uint8_t>(pts >> 22),
                 static_cast<uint8_t>(pts >> 14 | 1),
                 static_cast<uint8_t>(pts >> 7),
                 static_cast<uint8_t>(pts << 1 | 1)};
    // The length field does not count the six bytes up to and including itself, so it is 8 more
    // than the elementary stream: 313 for the 305 bytes of kOtherEs.
    const size_t length = pes.size() - 6 + es.size();
    if (!openLength) {
        pes[4] = static_cast<uint8_t>(length >> 8);
        pes[5] = static_cast<uint8_t>(length);
    }
    return pes + es;
}

// Only the first packet carries the start flag. A PES of 319 bytes becomes packets with 184 and
// 135 payload bytes, the second padded by TsPacket.
Bytes Packetize(int pid, const Bytes& pes) {
    Bytes ts;
    for (size_t offset = 0; offset < pes.size(); offset += 184) {
        const size_t n = std::min<size_t>(184, pes.size() - offset);
        ts = ts + TsPacket(pid,
                           Bytes(pes.begin() + static_cast<long>(offset),
                                 pes.begin() + static_cast<long>(offset + n)),
                           offset == 0);
    }
    return ts;
}

// A key access unit of 445 bytes: the low five bits of the bytes after the start codes give NAL
// types 9, 7, 8 and 5, that is delimiter, SPS, PPS and IDR slice.
const Bytes kKeyEs = Bytes{0, 0, 0, 1, 0x09, 0xF0, 0, 0, 0, 1, 0x67} + Pattern(20, 1) +
                     Bytes{0, 0, 0, 1, 0x68} + Pattern(4, 2) + Bytes{0, 0, 0, 1, 0x65} +
                     Pattern(400, 3);
// NAL type 1, a slice of a picture that is not IDR, 305 bytes in all.
const Bytes kOtherEs = Bytes{0, 0, 0, 1, 0x41} + Pattern(300, 4);

class CTStreamParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        transform_.reset(CMutra::CreateObject(7));
        ASSERT_TRUE(transform_);
        ASSERT_EQ(transform_->SetDataCallback(&OutputSink::OnData, &sink_), 0);
    }
    void Feed(const Bytes& chunk) {
        ASSERT_EQ(transform_->InputData(chunk.data(), static_cast<int>(chunk.size()), 0), 0);
    }
    // Call it after WaitFor: at() throws when output n has not arrived yet.
    std::vector<PsPacket> Packets(size_t n) {
        std::vector<PsPacket> packets;
        EXPECT_TRUE(ReadProgramStream(sink_.Outputs().at(n), packets));
        return packets;
    }

    // Declared before the transform so that it is destroyed after it; the transform holds a
    // pointer to this sink.
    OutputSink sink_;
    std::unique_ptr<CStreamTransform, TransformDeleter> transform_;
};

TEST_F(CTStreamParserTest, IgnoresVideoUntilTheTablesAreKnown) {
    Feed(Packetize(kVideoPid, VideoPes(Pattern(500, 9), 1000, false)));
    Feed(Pat(2) + Pmt());
    const Bytes key = VideoPes(kKeyEs, 90000, false);
    Feed(Packetize(kVideoPid, key));
    ASSERT_TRUE(sink_.WaitFor(1));
    const auto packets = Packets(0);
    // Pack header, system header, stream map and the PES. The PES sent before the tables would
    // have come out first had it been kept.
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_EQ(packets[1].id, 0xBB);
    EXPECT_EQ(packets[2].id, 0xBC);
    EXPECT_EQ(packets[3].bytes, key) << "a key PES follows the headers unchanged";
}

TEST_F(CTStreamParserTest, KeyPesIsMuxedAndOtherPesHandedOnUnchanged) {
    const Bytes other = VideoPes(kOtherEs, 93600, false);
    // Its NAL unit has a three-byte start code where the other streams use four bytes; it must
    // still come out, byte for byte.
    const Bytes unknown = VideoPes(Bytes{0, 0, 1, 0x41} + Pattern(50, 5), 97200, false);
    Feed(Pat() + Pmt() + Packetize(kVideoPid, VideoPes(kKeyEs, 90000, false)) +
         Packetize(kVideoPid, other) + Packetize(kVideoPid, unknown));
    ASSERT_TRUE(sink_.WaitFor(3));
    EXPECT_EQ(Packets(0).size(), 4u);
    EXPECT_EQ(sink_.Outputs()[1], other);
    EXPECT_EQ(sink_.Outputs()[2], unknown);
}

TEST_F(CTStreamParserTest, PacketWithoutPayloadDoesNotEndTheChunk) {
    const Bytes pes = Packetize(kVideoPid, VideoPes(kKeyEs, 90000, false));
    // The 459-byte PES takes three packets, and the one without payload goes between the first
    // two. The frame must survive the gap whole.
    Feed(Pat() + Pmt() + Bytes(pes.begin(), pes.begin() + 188) + PcrOnlyPacket(kVideoPid) +
         Bytes(pes.begin() + 188, pes.end()));
    ASSERT_TRUE(sink_.WaitFor(1));
    EXPECT_EQ(VideoPayload(Packets(0)), kKeyEs);
}

TEST_F(CTStreamParserTest, OpenLengthPesIsAssembledToTheNextStartAndSplit) {
    const Bytes bigEs = kKeyEs + Pattern(150000, 6);
    // With the length field at 0, the end of a PES shows only when the next one starts. Three are
    // fed and two come out; the third stays held.
    Feed(Pat() + Pmt() + Packetize(kVideoPid, VideoPes(bigEs, 180000, true)));
    Feed(Packetize(kVideoPid, VideoPes(kOtherEs, 183600, true)));
    Feed(Packetize(kVideoPid, VideoPes(kOtherEs, 187200, true)));
    ASSERT_TRUE(sink_.WaitFor(2));
    const auto key = Packets(0);
    ASSERT_GE(key.size(), 6u);
    EXPECT_EQ(key[3].pts, 180000);
    size_t pieces = 0;
    for (const PsPacket& p : key) {
        if (p.id != 0xE0) continue;
        ++pieces;
        EXPECT_EQ(static_cast<size_t>(p.bytes[4] << 8 | p.bytes[5]), p.bytes.size() - 6)
            << "length big-endian";
        EXPECT_EQ(p.hasPts, pieces == 1);
    }
    // The 150445 bytes split into 65500, 65500 and 19445, and only the first piece carries the
    // PTS.
    EXPECT_EQ(pieces, 3u);
    EXPECT_EQ(VideoPayload(key), bigEs);
    // The open-length PES handed on unchanged gets its length.
    std::vector<PsPacket> other;
    // The reader sizes a packet from its length field; a field still at 0 would give 6 bytes, too
    // few for a PES header, and fail the read.
    ASSERT_TRUE(ReadProgramStream(sink_.Outputs()[1], other));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].payload, kOtherEs);
}

TEST_F(CTStreamParserTest, NewAssociationTableHoldsVideoUntilItsMap) {
    const Bytes first = VideoPes(kKeyEs, 90000, false);
    const Bytes lost = VideoPes(kOtherEs, 93600, false);
    // Three extra bytes make this PES differ from the lost one, so the comparison tells which of
    // them came through.
    const Bytes kept = VideoPes(kOtherEs + Pattern(3, 7), 97200, false);
    Feed(Pat() + Pmt() + Packetize(kVideoPid, first) + Pat() + Packetize(kVideoPid, lost) + Pmt() +
         Packetize(kVideoPid, kept));
    ASSERT_TRUE(sink_.WaitFor(2));
    EXPECT_EQ(sink_.Outputs()[1], kept);
}

TEST_F(CTStreamParserTest, ShortAndMalformedPacketsAreIgnored) {
    Bytes badAdaptation = TsPacket(kVideoPid, Pattern(10, 1), true);
    // An adaptation length of 190 would put the payload at byte 195, beyond the packet's 188.
    badAdaptation[4] = 190;
    Feed(Pattern(100, 1));  // under one packet
    // The last packet's payload ends inside the PES length field, so there is no full header to
    // read.
    Feed(Pat() + Pmt() + badAdaptation + TsPacket(kVideoPid, Bytes{0, 0, 1, 0xE0, 0}, true));
    const Bytes pes = VideoPes(kOtherEs, 93600, false);
    // The remainder consists of sync bytes, so only its size tells that it is not a packet.
    Feed(Packetize(kVideoPid, pes) + Bytes(100, 0x47));  // a remainder of under 188 bytes
    ASSERT_TRUE(sink_.WaitFor(1));
    EXPECT_EQ(sink_.Outputs()[0], pes);
}

}  // namespace ct_stream_parser_test
