/*
 * Checks the program stream writer byte by byte, first through PsOutput and then through the
 * MuxParam layer with two streams. MakeFrame builds a frame with known payload, MuxFrame or MuxPes
 * writes it to the output's buffer, and Result copies out what the last call produced. Exact
 * header bytes are compared for one PTS; the other tests parse the result with ReadProgramStream
 * and check sizes, time stamps and order. Refused input must leave a count of 0 and a usable
 * multiplexer.
 */
#include <gtest/gtest.h>

#include "Players/Mutra/Mux/MuxParam.h"
#include "Players/Mutra/Mux/PsOutput.h"
#include "Players/Mutra/Queue/EsFrame.h"
#include "Players/Mutra/tests/TestSupport.h"

namespace ps_output_test {

// Belongs to a frame with PTS 180000: PackScr reads 90000 from it, one second less, and
// PackMuxRate 3753.
const Bytes kPackHeader180000 = {0x00, 0x00, 0x01, 0xBA, 0x44, 0x00, 0x16,
                                 0xFC, 0x84, 0x01, 0x00, 0x3A, 0xA7, 0xF8};
const Bytes kSystemHeader = {0x00, 0x00, 0x01, 0xBB, 0x00, 0x09, 0x80, 0x1F,
                             0x41, 0xFC, 0x20, 0xFF, 0xE0, 0xE0, 0x20};
const Bytes kStreamMap = {0x00, 0x00, 0x01, 0xBC, 0x00, 0x14, 0xE1, 0xFF, 0x00,
                          0x00, 0x00, 0x0A, 0x1B, 0xE0, 0x00, 0x06, 0x0A, 0x04,
                          0x65, 0x6E, 0x67, 0x00, 0x56, 0x02, 0x69, 0xB6};

// The seed is fixed at 3, so a test can rebuild the expected payload as Pattern(size, 3).
EsFrame MakeFrame(int kind, int64_t pts, size_t size) {
    EsFrame frame;
    frame.kind = kind;
    frame.pts = pts;
    frame.data = Pattern(size, 3);
    return frame;
}

Bytes Result(const PsOutput& out) { return Bytes(out.Data(), out.Data() + out.Count()); }

// There is no range check: from + count must lie within b, so the tests check the total size first
// where it matters.
Bytes Slice(const Bytes& b, size_t from, size_t count) {
    return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + count));
}

TEST(PsOutputTest, KeyFrameWritesTheExactHeaders) {
    PsOutput out;
    // The parts lie end to end: pack header at 0, system header at 14, stream map at 29, PES
    // header at 55 and payload at 69, 1069 bytes in all.
    ASSERT_EQ(out.MuxFrame(MakeFrame(EsFrame::kKeyFrame, 180000, 1000)), 14 + 15 + 26 + 14 + 1000);
    const Bytes ps = Result(out);
    EXPECT_EQ(Slice(ps, 0, 14), kPackHeader180000);
    EXPECT_EQ(Slice(ps, 14, 15), kSystemHeader);
    EXPECT_EQ(Slice(ps, 29, 26), kStreamMap);
    // The length 03 F0 is 1008: three bytes of flags and header length, five of PTS and the 1000
    // payload bytes.
    const Bytes pesHeader = {0x00, 0x00, 0x01, 0xE0, 0x03, 0xF0, 0x80,
                             0x80, 0x05, 0x21, 0x00, 0x0B, 0x7E, 0x41};
    EXPECT_EQ(Slice(ps, 55, 14), pesHeader);
    EXPECT_EQ(Slice(ps, 69, 1000), Pattern(1000, 3));
}

TEST(PsOutputTest, OtherFrameHasOnlyPackHeaderAndPes) {
    PsOutput out;
    out.MuxFrame(MakeFrame(EsFrame::kOtherFrame, 180000, 1000));
    std::vector<PsPacket> packets;
    ASSERT_TRUE(ReadProgramStream(Result(out), packets));
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].bytes, kPackHeader180000);
    EXPECT_EQ(packets[1].id, 0xE0);
    EXPECT_EQ(packets[1].pts, 180000);
    EXPECT_EQ(packets[1].payload, Pattern(1000, 3));
}

