// FFmpeg's own RTP muxer as the media server: what it sends must arrive as frames or packets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Transport/Birra/tests/UdpTestPeer.h"
#include "Transport/Flumen/AvTransmitter.h"
#include "Transport/Flumen/tests/RecordingNotifier.h"

using KvDOMAIN::InetAddress;

namespace ffmpeg_rtp_test {

constexpr int kFrames = 10;
constexpr int kSsrc = 1234;

class FfmpegRtpTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
        ASSERT_EQ(transmitter.Init(), 0);
        ASSERT_EQ(transmitter.SetSessionBasePort(InetAddress("127.0.0.1", 0), kUdpClientSession),
                  0);
        session = transmitter.StartAvSession(1, kUdpClientSession, 98, nullptr);
        base = transmitter.GetLocalBasePort(session);
        ASSERT_GT(base, 0);
    }
    void TearDown() override { transmitter.Fini(); }

    // FFmpeg sends from a port of its own choosing, as a media server behind NAT would:
    // the stream is recognised by its SSRC and its host.
    void SendTestPattern() {
        const std::string command =
            "ffmpeg -nostdin -hide_banner -loglevel error -f lavfi "
            "-i testsrc=size=320x240:rate=25 -frames:v " +
            std::to_string(kFrames) +
            " -c:v libx264 -preset ultrafast -g 5 -threads 1 -f rtp -ssrc " +
            std::to_string(kSsrc) +
            " -payload_type 96 -rtpflags skip_rtcp -sdp_file /dev/null "
            "'rtp://127.0.0.1:" +
            std::to_string(base) + "?pkt_size=1200'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    RecordingNotifier notifier;
    AvTransmitter transmitter{&notifier};
    UdpTestPeer signalled;  // the address the platform named for the stream
    long session = -1;
    int base = 0;
};

TEST_P(FfmpegRtpTest, DeliversWhatFfmpegSends) {
    const bool frameMode = GetParam();
    ASSERT_EQ(transmitter.SetReceiveDataMode(session, frameMode), 0);
    ASSERT_EQ(transmitter.JoinAvSession(session, kSsrc), 0);
    ASSERT_EQ(
        transmitter.AddDestination(session, InetAddress("127.0.0.1", signalled.port()), false), 0);
    std::string hello;
    ASSERT_TRUE(signalled.Receive(hello));
    EXPECT_EQ(hello, "{SSRC:NOVU}///1234///");
    SendTestPattern();

    if (frameMode) {
        ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == kFrames; }));
        for (const ReceivedPacket& f : notifier.Get(notifier.frames)) {
            EXPECT_EQ(f.ssrc, kSsrc);
            EXPECT_EQ(f.payloadType, 96);
            EXPECT_EQ(f.extension, 0);
            EXPECT_GT(f.payload.size(), 0u);
        }
        EXPECT_TRUE(notifier.Get(notifier.packets).empty());
        return;
    }
    // One call per packet, none lost: consecutive sequence numbers, one marker per frame.
    ASSERT_TRUE(notifier.WaitFor([&] {
        int markers = 0;
        for (const ReceivedPacket& p : notifier.packets) markers += p.marker;
        return markers == kFrames;
    }));
    const auto packets = notifier.Get(notifier.packets);
    EXPECT_GT(packets.size(), static_cast<size_t>(kFrames));
    for (size_t i = 1; i < packets.size(); ++i) {
        EXPECT_EQ(static_cast<unsigned short>(packets[i - 1].sequence + 1), packets[i].sequence);
        EXPECT_LE(packets[i].payload.size(), 1200u - 12u);
    }
    EXPECT_TRUE(packets.back().marker);
    EXPECT_TRUE(notifier.Get(notifier.frames).empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, FfmpegRtpTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "FrameMode" : "PacketMode"; });

}  // namespace ffmpeg_rtp_test
