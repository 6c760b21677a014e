/*
 * Checks how program stream packets are gathered into frames and how these are flagged. The
 * fixture feeds a factory-made parser through InputData and waits on the sink, since delivery need
 * not have happened when the call returns. The key frame table drives a parser through
 * ProcessInline and reads the sink at once. In both, a following pack header is what completes a
 * video frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Players/Mutra/CMutra.h"
#include "Players/Mutra/FrameParser/CBaseFrameParser.h"
#include "Players/Mutra/tests/TestSupport.h"

namespace c_base_frame_parser_test {

struct ParserDeleter {
    void operator()(CFrameParser* p) const { CMutra::DestroyParserObject(p); }
};

Bytes Pack() { return Bytes{0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0x3A, 0xA7, 0xF8}; }
Bytes SystemHeader() { return Bytes{0, 0, 1, 0xBB, 0, 3} + Pattern(3, 1); }
Bytes StreamMap() { return Bytes{0, 0, 1, 0xBC, 0, 4} + Pattern(4, 2); }

Bytes Pes(uint8_t id, const Bytes& payload) {
    // The length field counts the three header bytes behind it plus the payload: 35 payload bytes
    // give 38, written as 0x00 0x26.
    const size_t length = 3 + payload.size();
    return Bytes{0,    0, 1, id, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length),
                 0x80, 0, 0} +
           payload;
}

class CBaseFrameParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        parser_.reset(CMutra::CreateParserObject(99));
        ASSERT_TRUE(parser_);
        ASSERT_EQ(parser_->SetDataCallback(&FrameSink::OnFrame, &sink_), 0);
    }
    void Feed(const Bytes& b) {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(parser_->InputData(b.data(), static_cast<int>(b.size())), 0);
    }

    // Declared before the parser and so destroyed after it, which keeps the callback's target
    // alive as long as the parser.
    FrameSink sink_;
    std::unique_ptr<CFrameParser, ParserDeleter> parser_;
};

TEST_F(CBaseFrameParserTest, HandsOnAFrameWhenTheNextPackArrives) {
    const Bytes video1 = Pes(0xE0, Bytes{0, 0, 0, 1, 0x41} + Pattern(30, 3));
    const Bytes video2 = Pes(0xE0, Pattern(40, 4));
    const Bytes audio = Pes(0xC0, Pattern(12, 5));
    Feed(Pack());
    Feed(SystemHeader());
    Feed(StreamMap());
    Feed(video1);
    Feed(audio);
    Feed(Pes(0xBD, Pattern(8, 6)));  // private stream 1: ignored
    Feed(Pattern(8, 7));             // no start code: ignored
    Feed(video2);
    ASSERT_TRUE(sink_.WaitFor(1));
    ASSERT_EQ(sink_.Frames().size(), 1u) << "no video frame before the next pack";
    // Audio comes out first although video1 was fed earlier, as it does not wait for a pack.
    EXPECT_EQ(sink_.Frames()[0].data, audio);
    EXPECT_EQ(sink_.Frames()[0].info.audio, 1);
    Feed(Pack());
    ASSERT_TRUE(sink_.WaitFor(2));
    const ParsedFrame frame = sink_.Frames()[1];
    // Headers and both video packets appear in feeding order as one run of bytes; the audio, the
    // private stream and the bytes without a start code are absent.
    EXPECT_EQ(frame.data, Pack() + SystemHeader() + StreamMap() + video1 + video2);
    EXPECT_EQ(frame.info.audio, 0);
    EXPECT_EQ(frame.info.notKey, 1);
}

TEST_F(CBaseFrameParserTest, FrameLargerThanTheBufferIsCutToWhatFitted) {
    const Bytes piece = Pes(0xE0, Pattern(60000, 1));
    Feed(Pack());
    size_t fitted = Pack().size();
    for (int i = 0; i < 10; ++i) {
        Feed(piece);
        // Mirrors the expected cut: a piece goes in whole or not at all. Each is 60009 bytes, so
        // ten and the pack come to 600104.
        if (fitted + piece.size() <= CBaseFrameParser::kFrameBufferSize) fitted += piece.size();
    }
    Feed(Pack());
    // The pack before ends the oversized frame, and this one ends a frame holding just a pack,
    // which shows that gathering starts afresh.
    Feed(Pack());
    ASSERT_TRUE(sink_.WaitFor(2));
    EXPECT_EQ(sink_.Frames()[0].data.size(), fitted);
    EXPECT_EQ(sink_.Frames()[1].data, Pack());
}

TEST_F(CBaseFrameParserTest, RefusesEmptyInputAndNullCallback) {
    const uint8_t byte = 0;
    EXPECT_EQ(parser_->InputData(&byte, 0), -1);
    EXPECT_EQ(parser_->InputData(nullptr, 4), -1);
    EXPECT_EQ(parser_->SetDataCallback(&FrameSink::OnFrame, nullptr), -1);
    EXPECT_EQ(parser_->SetDataCallback(nullptr, &sink_), -1);
}

TEST(CBaseFrameParserKeyTest, MarksKeyFramesByTheirFirstNalUnits) {
    struct Case {
        const char* name;
        Bytes payload;
        unsigned char notKey;
    };
    // The low five bits of the byte behind the start code are the H.264 NAL type: 0x67 gives 7,
    // 0x68 gives 8, 0x65 gives 5 and 0x41 gives 1.
    const Bytes sps = Bytes{0, 0, 0, 1, 0x67} + Pattern(8, 1);
    const Bytes pps = Bytes{0, 0, 0, 1, 0x68} + Pattern(3, 2);
    const Bytes idr = Bytes{0, 0, 0, 1, 0x65} + Pattern(20, 3);
    const Bytes slice = Bytes{0, 0, 0, 1, 0x41} + Pattern(20, 4);
    const Bytes aud = {0, 0, 0, 1, 0x09, 0xF0};
    const Case cases[] = {
        {"parameter sets then IDR", sps + pps + idr, 0},
        {"slice", slice, 1},
        {"three-byte start code", Bytes{0, 0, 1, 0x41} + Pattern(20, 5), 0},
        {"SPS alone before a slice", sps + slice, 1},
        {"access unit delimiter before parameter sets", aud + sps + pps + idr, 0},
        {"access unit delimiter before a slice", aud + slice, 1},
        {"parameter sets only", sps + pps, 0},
    };
    for (const Case& c : cases) {
        CBaseFrameParser parser;
        FrameSink sink;
        parser.SetDataCallback(&FrameSink::OnFrame, &sink);
        // A pack with stuffing and a padding packet come first; the scan steps over them.
        Bytes pack = Pack() + Bytes{0xFF, 0xFF};
        // The low three bits give the number of stuffing bytes: 0xFA & 7 is 2, matching the two
        // 0xFF bytes appended above.
        pack[13] = 0xFA;
        for (const Bytes& chunk : {pack, StreamMap(), Pes(0xE0, c.payload), Pack()}) {
            ASSERT_EQ(parser.ProcessInline(chunk.data(), static_cast<int>(chunk.size())), 0);
        }
        ASSERT_EQ(sink.Frames().size(), 1u) << c.name;
        EXPECT_EQ(sink.Frames()[0].info.notKey, c.notKey) << c.name;
    }
}

}  // namespace c_base_frame_parser_test