TEST(PsOutputTest, CutsFramesIntoPesPacketsOfAtMost65500Bytes) {
    struct Case {
        size_t size;
        std::vector<size_t> pieces;
    };
    // The cases lie at the limit, one byte over it and well beyond: 200000 is 3 * 65500 + 3500.
    // Even a full piece with its PTS has a length of 65508, which fits the 16-bit field.
    for (const Case& c : {Case{65500, {65500}}, Case{65501, {65500, 1}},
                          Case{200000, {65500, 65500, 65500, 3500}}}) {
        PsOutput out;
        out.MuxFrame(MakeFrame(EsFrame::kOtherFrame, 180000, c.size));
        std::vector<PsPacket> packets;
        ASSERT_TRUE(ReadProgramStream(Result(out), packets)) << c.size;
        ASSERT_EQ(packets.size(), c.pieces.size() + 1) << c.size;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            // The first packet is the pack header, so piece i is packet i + 1.
            const PsPacket& pes = packets[i + 1];
            EXPECT_EQ(pes.payload.size(), c.pieces[i]) << c.size;
            EXPECT_EQ(pes.hasPts, i == 0) << c.size;
            if (i > 0) {
                EXPECT_EQ(Slice(pes.bytes, 6, 3), (Bytes{0x80, 0x00, 0x00}));
            }
        }
        EXPECT_EQ(VideoPayload(packets), Pattern(c.size, 3));
    }
}

TEST(PsOutputTest, PtsZeroGivesPesWithoutTimeStamp) {
    PsOutput out;
    out.MuxFrame(MakeFrame(EsFrame::kOtherFrame, 0, 10));
    const Bytes ps = Result(out);
    // Without a PTS the PES header shrinks from 14 to 9 bytes, and the length is 3 + 10 = 13, or
    // 0x0D.
    ASSERT_EQ(ps.size(), 14u + 9 + 10);
    EXPECT_EQ(Slice(ps, 14, 9), (Bytes{0x00, 0x00, 0x01, 0xE0, 0x00, 0x0D, 0x80, 0x00, 0x00}));
}

TEST(PsOutputTest, ScrRunsOneSecondBehindAndWrapsBelowIt) {
    for (int64_t pts :
         {int64_t{45000}, int64_t{90000}, int64_t{180000}, (int64_t{1} << 33) + 90005}) {
        PsOutput out;
        out.MuxFrame(MakeFrame(EsFrame::kKeyFrame, pts, 1));
        std::vector<PsPacket> packets;
        ASSERT_TRUE(ReadProgramStream(Result(out), packets));
        // The SCR is kept to 33 bits. A PTS of 45000 gives -45000, which wraps to 8589889592; 2^33
        // + 90005 gives 5.
        const uint64_t expected = static_cast<uint64_t>(pts - 90000) & ((uint64_t{1} << 33) - 1);
        EXPECT_EQ(PackScr(packets[0]), expected) << pts;
        EXPECT_EQ(PackMuxRate(packets[0]), 3753) << pts;
        EXPECT_EQ(packets[0].bytes[8] & 0x03, 0) << "SCR extension must stay 0";
    }
}

TEST(PsOutputTest, FrameOfUnknownKindWritesNothing) {
    PsOutput out;
    out.MuxFrame(MakeFrame(EsFrame::kKeyFrame, 180000, 10));
    EXPECT_EQ(out.MuxFrame(MakeFrame(2, 180000, 10)), 0);
    // The count drops to 0 as well, so the frame muxed before cannot be taken for the result of
    // the refused call.
    EXPECT_EQ(out.Count(), 0);
}

TEST(PsOutputTest, FrameTooLargeForTheBufferIsRefusedWhole) {
    PsOutput out;
    EXPECT_EQ(out.MuxFrame(MakeFrame(EsFrame::kKeyFrame, 180000, PsOutput::kBufferSize)), 0);
    // The largest frame that still fits: headers and 17 PES headers.
    const size_t fits = PsOutput::kBufferSize - 14 - 15 - 26 - 14 - 16 * 9;
    // Of the 17 pieces the first has a 14-byte header with PTS and the other 16 have 9 bytes each.
    // This frame fills the buffer to the last byte, and one byte more is refused.
    EXPECT_EQ(out.MuxFrame(MakeFrame(EsFrame::kKeyFrame, 180000, fits)), PsOutput::kBufferSize);
    EXPECT_EQ(out.MuxFrame(MakeFrame(EsFrame::kKeyFrame, 180000, fits + 1)), 0);
    // The multiplexer is still usable afterwards.
    EXPECT_EQ(out.MuxFrame(MakeFrame(EsFrame::kOtherFrame, 180000, 10)), 14 + 14 + 10);
}

