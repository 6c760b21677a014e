/*
 * Drives an AvTransmitter over real loopback sockets and checks both TCP roles. In the client
 * tests a listener takes the connection that AddDestination opens, reads the hello and then
 * exchanges framed packets. In the server tests a peer connects to the base port and is tied to a
 * session by its hello or by its address. Reports collect in a RecordingNotifier, so a test waits
 * with WaitFor before it reads them with Get.
 */
#include <gtest/gtest.h>

#include <string>

#include "Transport/Flumen/AvTransmitter.h"
#include "Transport/Flumen/tests/RecordingNotifier.h"
#include "Transport/Flumen/tests/TcpTestPeer.h"

using KvDOMAIN::InetAddress;

namespace tcp_transport_test {

// A frame of the transport: 20-byte header then payload, behind its 2-byte length.
std::string FramedPacket(const std::string& payload, bool marker, uint16_t seq, int ssrc,
                         uint32_t ext, int payloadType = 98) {
    std::string p;
    const size_t len = 20 + payload.size();
    // The length is big-endian and counts the header but not itself: a payload of 1400 gives 1420,
    // or 0x058C, sent as 05 8C.
    p += char(len >> 8);
    p += char(len & 0xff);
    p += '\x90';
    // The marker shares its byte with the payload type: 98 is 0x62, and 0xE2 with the marker.
    p += char((marker ? 0x80 : 0) | payloadType);
    p += char(seq >> 8);
    p += char(seq & 0xff);
    // The timestamp field, the same 3600 in every packet built here. The explicit length keeps the
    // zero bytes, at which a plain literal would end.
    p += std::string("\x00\x00\x0E\x10", 4);
    for (int i = 3; i >= 0; --i) p += char((static_cast<uint32_t>(ssrc) >> (8 * i)) & 0xff);
    // The extension header: profile 0 and a length of one 32-bit word, which is the ext value that
    // follows.
    p += std::string("\x00\x00\x00\x01", 4);
    // Low byte first, unlike the SSRC: 0x0A0B0C0D goes out as 0D 0C 0B 0A.
    for (int i = 0; i < 4; ++i) p += char((ext >> (8 * i)) & 0xff);
    return p + payload;
}

// The pattern repeats every 251 bytes, out of step with the 1400-byte split: byte 1400 is 145, not
// 0, so a misplaced slice would compare unequal.
std::string Frame(size_t n) {
    std::string f(n, '\0');
    for (size_t i = 0; i < n; ++i) f[i] = static_cast<char>(i % 251);
    return f;
}

class TcpTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(transmitter.Init(), 0);
        // Port 0 leaves the choice to the system. The port is set through the client type, yet
        // server sessions report and use it as well, which BasePort relies on.
        ASSERT_EQ(transmitter.SetSessionBasePort(InetAddress("127.0.0.1", 0), kTcpClientSession),
                  0);
    }
    void TearDown() override { transmitter.Fini(); }

    // A server session's base port is the listening port.
    uint16_t BasePort() {
        // A throwaway session is enough to learn the port. The listener outlives it, since tests
        // connect to the returned port after the session has stopped.
        const long h = transmitter.StartAvSession(-1, kTcpServerSession, 98, nullptr);
        const int port = transmitter.GetLocalBasePort(h);
        transmitter.StopAvSession(h);
        return static_cast<uint16_t>(port);
    }

    // Declared before the transmitter that is given its address, so it is built first and
    // destroyed last.
    RecordingNotifier notifier;
    AvTransmitter transmitter{&notifier};
    int user = 0;
};

TEST_F(TcpTransportTest, ClientSendsTheHelloThenFramedPacketsByteExact) {
    uint16_t port;
    const int listener = tcptest::Listen(port);
    const long h = transmitter.StartAvSession(4242, kTcpClientSession, 98, &user);
    ASSERT_EQ(transmitter.JoinAvSession(h, 12345), 0);
    ASSERT_EQ(transmitter.AddDestination(h, InetAddress("127.0.0.1", port), false), 0);
    // The repeat returns 0 too, and a second hello on this connection would upset the exact reads
    // below.
    EXPECT_EQ(transmitter.AddDestination(h, InetAddress("127.0.0.1", port), false), 0);  // once
    const int peer = tcptest::Accept(listener);
    ASSERT_GE(peer, 0);
    // The hello names the joined 12345, not the session's own 4242. It takes 11 bytes of tag, 6
    // slashes and 5 digits, so 22, and reading just those leaves the packets for later.
    EXPECT_EQ(tcptest::Read(peer, 22), "{SSRC:NOVU}///12345///");
    EXPECT_NE(transmitter.GetLocalBasePort(h), 0);

    // One byte more than a packet's 1400 bytes of payload, so the frame splits into 1400 and 1.
    // Both packets carry the same extension value, and only the last one has the marker.
    std::string frame = Frame(1401);
    ASSERT_EQ(transmitter.SendRtpData(h, frame.data(), 1401, 98, 0x0A0B0C0D), 0);
    const std::string expected = FramedPacket(frame.substr(0, 1400), false, 1, 4242, 0x0A0B0C0D) +
                                 FramedPacket(frame.substr(1400), true, 2, 4242, 0x0A0B0C0D);
    // Each packet adds 2 bytes of length and 20 of header: 1400 becomes 1422 and 1 becomes 23.
    ASSERT_EQ(expected.size(), 1422u + 23u);
    EXPECT_EQ(expected.substr(0, 2), "\x05\x8C");
    EXPECT_EQ(expected.substr(1422, 2), std::string("\x00\x15", 2));
    EXPECT_EQ(tcptest::Read(peer, expected.size()), expected);

    // Payload type 200 is refused: nothing at all goes out, not even a length.
    EXPECT_LT(transmitter.SendRtpData(h, frame.data(), 10, 200, 0), 0);
    // Silence is the expected result and the timeout is waited out in full, hence 200 ms instead
    // of the default ten seconds.
    EXPECT_EQ(tcptest::Read(peer, 1, 200), "");
    close(peer);
    close(listener);
}

