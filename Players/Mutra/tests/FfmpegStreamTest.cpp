/*
 * Runs real H.264 video through the transforms and the frame parser and lets ffprobe judge the
 * result. Make encodes a short test pattern into a temporary folder, Transform feeds it in chunks
 * and joins the outputs, and KeyFlags has ffprobe decode a file and list which frames are key
 * frames. AccessUnits cuts a raw stream into frames, which the tests then wrap as program stream
 * packs or as DHAV frames. Frame counts, key flags or the video bytes must agree on both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "Players/Mutra/CMutra.h"
#include "Players/Mutra/CStreamTransform.h"
#include "Players/Mutra/FrameParser/CBaseFrameParser.h"
#include "Players/Mutra/Mux/PsOutput.h"
#include "Players/Mutra/Queue/EsFrame.h"
#include "Players/Mutra/tests/TestSupport.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"

namespace ffmpeg_stream_test {

// Two seconds at 25 frames a second are 50 frames, with at most 12 from one key frame to the next.
// Without B-frames, decoding and display order are the same, so time stamps can simply rise with
// the frame index.
const char kTestPattern[] =
    "-f lavfi -i testsrc=size=320x240:rate=25 -t 2 -c:v libx264 -g 12 -bf 0";

struct EsAccessUnit {
    Bytes data;
    bool key = false;
};

// Streams made by the ffmpeg program, read back with ffprobe.
class FfmpegStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kvtest::HaveProgram("ffmpeg") && kvtest::HaveProgram("ffprobe"))
            << "the ffmpeg and ffprobe programs are needed (scripts/setup installs them)";
    }

    std::string Make(const std::string& name, const std::string& options) {
        const std::string path = dir_.File(name);
        std::vector<std::string> args = kvtest::SplitArgs(
            "ffmpeg -hide_banner -loglevel error -y " + std::string(kTestPattern) + " " + options);
        // The path is added after the splitting, so a blank in the folder name cannot break it
        // into two arguments.
        args.push_back(path);
        const kvtest::ProgramResult made = kvtest::RunProgram(args);
        EXPECT_EQ(made.exitCode, 0) << "ffmpeg failed to make " << name << ": " << made.output;
        return path;
    }

    // ffprobe's key_frame flags of the decoded video frames, in order.
    static std::vector<int> KeyFlags(const std::string& path) {
        const kvtest::ProgramResult probe =
            kvtest::RunProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_frames",
                                "-show_entries", "frame=key_frame", path});
        EXPECT_EQ(probe.exitCode, 0) << "ffprobe failed on " << path;
        const std::string& out = probe.output;
        std::vector<int> flags;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            // rfind at position 0 is a prefix test. The prefix has ten characters, so line[10] is
            // the digit in "key_frame=1"; section marks and other lines fall through.
            if (line.rfind("key_frame=", 0) == 0) flags.push_back(line[10] == '1' ? 1 : 0);
        }
        return flags;
    }

    // The access units of a raw H.264 file, cut where ffprobe's packets lie.
    static std::vector<EsAccessUnit> AccessUnits(const std::string& path) {
        const kvtest::ProgramResult probe =
            kvtest::RunProgram({"ffprobe", "-v", "error", "-show_packets", "-show_entries",
                                "packet=pos,size,flags", "-of", "csv=p=0", path});
        EXPECT_EQ(probe.exitCode, 0);
        const std::string& out = probe.output;
        const Bytes es = ReadFileBytes(path);
        std::vector<EsAccessUnit> units;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            size_t size = 0, pos = 0;
            char flags[8] = {};
            // ffprobe prints the fields in its own order, size before pos, whatever order was
            // asked for. A line such as "1234,0,K__" gives 1234 bytes at offset 0 and a key frame;
            // lines that don't scan, or that reach past the file, are skipped. The width of 7
            // leaves room for the terminator in flags.
            if (std::sscanf(line.c_str(), "%zu,%zu,%7s", &size, &pos, flags) != 3 ||
                pos + size > es.size())
                continue;
            units.push_back({Bytes(es.begin() + static_cast<long>(pos),
                                   es.begin() + static_cast<long>(pos + size)),
                             flags[0] == 'K'});
        }
        return units;
    }

    static int Count(const std::vector<int>& flags, int value) {
        return static_cast<int>(std::count(flags.begin(), flags.end(), value));
    }

    // Feeds the chunks to a transform of `type` and joins its first `outputs` results.
    Bytes Transform(int type, const std::vector<Bytes>& chunks, size_t outputs) {
        OutputSink sink;
        {
            // The inner scope destroys the transform before the sink is read and before the sink
            // itself goes away.
            std::unique_ptr<CStreamTransform, TransformDeleter> t(CMutra::CreateObject(type));
            t->SetDataCallback(&OutputSink::OnData, &sink);
            for (const Bytes& c : chunks)
                EXPECT_EQ(t->InputData(c.data(), static_cast<int>(c.size()), 0), 0);
            EXPECT_TRUE(sink.WaitFor(outputs))
                << "only " << sink.Outputs().size() << " of " << outputs;
        }
        // Everything that reached the sink is joined, so an output beyond the awaited count would
        // show up in the caller's comparison.
        return sink.Joined();
    }

    // The last chunk may be shorter, and empty data gives no chunks. The piece size must be above
    // 0, or the loop would not advance.
    static std::vector<Bytes> Split(const Bytes& data, size_t piece) {
        std::vector<Bytes> chunks;
        for (size_t i = 0; i < data.size(); i += piece) {
            chunks.emplace_back(data.begin() + static_cast<long>(i),
                                data.begin() + static_cast<long>(std::min(data.size(), i + piece)));
        }
        return chunks;
    }

    kvtest::TempFolder dir_;
};

TEST_F(FfmpegStreamTest, TransportStreamBecomesAProgramStreamWithTheSameFrames) {
    struct Case {
        const char* options;
        int heldBack;  // an open-length PES is known complete only when the next one starts
    };
    // The first case makes ffmpeg write real PES lengths, so no frame waits for its successor. The
    // second leaves them open, and the last frame never comes out: 49 of 50.
    for (const Case& c : {Case{"-omit_video_pes_length 0", 0}, Case{"", 1}}) {
        const std::string ts = Make("in.ts", std::string("-f mpegts ") + c.options);
        const std::vector<int> tsFlags = KeyFlags(ts);
        // Guards against passing on an empty or broken probe, and keeps the subtraction below from
        // wrapping.
        ASSERT_GT(tsFlags.size(), 40u);
        const size_t frames = tsFlags.size() - static_cast<size_t>(c.heldBack);

        // 7 packets a chunk, as they come in one UDP datagram.
        const Bytes ps = Transform(7, Split(ReadFileBytes(ts), 7 * 188), frames);
        const std::string psPath = dir_.File("out.ps");
        WriteFileBytes(psPath, ps);
        const std::vector<int> psFlags = KeyFlags(psPath);
        EXPECT_EQ(psFlags.size(), frames) << c.options;
        // With key frames 12 apart, the last one is frame 48 and the frame held back is 49, so the
        // key counts match in the second case too.
        EXPECT_EQ(Count(psFlags, 1), Count(tsFlags, 1)) << c.options;
    }
}

TEST_F(FfmpegStreamTest, FrameParserAgreesWithFfprobeOnAProgramStream) {
    // One pack per frame, as a device's program stream comes; ffmpeg's own program
    // stream muxer spreads frames over fixed-size packs, so its access units are
    // packed here.
    const std::vector<EsAccessUnit> units = AccessUnits(Make("in.h264", "-f h264"));
    ASSERT_GT(units.size(), 40u);
    Bytes ps;
    PsOutput mux;
    for (size_t i = 0; i < units.size(); ++i) {
        EsFrame frame;
        frame.kind = units[i].key ? EsFrame::kKeyFrame : EsFrame::kOtherFrame;
        // One frame lasts 90000 / 25 = 3600 ticks. Starting at 90000 avoids a PTS of 0, which
        // would be written as no time stamp, and makes the first SCR 0 instead of a wrapped value.
        frame.pts = 90000 + static_cast<int64_t>(i) * 3600;
        frame.data = units[i].data;
        const int n = mux.MuxFrame(frame);
        // The multiplexer is reused, so each result is copied out before the next frame is muxed.
        ps.insert(ps.end(), mux.Data(), mux.Data() + n);
    }
    const std::string psPath = dir_.File("in.ps");
    WriteFileBytes(psPath, ps);
    const std::vector<int> flags = KeyFlags(psPath);
    // ffprobe must decode one frame per access unit, or comparing by index below would pair the
    // wrong frames.
    ASSERT_EQ(flags.size(), units.size());

    std::vector<PsPacket> packets;
    ASSERT_TRUE(ReadProgramStream(ps, packets));
    PsPacket last;  // a pack header ends the last frame
    last.bytes = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0x3A, 0xA7, 0xF8};
    packets.push_back(last);
    FrameSink sink;
    {
        // The parser is destroyed at the end of this scope, before the frames are read and while
        // the sink is still alive.
        std::unique_ptr<CFrameParser, void (*)(CFrameParser*)> parser(
            CMutra::CreateParserObject(96), &CMutra::DestroyParserObject);
        parser->SetDataCallback(&FrameSink::OnFrame, &sink);
        // The parser gets one whole packet per call: pack header, system header, map or PES.
        for (const PsPacket& p : packets)
            ASSERT_EQ(parser->InputData(p.bytes.data(), static_cast<int>(p.bytes.size())), 0);
        ASSERT_TRUE(sink.WaitFor(flags.size()));
    }
    const std::vector<ParsedFrame> frames = sink.Frames();
    ASSERT_EQ(frames.size(), flags.size());
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].info.notKey == 0, flags[i] == 1) << "frame " << i;
    EXPECT_EQ(Count(flags, 1),
              static_cast<int>(
                  std::count_if(units.begin(), units.end(), [](const auto& u) { return u.key; })));
}

TEST_F(FfmpegStreamTest, DhavFramesInPiecesBecomeTheSameVideo) {
    const std::string esPath = Make("in.h264", "-f h264");
    const std::vector<EsAccessUnit> units = AccessUnits(esPath);
    ASSERT_GT(units.size(), 40u);
    std::vector<Bytes> chunks;
    for (size_t i = 0; i < units.size(); ++i) {
        // The test uses a 40-byte head for key frames and a 32-byte one for others, so the payload
        // does not start at a fixed offset.
        Bytes head(units[i].key ? 40 : 32, 0);
        head[0] = 'D', head[1] = 'H', head[2] = 'A', head[3] = 'V';
        head[4] = units[i].key ? 0xFD : 0xFC;
        // The time field at offset 20 rises by 40 a frame, 1000 / 25. Frame 49 gives 1960, well
        // within 16 bits.
        PutLe16(head, 20, static_cast<uint16_t>(i * 40));
        Bytes tail = {'d', 'h', 'a', 'v', 0, 0, 0, 0};
        // The tail repeats the size of the whole frame, head and tail included: a key unit of 5000
        // bytes gives 40 + 5000 + 8 = 5048, stored as B8 13 00 00.
        PutLe32(tail, 4, static_cast<uint32_t>(head.size() + units[i].data.size() + tail.size()));
        // Each frame is split on its own, so no chunk spans two frames. 5048 bytes make five
        // chunks of 1000 and one of 48; a cut can also fall inside the tail.
        for (Bytes& piece : Split(head + units[i].data + tail, 1000))
            chunks.push_back(std::move(piece));
    }
    const Bytes ps = Transform(6, chunks, units.size());
    std::vector<PsPacket> packets;
    ASSERT_TRUE(ReadProgramStream(ps, packets));
    // Equality with the whole file shows that no byte of head or tail leaked into the video and
    // that none was lost at a chunk border.
    EXPECT_EQ(VideoPayload(packets), ReadFileBytes(esPath));
    const std::string psPath = dir_.File("out.ps");
    WriteFileBytes(psPath, ps);
    const std::vector<int> flags = KeyFlags(psPath);
    EXPECT_EQ(flags.size(), units.size());
    EXPECT_EQ(Count(flags, 1),
              static_cast<int>(
                  std::count_if(units.begin(), units.end(), [](const auto& u) { return u.key; })));
}

}  // namespace ffmpeg_stream_test