TEST(PsOutputTest, MuxPesPutsHeadersBeforeTheUnchangedPes) {
    const Bytes pes = Bytes{0x00, 0x00, 0x01, 0xE0, 0x00, 0x07, 0x80, 0x00, 0x00} + Pattern(4, 1);
    PsOutput out;
    ASSERT_EQ(out.MuxPes(pes.data(), static_cast<int>(pes.size())),
              static_cast<int>(14 + 15 + 26 + pes.size()));
    const Bytes ps = Result(out);
    EXPECT_EQ(Slice(ps, 14, 15), kSystemHeader);
    EXPECT_EQ(Slice(ps, 29, 26), kStreamMap);
    EXPECT_EQ(Slice(ps, 55, pes.size()), pes);
    std::vector<PsPacket> packets;
    ASSERT_TRUE(ReadProgramStream(ps, packets));
    // This PES has no PTS, so the SCR is worked out from 0 and wraps to 2^33 - 90000.
    EXPECT_EQ(PackScr(packets[0]), (uint64_t{1} << 33) - 90000);
}

TEST(MuxParamTest, RefusesAnEighthStream) {
    MuxParam mux;
    for (int i = 1; i <= MuxParam::kMaxStreams; ++i)
        EXPECT_EQ(mux.AddStream(std::make_unique<EsFormat>()), i);
    // AddStream hands out numbers from 1, the same numbers QueueBlock takes; -1 means there is no
    // room left.
    EXPECT_EQ(mux.AddStream(std::make_unique<EsFormat>()), -1);
}

TEST(MuxParamTest, ListsEveryStreamAndMultiplexesInDtsOrder) {
    MuxParam mux;
    mux.AddStream(std::make_unique<EsFormat>());
    auto audio = std::make_unique<EsFormat>();
    audio->category = EsFormat::kAudio;
    audio->streamId = 0xBD80;  // private stream 1, sub-stream 0x80
    audio->streamType = 0x81;
    audio->bufferSize = 4096;
    // An empty language leaves the descriptor out of this stream's map entry, which the size check
    // below relies on.
    audio->language[0] = 0;
    mux.AddStream(std::move(audio));

    Block late;
    late.pts = late.dts = 200000;
    late.key = 1;
    late.data = Pattern(5, 1);
    Block early;
    early.pts = early.dts = 100000;
    early.data = Pattern(6, 2);
    // The later block is queued first, so the order of the output can only come from the DTS.
    mux.QueueBlock(1, std::move(late));
    mux.QueueBlock(2, std::move(early));
    Bytes out(4096);
    // Multiplex returns the number of bytes written, and the buffer is cut to it so that the
    // reader meets no unused tail.
    out.resize(static_cast<size_t>(mux.Multiplex(MuxParam::Mode::kPacketize, out.data(), 4096)));

    std::vector<PsPacket> packets;
    ASSERT_TRUE(ReadProgramStream(out, packets));
    ASSERT_EQ(packets.size(), 6u);  // pack, private PES; pack, system header, map, video PES
    EXPECT_EQ(packets[1].id, 0xBD);
    // A 0x8n sub-stream carries its id and three more bytes; the DTS equal to the PTS of
    // a non-video stream leaves the PTS alone.
    EXPECT_EQ(packets[1].payload, (Bytes{0x80, 0, 0, 0} + Pattern(6, 2)));
    // The two top bits of this byte tell which time stamps follow: 0x80 for a PTS alone, 0xC0 for
    // PTS and DTS.
    EXPECT_EQ(packets[1].bytes[7] & 0xC0, 0x80);
    // The video DTS, equal to its PTS, is written beside it.
    EXPECT_EQ(packets[5].bytes[7] & 0xC0, 0xC0);
    // Stream entries start at byte 12, three bytes each. The audio buffer of 4096 bytes is written
    // as 32 units of 128, hence C0 20.
    EXPECT_EQ(Slice(packets[3].bytes, 12, 6), (Bytes{0xE0, 0xE0, 0x20, 0xBD, 0xC0, 0x20}));
    // 16 fixed bytes, 10 for the video entry with its language descriptor and 4 for the audio
    // entry without one.
    EXPECT_EQ(packets[4].bytes.size(), 16u + 10 + 4);
    // Each stream adds 1501000 bits a second, and the rate counts units of 400 bits, rounded up.
    // One stream gives 3753, the two here 7505.
    EXPECT_EQ(PackMuxRate(packets[0]), (1501000 * 2 + 399) / 400);
}

}  // namespace ps_output_test