TEST_F(TcpTransportTest, ClientSendsAsTheNamedStreamOverItsConnection) {
    uint16_t port;
    const int listener = tcptest::Listen(port);
    const long h = transmitter.StartAvSession(4242, kTcpClientSession, 98, &user);
    ASSERT_EQ(transmitter.JoinAvSession(h, 12345), 0);
    ASSERT_EQ(transmitter.AddDestination(h, InetAddress("127.0.0.1", port), false), 0);
    const int peer = tcptest::Accept(listener);
    ASSERT_GE(peer, 0);
    EXPECT_EQ(tcptest::Read(peer, 22), "{SSRC:NOVU}///12345///");
    std::string frame = Frame(80);
    // The packet must carry the joined SSRC 12345 and the type 96 given here, not the session's
    // 4242 and 98. 80 bytes fit one packet, so it is numbered 1 and marked.
    ASSERT_EQ(transmitter.SendRtpDataAs(h, 12345, frame.data(), 80, 96, 1), 0);
    const std::string expected = FramedPacket(frame, true, 1, 12345, 1, 96);
    EXPECT_EQ(tcptest::Read(peer, expected.size()), expected);
    close(peer);
    close(listener);
}

TEST_F(TcpTransportTest, ClientWithoutJoinSaysHelloZeroAndReceivesEveryPacket) {
    uint16_t port;
    const int listener = tcptest::Listen(port);
    const long h = transmitter.StartAvSession(1, kTcpClientSession, 98, &user);
    ASSERT_EQ(transmitter.AddDestination(h, InetAddress("127.0.0.1", port), false), 0);
    const int peer = tcptest::Accept(listener);
    EXPECT_EQ(tcptest::Read(peer, 18), "{SSRC:NOVU}///0///");

    // Frame mode does not matter over TCP: every packet is reported.
    tcptest::Send(peer,
                  FramedPacket("abc", false, 1, 77, 5) + FramedPacket("defg", true, 2, 77, 6));
    // Joining up to the marker would give one report of "abcdefg"; two reports show that the
    // unmarked "abc" was passed on by itself.
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == 2; }));
    auto frames = notifier.Get(notifier.frames);
    EXPECT_EQ(frames[0].handle, h);
    EXPECT_EQ(frames[0].payloadType, 98);
    EXPECT_EQ(frames[0].charPayloadType, 98);
    EXPECT_EQ(frames[0].ssrc, 77);
    EXPECT_EQ(frames[0].extension, 5);
    EXPECT_EQ(frames[0].payload, "abc");
    EXPECT_EQ(frames[0].user, &user);
    EXPECT_EQ(frames[1].payload, "defg");
    EXPECT_FALSE(notifier.Get(notifier.nonDefaultFrom));

    close(peer);
    ASSERT_TRUE(notifier.WaitFor([&] { return !notifier.closed.empty(); }));
    EXPECT_EQ(notifier.Get(notifier.closed)[0], h);
    close(listener);
}

