// The hole-punch datagram leaves the UDP base port towards the media server until stopped;
// the TCP connector sends none.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "Channels/Tessel/AVConnectorRTP.h"
#include "Channels/Tessel/AVConnectorTCP.h"
#include "Channels/Tessel/MakeHoleThread.h"
#include "Signalling/Session/SokelTime.h"

namespace kvtesseltest {
namespace hole_punch_test {

// A UDP socket on the loopback address that stands in for the media server. The object owns the
// descriptor and closes it, hence no copies.
class UdpReceiver {
public:
    UdpReceiver() {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in the address is still 0, so the system picks a free one; getsockname then
        // reads it back for Port().
        bind(fd_, reinterpret_cast<sockaddr*>(&address), length);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // With this limit of 20 seconds a datagram that never comes fails the test instead of
        // hanging it.
        timeval limit{20, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    ~UdpReceiver() { close(fd_); }
    UdpReceiver(const UdpReceiver&) = delete;
    UdpReceiver& operator=(const UdpReceiver&) = delete;
    uint16_t Port() const { return port_; }
    // One datagram and the port it came from; empty after the limit.
    std::string Receive(int* fromPort) {
        char buffer[2048];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        // A time-out gives -1 and an empty datagram gives 0; both return an empty string and leave
        // fromPort as it was.
        if (n <= 0) return std::string();
        *fromPort = ntohs(from.sin_port);
        // Built with its length, because the packet holds zero bytes that would otherwise end the
        // string.
        return std::string(buffer, static_cast<size_t>(n));
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

constexpr int kRtpHeader = 12;
constexpr size_t kPayload = 60;

TEST(HolePunchTest, TheDatagramLeavesTheBasePortUntilTheThreadStops) {
    // Scaled time runs at a fiftieth, so the 400 ms between datagrams shrink to 8 ms and two of
    // them arrive quickly.
    SokelTime::ScopedScale scale(0.02);
    auto connector = std::make_shared<CAVConnectorRTP>();
    ASSERT_EQ(connector->Init(), 0);
    ASSERT_EQ(connector->SetBasePort(KvDOMAIN::InetAddress("127.0.0.1", 0, 0)), 0);
    ASSERT_GE(connector->StartSession(1234), 0);

    UdpReceiver server;
    CMakeHoleThread thread(connector);
    ASSERT_TRUE(thread.Start(KvDOMAIN::InetAddress("127.0.0.1", server.Port(), 0)));
    // A start while the thread already runs also answers true.
    EXPECT_TRUE(thread.Start(KvDOMAIN::InetAddress("127.0.0.1", server.Port(), 0)));
    int firstPort = 0;
    int secondPort = 0;
    // Two datagrams are received to show that the sending repeats and does not end after the
    // first.
    const std::string first = server.Receive(&firstPort);
    const std::string second = server.Receive(&secondPort);
    thread.Stop();
    // The payload closes the RTP packet, after its header and the transport's extension.
    ASSERT_GE(first.size(), static_cast<size_t>(kRtpHeader + kPayload));
    // The payload is found from the end, since the length of the extension before it is not fixed
    // here: it begins 60 bytes before the end. The literal needs its explicit length of 4, or its
    // first zero byte would cut it to one character.
    EXPECT_EQ(first.substr(first.size() - kPayload, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(second.size(), first.size());
    // Both from the one base port.
    EXPECT_EQ(firstPort, secondPort);
    EXPECT_FALSE(thread.IsRunning());
    connector->Fini();
}

TEST(HolePunchTest, AStopRightAfterTheStartEndsTheWaitWithoutASend) {
    auto connector = std::make_shared<CAVConnectorRTP>();
    ASSERT_EQ(connector->Init(), 0);
    ASSERT_EQ(connector->SetBasePort(KvDOMAIN::InetAddress("127.0.0.1", 0, 0)), 0);
    ASSERT_GE(connector->StartSession(99), 0);
    // At the real 400 ms interval: the stop must not wait it out.
    CMakeHoleThread thread(connector);
    // No receiver is set up at this port, because the stop comes before anything is sent.
    ASSERT_TRUE(thread.Start(KvDOMAIN::InetAddress("127.0.0.1", 9, 0)));
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    // Zero shows that the thread waits one interval before its first datagram instead of sending
    // at once.
    EXPECT_EQ(thread.SentCount(), 0);
    // A stopped thread starts again.
    ASSERT_TRUE(thread.Start(KvDOMAIN::InetAddress("127.0.0.1", 9, 0)));
    thread.Stop();
    connector->Fini();
}

TEST(HolePunchTest, TheTcpConnectorSendsNoHolePunch) {
    CAVConnectorTCP connector;
    ASSERT_EQ(connector.Init(), 0);
    // The call answers 0, not an error, even though no session was started on this connector.
    EXPECT_EQ(connector.SendHolePunch(KvDOMAIN::InetAddress("127.0.0.1", 9, 0)), 0);
    connector.Fini();
}

TEST(HolePunchTest, AStopOnAThreadNeverStartedReturnsAtOnce) {
    // The null connector is enough here, because neither the stop nor the state query of an idle
    // thread may need it.
    CMakeHoleThread thread(nullptr);
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
}

}  // namespace kvtesseltest

}  // namespace hole_punch_test
