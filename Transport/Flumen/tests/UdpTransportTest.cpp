/*
 * Exercises the UDP sessions of an AvTransmitter over loopback, with UdpTestPeer objects as the
 * remote hosts. A client session joins an SSRC and then adds a destination, which sends that SSRC
 * in a hello from the base port; media coming back to that port is routed by source address and
 * SSRC and reported to the RecordingNotifier. The order matters, because a destination announces
 * an SSRC that was joined before it and not yet announced. A server session sends frames to its
 * destination instead. Refused datagrams give no report, so tests look at the transmitter's
 * counters for them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "Platform/Win/DebugOutput.h"
#include "Testing/Support/Polling.h"
#include "Transport/Birra/tests/UdpTestPeer.h"
#include "Transport/Flumen/AvTransmitter.h"
#include "Transport/Flumen/tests/RecordingNotifier.h"
#include "Transport/Flumen/tests/RtpTestPacket.h"

using KvDOMAIN::InetAddress;

namespace udp_transport_test {

// Short: only ever waited out where nothing must arrive.
constexpr int kSilenceMs = 150;

InetAddress AddressOf(const UdpTestPeer& peer) { return InetAddress("127.0.0.1", peer.port()); }

// Each test starts with one client session of SSRC 1 and no destination. The system picks the base
// port, so SetUp reads it back through the session, and the peers send there. A failed assertion
// in SetUp keeps the test body from running.
class UdpTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(transmitter.Init(), 0);
        ASSERT_EQ(transmitter.SetSessionBasePort(InetAddress("127.0.0.1", 0), kUdpClientSession),
                  0);
        client = transmitter.StartAvSession(1, kUdpClientSession, 98, &user);
        ASSERT_GT(client, 0);
        base = static_cast<uint16_t>(transmitter.GetLocalBasePort(client));
        ASSERT_GT(base, 0);
    }
    void TearDown() override { transmitter.Fini(); }

    // The hello a peer gets, checked to come from the base port.
    std::string HelloAt(const UdpTestPeer& peer) {
        std::string bytes;
        uint16_t from = 0;
        // A timeout becomes an empty string, which fails the caller's comparison. The port is
        // checked with EXPECT because the fatal macros cannot be used in a function that returns a
        // value.
        if (!peer.Receive(bytes, &from)) return "";
        EXPECT_EQ(from, base);
        return bytes;
    }

    // Two streams from one media server: SSRC 5, then SSRC 9, both towards its one address.
    void JoinStreamsOfOneMediaServer(const UdpTestPeer& media) {
        // Joining and adding in turn fixes which SSRC each hello takes, and so makes SSRC 5 the
        // first destination at the address. A fatal failure leaves only this function, so callers
        // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(transmitter.JoinAvSession(client, 5), 0);
        ASSERT_EQ(transmitter.AddDestination(client, AddressOf(media), false), 0);
        ASSERT_EQ(HelloAt(media), "{SSRC:NOVU}///5///");
        ASSERT_EQ(transmitter.JoinAvSession(client, 9), 0);
        ASSERT_EQ(transmitter.AddDestination(client, AddressOf(media), false), 0);
        ASSERT_EQ(HelloAt(media), "{SSRC:NOVU}///9///");
    }

    RecordingNotifier notifier;
    AvTransmitter transmitter{&notifier};
    int user = 0;
    long client = -1;
    uint16_t base = 0;
};

TEST_F(UdpTransportTest, TheBasePortBoundForPortZeroIsReadBeforeAnySession) {
    RecordingNotifier heard;
    // A transmitter of its own, since the fixture's is already initialised and has its base port.
    AvTransmitter other(&heard);
    EXPECT_EQ(other.GetSessionBasePort(kUdpClientSession), kErrAvNotInitialised);
    ASSERT_EQ(other.Init(), 0);
    // After Init but before a port is set the answer is -1, distinct from the codes for a missing
    // Init and for an unknown session type.
    EXPECT_EQ(other.GetSessionBasePort(kUdpClientSession), -1);
    EXPECT_EQ(other.GetSessionBasePort(static_cast<EnSessionType>(7)), kErrAvBasePortType);
    ASSERT_EQ(other.SetSessionBasePort(InetAddress("127.0.0.1", 0), kUdpClientSession), 0);
    // The port was set through the client type and is read through the server type: both UDP types
    // share it.
    const int port = other.GetSessionBasePort(kUdpServerSession);
    ASSERT_GT(port, 0);
    EXPECT_EQ(other.GetSessionBasePort(kUdpClientSession), port);
    // The same port the sessions report, and a hello sent there arrives.
    const long session = other.StartAvSession(7, kUdpClientSession, 98, nullptr);
    EXPECT_EQ(other.GetLocalBasePort(session), port);
    UdpTestPeer peer;
    peer.SendTo(static_cast<uint16_t>(port), "{SSRC:NOVU}///7///");
    ASSERT_TRUE(heard.WaitFor([&] { return heard.acks.size() == 1; }));
    EXPECT_EQ(heard.Get(heard.acks)[0].handle, session);
    other.Fini();
}

TEST_F(UdpTransportTest, EachDestinationAnnouncesOneJoinedSsrc) {
    UdpTestPeer a, b, c, d;
    // 9 joins first, yet 5 is announced first. Each destination uses up one joined SSRC, so the
    // third finds none left: AddDestination still returns 0, but no hello goes out.
    ASSERT_EQ(transmitter.JoinAvSession(client, 9), 0);
    ASSERT_EQ(transmitter.JoinAvSession(client, 5), 0);
    ASSERT_EQ(transmitter.AddDestination(client, AddressOf(a), false), 0);
    EXPECT_EQ(HelloAt(a), "{SSRC:NOVU}///5///");
    ASSERT_EQ(transmitter.AddDestination(client, AddressOf(b), false), 0);
    EXPECT_EQ(HelloAt(b), "{SSRC:NOVU}///9///");
    ASSERT_EQ(transmitter.AddDestination(client, AddressOf(c), false), 0);
    std::string none;
    EXPECT_FALSE(c.Receive(none, nullptr, kSilenceMs));

    // An SSRC that is still joined cannot be joined again, even after its hello. Leaving frees it,
    // and the new join is announced to the next destination.
    EXPECT_EQ(transmitter.JoinAvSession(client, 5), -1);  // its hello went out
    EXPECT_EQ(transmitter.LeaveAvSession(client, 5), 0);
    EXPECT_EQ(transmitter.JoinAvSession(client, 5), 0);
    ASSERT_EQ(transmitter.AddDestination(client, AddressOf(d), false), 0);
    EXPECT_EQ(HelloAt(d), "{SSRC:NOVU}///5///");
}

TEST_F(UdpTransportTest, StreamsSetUpAtOnceKeepTheirOwnSsrcs) {
    UdpTestPeer forNine, forFive;
    // The promises force one order: 9 joins, 5 joins, 9 adds, 5 adds. When a single thread joins 9
    // and then 5, its first destination announces 5, as the test above shows; here each thread
    // must get the SSRC it joined itself.
    std::promise<void> nineJoined, fiveJoined, nineAdded;
    // The stream of SSRC 9 joins first but adds its destination after the other joined.
    std::thread nine([&] {
        transmitter.JoinAvSession(client, 9);
        nineJoined.set_value();
        fiveJoined.get_future().wait();
        transmitter.AddDestination(client, AddressOf(forNine), false);
        nineAdded.set_value();
    });
    std::thread five([&] {
        nineJoined.get_future().wait();
        transmitter.JoinAvSession(client, 5);
        fiveJoined.set_value();
        nineAdded.get_future().wait();
        transmitter.AddDestination(client, AddressOf(forFive), false);
    });
    nine.join();
    five.join();
    EXPECT_EQ(HelloAt(forNine), "{SSRC:NOVU}///9///");
    EXPECT_EQ(HelloAt(forFive), "{SSRC:NOVU}///5///");
}

TEST_F(UdpTransportTest, AHelloAtTheBasePortIsReportedAsAck) {
    const long server = transmitter.StartAvSession(33, kUdpServerSession, 98, &user);
    UdpTestPeer peer;
    // Only 33 belongs to a session. The hello for 44 is still reported, with its SSRC but with
    // handle -1.
    peer.SendTo(base, "{SSRC:NOVU}///33///");
    peer.SendTo(base, "{SSRC:NOVU}///44///");
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.acks.size() == 2; }));
    const auto acks = notifier.Get(notifier.acks);
    EXPECT_EQ(acks[0].handle, server);
    EXPECT_EQ(acks[0].ssrc, 33);
    EXPECT_EQ(acks[0].fromIp, "127.0.0.1");
    EXPECT_EQ(acks[0].fromPort, peer.port());
    // The ack carries no user pointer, although the session was started with one.
    EXPECT_EQ(acks[0].user, nullptr);
    EXPECT_EQ(acks[1].handle, -1);
    EXPECT_EQ(acks[1].ssrc, 44);
}

TEST_F(UdpTransportTest, MediaFromTheDestinationIsJoinedIntoFrames) {
    UdpTestPeer media;
    ASSERT_EQ(transmitter.JoinAvSession(client, 1234), 0);
    ASSERT_EQ(transmitter.AddDestination(client, AddressOf(media), false), 0);
    ASSERT_EQ(HelloAt(media), "{SSRC:NOVU}///1234///");
    // Only the third packet is marked, so the first two wait and all three come out as one report.
    media.SendTo(base, RtpTestPacket(1234, 1, false, "aaa"));
    media.SendTo(base, RtpTestPacket(1234, 2, false, "bbb"));
    media.SendTo(base, RtpTestPacket(1234, 3, true, "ccc"));
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == 1; }));
    const ReceivedPacket frame = notifier.Get(notifier.frames)[0];
    EXPECT_EQ(frame.payload, "aaabbbccc");
    EXPECT_EQ(frame.handle, client);
    EXPECT_EQ(frame.ssrc, 1234);
    // The session was started with 98, so the type reported is the one in the packet.
    EXPECT_EQ(frame.payloadType, 96);
    EXPECT_EQ(frame.user, &user);
    EXPECT_FALSE(notifier.Get(notifier.nonDefaultFrom));
}

// Two streams from one media server: one address, two connections; every frame reaches the
// connection whose hello named its SSRC, whichever connection the address found.
TEST_F(UdpTransportTest, StreamsOfOneMediaServerEachGetTheFramesOfTheirSsrc) {
    UdpTestPeer media;
    ASSERT_NO_FATAL_FAILURE(JoinStreamsOfOneMediaServer(media));
    // Both streams use the same address and the same sequence numbers, so the SSRC alone tells
    // their packets apart.
    for (uint16_t i = 1; i <= 3; ++i) {
        media.SendTo(base, RtpTestPacket(9, i, true, "nine" + std::to_string(i)));
        media.SendTo(base, RtpTestPacket(5, i, true, "five" + std::to_string(i)));
    }
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == 6; }));
    std::vector<std::string> five, nine;
    // Order is checked within each stream only; how the two streams interleave in the reports is
    // left open.
    for (const ReceivedPacket& frame : notifier.Get(notifier.frames)) {
        (frame.ssrc == 5 ? five : nine).push_back(frame.payload);
    }
    EXPECT_EQ(five, (std::vector<std::string>{"five1", "five2", "five3"}));
    EXPECT_EQ(nine, (std::vector<std::string>{"nine1", "nine2", "nine3"}));
    EXPECT_EQ(transmitter.GetDroppedFrameCount(), 0);
}

// The first destination of the server goes, and with it the stream of SSRC 5: its media is
// refused and counted, the other stream's frames still arrive.
TEST_F(UdpTransportTest, AStreamWhoseDestinationWentIsRefusedAndTheOtherKeepsItsFrames) {
    UdpTestPeer media;
    ASSERT_NO_FATAL_FAILURE(JoinStreamsOfOneMediaServer(media));
    // Both destinations have this address, and one call removes only the first of them.
    ASSERT_EQ(transmitter.DelDestination(client, AddressOf(media)), 0);
    media.SendTo(base, RtpTestPacket(5, 1, true, "five"));
    media.SendTo(base, RtpTestPacket(9, 1, true, "nine"));
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == 1; }));
    EXPECT_EQ(notifier.Get(notifier.frames)[0].payload, "nine");
    // The refused datagram was sent first from the same socket, so it has been counted by the time
    // the later frame is reported.
    EXPECT_EQ(transmitter.GetRejectedDatagramCount(), 1);
}

// The routing finds the packet where the session's parser does: behind any bytes before it.
TEST_F(UdpTransportTest, AFrameBehindLeadingBytesReachesTheStreamOfItsSsrc) {
    UdpTestPeer media;
    ASSERT_NO_FATAL_FAILURE(JoinStreamsOfOneMediaServer(media));
    // 0x11 has version bits 00 where RTP has 10, so it cannot pass for the start of a packet.
    // Three such bytes move the SSRC from offset 8 to 11, where a read at the fixed offset would
    // miss it.
    media.SendTo(base, std::string(3, '\x11') + RtpTestPacket(9, 1, true, "nine"));
    media.SendTo(base, std::string(3, '\x11') + RtpTestPacket(5, 1, true, "five"));
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == 2; }));
    for (const ReceivedPacket& frame : notifier.Get(notifier.frames))
        EXPECT_EQ(frame.payload, frame.ssrc == 5 ? "five" : "nine") << frame.ssrc;
}

// Bursts of several media servers reach the base port interleaved and are routed a read at a
// time: each connection still gets exactly its own frames, whole and in order.
TEST_F(UdpTransportTest, InterleavedDestinationsEachGetTheirOwnFramesInOrder) {
    constexpr int kServers = 3;
    constexpr int kFrames = 200;
    UdpTestPeer servers[kServers];
    for (int i = 0; i < kServers; ++i) {
        ASSERT_EQ(transmitter.JoinAvSession(client, 100 + i), 0);
        ASSERT_EQ(transmitter.AddDestination(client, AddressOf(servers[i]), false), 0);
        ASSERT_EQ(HelloAt(servers[i]), "{SSRC:NOVU}///" + std::to_string(100 + i) + "///");
    }
    // Each frame is two packets, the second one marked, and the servers take turns packet by
    // packet, so no frame arrives in one piece. Sequence numbers run on within a server: frame 4
    // uses 8 and 9.
    for (int f = 0; f < kFrames; ++f) {
        for (int part = 0; part < 2; ++part) {
            for (int i = 0; i < kServers; ++i) {
                const std::string payload = std::to_string(i) + ":" + std::to_string(f) + "/";
                servers[i].SendTo(base, RtpTestPacket(100 + i, static_cast<uint16_t>(2 * f + part),
                                                      part == 1, payload));
            }
        }
    }
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == kServers * kFrames; }));
    // Holds the frame number due next from each server. A lost, repeated or swapped frame breaks
    // the comparison: frame 4 of server 1 must read "1:4/1:4/".
    int next[kServers] = {};
    for (const ReceivedPacket& frame : notifier.Get(notifier.frames)) {
        const int i = frame.ssrc - 100;
        // Must stay ahead of the array access below, since an unexpected SSRC would index outside
        // next.
        ASSERT_TRUE(i >= 0 && i < kServers) << frame.ssrc;
        const std::string payload = std::to_string(i) + ":" + std::to_string(next[i]) + "/";
        EXPECT_EQ(frame.payload, payload + payload);
        ++next[i];
    }
    EXPECT_EQ(transmitter.GetRejectedDatagramCount(), 0);
}

TEST_F(UdpTransportTest, PacketModeReportsEveryPacket) {
    UdpTestPeer media;
    // Turns joining off for this session, so unmarked packets are reported at once and one by one.
    ASSERT_EQ(transmitter.SetReceiveDataMode(client, false), 0);
    ASSERT_EQ(transmitter.JoinAvSession(client, 77), 0);
    ASSERT_EQ(transmitter.AddDestination(client, AddressOf(media), false), 0);
    // The payload grows with the sequence number, from "x" to "xxx", so merged or reordered
    // packets would show.
    for (uint16_t seq = 1; seq <= 3; ++seq) {
        media.SendTo(base, RtpTestPacket(77, seq, seq == 3, std::string(seq, 'x')));
    }
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.packets.size() == 3; }));
    const auto packets = notifier.Get(notifier.packets);
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(packets[i].sequence, i + 1);
        EXPECT_EQ(packets[i].marker, i == 2);
        EXPECT_EQ(packets[i].payload, std::string(i + 1u, 'x'));
        EXPECT_EQ(packets[i].timestamp, 0x00010203u);
    }
}

TEST_F(UdpTransportTest, MediaIsTakenOnlyFromTheDestinationsAddress) {
    UdpTestPeer named, natted, stranger("127.0.0.2");
    ASSERT_EQ(transmitter.SetReceiveDataMode(client, false), 0);
    ASSERT_EQ(transmitter.JoinAvSession(client, 500), 0);
    ASSERT_EQ(transmitter.AddDestination(client, AddressOf(named), false), 0);

    // Another host with the right SSRC is refused and counted.
    stranger.SendTo(base, RtpTestPacket(500, 1, true, "forged"));
    // The same host from another port (NAT) is accepted by its SSRC, behind junk bytes too.
    kvwin::DebugOutputCapture capture;
    natted.SendTo(base, std::string(20, '\x11') + RtpTestPacket(500, 2, true, "natted"));
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.packets.size() == 1; }));
    EXPECT_EQ(notifier.Get(notifier.packets)[0].payload, "natted");
    // The stranger's datagram was sent before this one, so its refusal is already in the count.
    EXPECT_EQ(transmitter.GetRejectedDatagramCount(), 1);
    size_t skipped = 0;
    for (const std::string& text : capture.Texts())
        skipped += text == "[AvUdpServer]视频数据异常\n";
    // Each junk byte stepped over gives one text, so 20 bytes give 20; other texts are ignored.
    EXPECT_EQ(skipped, 20u);

    // A removed destination's media is refused too.
    ASSERT_EQ(transmitter.DelDestination(client, AddressOf(named)), 0);
    named.SendTo(base, RtpTestPacket(500, 3, true, "late"));
    // A refusal triggers no notification to wait for, so the counter is polled. Only after it has
    // moved does the unchanged number of packets mean anything.
    EXPECT_TRUE(kvtest::Eventually([&] { return transmitter.GetRejectedDatagramCount() == 2; }));
    EXPECT_EQ(notifier.Get(notifier.packets).size(), 1u);
}

TEST_F(UdpTransportTest, AServerSessionSendsDatagramsByteExact) {
    UdpTestPeer receiver;
    const long server = transmitter.StartAvSession(0x0A0B0C0D, kUdpServerSession, 98, nullptr);
    ASSERT_EQ(transmitter.AddDestination(server, AddressOf(receiver), false), 0);
    const int sendPort = transmitter.GetLocalBasePort(server);
    ASSERT_GT(sendPort, 0);
    // Exactly two payloads of 1440 bytes, which with 20 bytes of header make datagrams of 1460.
    // The pattern repeats every 253 bytes, so the second half starts with 175 and cannot be
    // mistaken for the first.
    std::string frame(2880, '\0');
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<char>(i % 253);
    ASSERT_EQ(transmitter.SendRtpData(server, frame.data(), 2880, 98, 777), 0);
    for (int i = 0; i < 2; ++i) {
        std::string d;
        uint16_t from = 0;
        ASSERT_TRUE(receiver.Receive(d, &from));
        EXPECT_EQ(from, sendPort);
        ASSERT_EQ(d.size(), 1460u);
        // Sequence numbers start at 1 and only the second datagram is marked. The SSRC is the
        // session's own, high byte first. The last word is the payload length, 1440 or 0x05A0 with
        // its low byte first, and not the 777 passed to SendRtpData.
        const std::string header = std::string("\x90", 1) + char((i == 1 ? 0x80 : 0) | 98) +
                                   char(0) + char(i + 1) + std::string("\x00\x00\x0E\x10", 4) +
                                   "\x0A\x0B\x0C\x0D" +
                                   std::string("\x00\x00\x00\x01\xA0\x05\x00\x00", 8);
        EXPECT_EQ(d.substr(0, 20), header);
        EXPECT_EQ(d.substr(20), frame.substr(static_cast<size_t>(i) * 1440, 1440));
    }
    EXPECT_EQ(transmitter.SendRtpData(client, frame.data(), 10, 98, 0), 0);  // client: nothing

    ASSERT_EQ(transmitter.DelDestination(server, AddressOf(receiver)), 0);
    // Once its only destination has been removed, the session does not take the same address back.
    EXPECT_LT(transmitter.AddDestination(server, AddressOf(receiver), false), 0);
}

TEST_F(UdpTransportTest, HolePunchAndRtcpLeaveFromTheBasePort) {
    UdpTestPeer mediaServer;
    char punch[60] = {1, 0, 0, 0};
    // Needs neither a joined SSRC nor a destination: the target is given in the call, and the
    // packet carries the session's own SSRC 1. 20 bytes of header and 60 of punch make the 80
    // checked below.
    ASSERT_EQ(transmitter.SendRTPTo(client, punch, 60, AddressOf(mediaServer)), 0);
    std::string d;
    uint16_t from = 0;
    ASSERT_TRUE(mediaServer.Receive(d, &from));
    EXPECT_EQ(from, base);
    ASSERT_EQ(d.size(), 80u);
    EXPECT_EQ(static_cast<uint8_t>(d[0]), 0x90);
    EXPECT_EQ(static_cast<uint8_t>(d[1]), 0x80 | 96);
    EXPECT_EQ(d.substr(8, 4), std::string("\x00\x00\x00\x01", 4));  // the session's SSRC
    EXPECT_EQ(d.substr(20), std::string(punch, 60));

    char name[] = "TEST";
    char app[5] = {'h', 'e', 'l', 'l', 'o'};
    ASSERT_EQ(transmitter.SendRTCPTo(client, 3, name, app, 5, AddressOf(mediaServer)), 0);
    ASSERT_TRUE(mediaServer.Receive(d, &from));
    EXPECT_EQ(from, base);
    // 0xA3 is version 2, the padding bit and subtype 3; 0xCC is 204, the RTCP APP type. Five data
    // bytes are padded to eight, and the last pad byte holds the pad count 3. That makes 20 bytes
    // or five words, and the length field holds one less, 4.
    const std::string expected =
        std::string("\xA3\xCC\x00\x04\x00\x00\x00\x01TESThello\x00\x00\x03", 20);
    EXPECT_EQ(d, expected);
}

// Talkback voice on a session shared by several streams: each frame goes to the media server
// whose hello named the SSRC, from the base port, carrying that SSRC.
TEST_F(UdpTransportTest, AFrameSentAsAStreamGoesToItsOwnMediaServerFromTheBasePort) {
    UdpTestPeer video, voice;
    ASSERT_EQ(transmitter.JoinAvSession(client, 5), 0);
    ASSERT_EQ(transmitter.AddDestination(client, AddressOf(video), false), 0);
    EXPECT_EQ(HelloAt(video), "{SSRC:NOVU}///5///");
    ASSERT_EQ(transmitter.JoinAvSession(client, 0x01020304), 0);
    ASSERT_EQ(transmitter.AddDestination(client, AddressOf(voice), false), 0);
    // The hello writes the SSRC in decimal: 0x01020304 is 16909060. Reading both hellos here also
    // empties the peers' queues, so whatever arrives next is the frame.
    EXPECT_EQ(HelloAt(voice), "{SSRC:NOVU}///16909060///");

    char frame[80];
    for (size_t i = 0; i < sizeof frame; ++i) frame[i] = static_cast<char>(i);
    ASSERT_EQ(transmitter.SendRtpDataAs(client, 0x01020304, frame, 80, 96, 1), 0);
    std::string d;
    uint16_t from = 0;
    ASSERT_TRUE(voice.Receive(d, &from));
    EXPECT_EQ(from, base);
    ASSERT_EQ(d.size(), 100u);
    EXPECT_EQ(static_cast<uint8_t>(d[0]), 0x90);
    EXPECT_EQ(static_cast<uint8_t>(d[1]), 0x80 | 96);
    EXPECT_EQ(d.substr(8, 4), "\x01\x02\x03\x04");
    // 80 is 0x50, low byte first; the extension argument 1 does not appear in the packet.
    EXPECT_EQ(d.substr(16, 4), std::string("\x50\x00\x00\x00", 4));  // the payload length
    EXPECT_EQ(d.substr(20), std::string(frame, 80));
    std::string none;
    // The other stream's media server must get nothing, although it belongs to the same session.
    EXPECT_FALSE(video.Receive(none, nullptr, kSilenceMs));

    // An SSRC no hello named has no media server; plain SendRtpData still sends nothing.
    EXPECT_EQ(transmitter.SendRtpDataAs(client, 77, frame, 80, 96, 1), -1);
    EXPECT_EQ(transmitter.SendRtpData(client, frame, 80, 96, 1), 0);
    EXPECT_FALSE(voice.Receive(none, nullptr, kSilenceMs));
    // A null frame and an unknown handle have error codes of their own, apart from the -1 for an
    // SSRC without a media server.
    EXPECT_EQ(transmitter.SendRtpDataAs(client, 5, nullptr, 80, 96, 1), kErrAvBadArgument);
    EXPECT_EQ(transmitter.SendRtpDataAs(client + 100, 5, frame, 80, 96, 1), kErrAvNoSession);
}

}  // namespace udp_transport_test