TEST_F(TcpTransportTest, ClientDelDestinationClosesAndMayConnectAgain) {
    uint16_t port;
    const int listener = tcptest::Listen(port);
    const long h = transmitter.StartAvSession(1, kTcpClientSession, 98, nullptr);
    ASSERT_EQ(transmitter.AddDestination(h, InetAddress("127.0.0.1", port), false), 0);
    const int first = tcptest::Accept(listener);
    ASSERT_EQ(transmitter.DelDestination(h, InetAddress("10.9.9.9", 1)), 0);  // address unread
    // Asking for 100 bytes makes Read run past the 18-byte hello until the connection closes.
    EXPECT_EQ(tcptest::Read(first, 100).size(), 18u);  // the hello, then the close
    ASSERT_EQ(transmitter.AddDestination(h, InetAddress("127.0.0.1", port), false), 0);
    const int second = tcptest::Accept(listener);
    EXPECT_EQ(tcptest::Read(second, 18), "{SSRC:NOVU}///0///");
    close(first);
    close(second);

    int holder;
    uint16_t refusedPort;
    // Listening and closing at once yields a port number that was free a moment ago, so the
    // connection below is refused.
    holder = tcptest::Listen(refusedPort);
    close(holder);  // nobody listens there now
    const long other = transmitter.StartAvSession(2, kTcpClientSession, 98, nullptr);
    EXPECT_EQ(transmitter.AddDestination(other, InetAddress("127.0.0.1", refusedPort), false), -1);
    close(listener);
}

TEST_F(TcpTransportTest, AHelloAtTheBasePortBindsTheServerSessionOfItsSsrc) {
    const uint16_t base = BasePort();
    const long h = transmitter.StartAvSession(77, kTcpServerSession, 98, &user);
    const int peer = tcptest::Connect(base);
    ASSERT_GE(peer, 0);
    tcptest::Send(peer, "{SSRC:NOVU}///77///");
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.bound.size() == 1; }));
    const Bound b = notifier.Get(notifier.bound)[0];
    EXPECT_EQ(b.handle, h);
    EXPECT_EQ(b.user, &user);
    // The connection id reported on connecting is the one reported again when the hello binds it.
    EXPECT_EQ(notifier.Get(notifier.connects), std::vector<long>{b.connection});

    // Media both ways; a repeated hello is no media, but what follows it in its chunk is.
    tcptest::Send(peer, "{SSRC:NOVU}///77///" + FramedPacket("up", true, 9, 5, 0));
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == 1; }));
    EXPECT_EQ(notifier.Get(notifier.frames)[0].payload, "up");
    std::string frame = Frame(30);
    ASSERT_EQ(transmitter.SendRtpData(h, frame.data(), 30, 98, 1), 0);
    // 2 bytes of length, 20 of header and 30 of payload make 52, so the payload starts at 22.
    EXPECT_EQ(tcptest::Read(peer, 52).substr(22), frame);
    close(peer);
}

TEST_F(TcpTransportTest, AHelloForNoSessionReportsHandleMinusOne) {
    const uint16_t base = BasePort();
    const int peer = tcptest::Connect(base);
    tcptest::Send(peer, "{SSRC:NOVU}///31337///");
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.bound.size() == 1; }));
    EXPECT_EQ(notifier.Get(notifier.bound)[0].handle, -1);
    EXPECT_EQ(notifier.Get(notifier.bound)[0].user, nullptr);
    close(peer);
    // The connection never got a session, so its close carries -1 as its hello did.
    ASSERT_TRUE(notifier.WaitFor([&] { return !notifier.closed.empty(); }));
    EXPECT_EQ(notifier.Get(notifier.closed)[0], -1);
}

TEST_F(TcpTransportTest, DataOfAnUnboundPeerWaitsAndArrivesInOrderOnceItsAddressIsNamed) {
    const uint16_t base = BasePort();
    const long h = transmitter.StartAvSession(88, kTcpServerSession, 98, &user);
    // The peer's own port is known before it connects.
    int peer = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding before connecting fixes the local port early, so that AddDestination can name it.
    bind(peer, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    socklen_t len = sizeof(sa);
    getsockname(peer, reinterpret_cast<sockaddr*>(&sa), &len);
    const uint16_t peerPort = ntohs(sa.sin_port);
    // The same struct now serves as the target: the address stays loopback and only the port
    // changes.
    sa.sin_port = htons(base);
    ASSERT_EQ(connect(peer, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)), 0);

    tcptest::Send(peer, FramedPacket("early", true, 1, 88, 0));
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.connects.size() == 1; }));
    // No hello is sent in this test; naming the peer's address is what binds its connection to the
    // session.
    ASSERT_EQ(transmitter.AddDestination(h, InetAddress("127.0.0.1", peerPort), false), 0);
    // Whether the first chunk was read before or after the address was named, both packets
    // reach the session once bound, in order.
    tcptest::Send(peer, FramedPacket("late", true, 2, 88, 0));
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == 2; }));
    auto frames = notifier.Get(notifier.frames);
    EXPECT_EQ(frames[0].payload, "early");
    EXPECT_EQ(frames[1].payload, "late");
    EXPECT_EQ(frames[0].handle, h);
    ASSERT_EQ(notifier.Get(notifier.bound).size(), 1u);
    EXPECT_EQ(notifier.Get(notifier.bound)[0].handle, h);
    close(peer);
}

}  // namespace tcp_transport_test
