#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "Transport/Flumen/AvTransmitter.h"
#include "Transport/Flumen/CAvSessionManager.h"
#include "Transport/Flumen/CAvTcpServer.h"
#include "Transport/Flumen/CAvTransSession.h"
#include "Transport/Flumen/tests/RecordingNotifier.h"
#include "Transport/Flumen/tests/TcpTestPeer.h"

using KvDOMAIN::InetAddress;

namespace tcp_hello_test {

// A packet of the transport behind its 2-byte length.
std::string FramedPacket(const std::string& payload, int ssrc) {
    std::string p("\x90\xE2\x00\x01\x00\x00\x0E\x10", 8);
    for (int i = 3; i >= 0; --i) p += char((static_cast<uint32_t>(ssrc) >> (8 * i)) & 0xff);
    p += std::string("\x00\x00\x00\x01\x00\x00\x00\x00", 8);
    p += payload;
    return std::string(1, char(p.size() >> 8)) + char(p.size() & 0xff) + p;
}

// True once the other end has closed (or reset) the connection, within 10 s.
bool ClosedByPeer(int fd) {
    char buf[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) != 1) return false;
        if (recv(fd, buf, sizeof(buf), 0) <= 0) return true;
    }
}

// Connections made up by a test have no address the library knows; a session still without
// a destination would be bound to them by that empty address.
void ExpectPeerElsewhere(CAvSessionManager& manager, long handle) {
    manager.Find(handle)->AddDestination(InetAddress("10.0.0.1", 9), false);
}

// The connection's calls as the TCP library makes them, each piece one read.
TEST(TcpHello, AHelloInPiecesBindsItsSession) {
    const std::string hello = "{SSRC:NOVU}///77///";
    const std::string media = FramedPacket("media", 77);
    const std::vector<std::vector<std::string>> cases = {
        {"{SSRC:NOVU}///7", "7///" + media},
        {"{SSRC:NO", "VU}///77///", media},
        {"{SSRC:NOVU}///77", "/", "//", media},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        RecordingNotifier notifier;
        int user = 0;
        CAvSessionManager manager(&notifier);
        const long h = manager.StartAvSession(77, kTcpServerSession, &user);
        ExpectPeerElsewhere(manager, h);
        CAvTcpServer* tcp = manager.GetTcpTransport();
        const long connection = 500;
        tcp->OnTcpSessionConnect(connection, InetAddress("127.0.0.1", 5));
        for (const std::string& piece : cases[i]) {
            tcp->OnReceiveData(connection, piece.data(), static_cast<int>(piece.size()));
        }
        ASSERT_EQ(notifier.Get(notifier.bound).size(), 1u);
        EXPECT_EQ(notifier.Get(notifier.bound)[0].handle, h);
        EXPECT_EQ(notifier.Get(notifier.bound)[0].user, &user);
        ASSERT_EQ(notifier.Get(notifier.frames).size(), 1u);
        EXPECT_EQ(notifier.Get(notifier.frames)[0].payload, "media");
        manager.StopAll();
    }
}

TEST(TcpHello, AByteAtATimeTheHelloStillBinds) {
    RecordingNotifier notifier;
    CAvSessionManager manager(&notifier);
    const long h = manager.StartAvSession(-9, kTcpServerSession, nullptr);
    ExpectPeerElsewhere(manager, h);
    CAvTcpServer* tcp = manager.GetTcpTransport();
    tcp->OnTcpSessionConnect(600, InetAddress("127.0.0.1", 6));
    const std::string bytes = "{SSRC:NOVU}///-9///" + FramedPacket("x", -9);
    for (const char c : bytes) tcp->OnReceiveData(600, &c, 1);
    ASSERT_EQ(notifier.Get(notifier.bound).size(), 1u);
    EXPECT_EQ(notifier.Get(notifier.bound)[0].handle, h);
    ASSERT_EQ(notifier.Get(notifier.frames).size(), 1u);
    manager.StopAll();
}

// Outside the unnamed namespace: the test classes derived from it are not file-local.
class UnboundLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        CAvTcpServer::SetTimeScale(0.01);  // 100 ms without a session
        ASSERT_EQ(transmitter.Init(), 0);
        ASSERT_EQ(transmitter.SetSessionBasePort(InetAddress("127.0.0.1", 0), kTcpServerSession),
                  0);
        const long h = transmitter.StartAvSession(-1, kTcpServerSession, 98, nullptr);
        base = static_cast<uint16_t>(transmitter.GetLocalBasePort(h));
        transmitter.StopAvSession(h);
    }
    void TearDown() override {
        transmitter.Fini();
        CAvTcpServer::SetTimeScale(1);
    }

    RecordingNotifier notifier;
    AvTransmitter transmitter{&notifier};
    uint16_t base = 0;
};

TEST_F(UnboundLimitTest, APeerThatNeverSaysHelloIsClosedPastTheByteLimit) {
    CAvTcpServer::SetTimeScale(1);  // only the byte limit can act here
    AvTransmitter untimed(&notifier);
    ASSERT_EQ(untimed.Init(), 0);
    ASSERT_EQ(untimed.SetSessionBasePort(InetAddress("127.0.0.1", 0), kTcpServerSession), 0);
    const long h = untimed.StartAvSession(21, kTcpServerSession, 98, nullptr);
    const uint16_t port = static_cast<uint16_t>(untimed.GetLocalBasePort(h));
    const std::string hello = "{SSRC:NOVU}///21///";
    const size_t junk = CAvTcpServer::kUnboundByteLimit - hello.size();

    // Exactly the limit is still read: a hello at its very end binds.
    const int within = tcptest::Connect(port);
    tcptest::Send(within, std::string(junk, 'x') + hello);
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.bound.size() == 1; }));
    EXPECT_EQ(notifier.Get(notifier.bound)[0].handle, h);

    // One byte more closes the connection before its hello.
    const int over = tcptest::Connect(port);
    tcptest::Send(over, std::string(junk + 1, 'x') + hello);
    EXPECT_TRUE(ClosedByPeer(over));
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.closed.size() == 1; }));
    EXPECT_EQ(notifier.Get(notifier.closed)[0], -1);
    EXPECT_EQ(notifier.Get(notifier.bound).size(), 1u);
    close(over);
    close(within);
    untimed.Fini();
}

TEST_F(UnboundLimitTest, APeerWithoutASessionIsClosedPastTheTimeLimit) {
    // A bound peer first: it outlives the limit the others are closed by.
    const long h = transmitter.StartAvSession(21, kTcpServerSession, 98, nullptr);
    const int bound = tcptest::Connect(base);
    tcptest::Send(bound, "{SSRC:NOVU}///21///");
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.bound.size() == 1; }));
    ASSERT_EQ(notifier.Get(notifier.bound)[0].handle, h);

    const int silent = tcptest::Connect(base);
    const int halfHello = tcptest::Connect(base);
    tcptest::Send(halfHello, "{SSRC:NOVU}///2");
    const int unknownSsrc = tcptest::Connect(base);
    tcptest::Send(unknownSsrc, "{SSRC:NOVU}///404///" + FramedPacket("lost", 404));
    EXPECT_TRUE(ClosedByPeer(silent));
    EXPECT_TRUE(ClosedByPeer(halfHello));
    EXPECT_TRUE(ClosedByPeer(unknownSsrc));

    tcptest::Send(bound, FramedPacket("still here", 21));
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == 1; }));
    EXPECT_EQ(notifier.Get(notifier.frames)[0].payload, "still here");
    for (const int fd : {bound, silent, halfHello, unknownSsrc}) close(fd);
}

}  // namespace tcp_hello_test
