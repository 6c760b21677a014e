/*
 * Drives AvTransmitter through its public calls and pins down the result codes, including which
 * check wins when several could fail. The fixture hands each test an initialised transmitter
 * reporting to a RecordingNotifier, while the tests without the fixture cover the state before
 * Init and a session built on its own. Most tests first set a base port, then start sessions and
 * use the returned handles. Ports are mostly given as 0, so that the system picks free ones and
 * runs do not collide.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "Transport/Birra/ScopeTraceLog.h"
#include "Transport/Flumen/AvTransmitter.h"
#include "Transport/Flumen/CAvTcpServerSession.h"
#include "Transport/Flumen/tests/RecordingNotifier.h"

using KvDOMAIN::InetAddress;

namespace av_transmitter_test {

class TransmitterTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the bodies may rely on an
    // initialised transmitter.
    void SetUp() override { ASSERT_EQ(transmitter.Init(), 0); }
    // Declared before the transmitter, which keeps a pointer to it: members are destroyed in
    // reverse order, so the notifier outlives its user.
    RecordingNotifier notifier;
    AvTransmitter transmitter{&notifier};
};

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the \r\n line ends that the log test searches for. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TransmitterWithoutInit, EveryOperationAnswersNotInitialised) {
    RecordingNotifier notifier;
    AvTransmitter t(&notifier);
    InetAddress a("127.0.0.1", 0);
    char data[4] = {1, 2, 3, 4};
    EXPECT_EQ(t.SetSessionBasePort(a, kUdpClientSession), kErrAvNotInitialised);
    // The address is judged before the state: three octets give kErrAvBadIp even without Init,
    // where the well-formed address above gets kErrAvNotInitialised.
    EXPECT_EQ(t.SetSessionBasePort(InetAddress("192.168.1", 0), kUdpClientSession), kErrAvBadIp);
    EXPECT_EQ(t.StartAvSession(1, kUdpClientSession, 98, nullptr), kErrAvNotInitialised);
    EXPECT_EQ(t.JoinAvSession(1, 1), kErrAvNotInitialised);
    EXPECT_EQ(t.LeaveAvSession(1, 1), kErrAvNotInitialised);
    EXPECT_EQ(t.AddDestination(1, a, false), kErrAvNotInitialised);
    EXPECT_EQ(t.DelDestination(1, a), kErrAvNotInitialised);
    EXPECT_EQ(t.SetReceiveDataMode(1, false), kErrAvNotInitialised);
    EXPECT_EQ(t.SendRtpData(1, data, 4, 96, 0), kErrAvNotInitialised);
    EXPECT_EQ(t.SendRTPTo(1, data, 4, a), kErrAvNotInitialised);
    EXPECT_EQ(t.SendRTCPTo(1, 1, data, data, 4, a), kErrAvNotInitialised);
    // This call answers with a string, so the missing initialisation shows as an empty one and not
    // as a code.
    EXPECT_EQ(t.GetLocalAddr(1), "");
    EXPECT_EQ(t.GetLocalBasePort(1), kErrAvNotInitialised);
    EXPECT_EQ(t.StopAvSession(1), kErrAvNotInitialised);
    // These setters return nothing; the test only requires that they can be called before Init.
    t.SetRtpPacketSize(1, 100);
    t.SetSendCacheSize(1);
    t.SetReceiveCacheSize(1);
    EXPECT_EQ(t.Fini(), 0);
}

TEST_F(TransmitterTest, ResultCodesFollowTheTable) {
    char data[4] = {1, 2, 3, 4};
    const InetAddress local("127.0.0.1", 0);
    EXPECT_EQ(transmitter.Init(), 0);  // a second Init changes nothing

    // The address belongs to the transmitter and not to a session: no session has handle 12345,
    // yet later calls with it return the address last set.
    EXPECT_EQ(transmitter.GetLocalAddr(12345), "");
    EXPECT_EQ(transmitter.SetSessionBasePort(InetAddress("192.168.1", 0), kUdpClientSession),
              kErrAvBadIp);
    // A malformed address is refused before it is stored, so the local address is still empty.
    EXPECT_EQ(transmitter.GetLocalAddr(12345), "");
    EXPECT_EQ(transmitter.SetSessionBasePort(InetAddress("127.0.0.2", 0), EnSessionType(7)),
              kErrAvBasePortType);
    EXPECT_EQ(transmitter.GetLocalAddr(12345), "127.0.0.2");  // changed before the type check
    EXPECT_EQ(transmitter.SetSessionBasePort(InetAddress("999.0.0.1", 0), kUdpClientSession),
              kErrAvBadIp);

    // Both UDP kinds share a single base port, so after this success either kind is refused. The
    // TCP kinds are still accepted.
    EXPECT_EQ(transmitter.SetSessionBasePort(local, kUdpClientSession), 0);
    EXPECT_EQ(transmitter.SetSessionBasePort(local, kUdpClientSession), kErrAvUdpBasePortSet);
    EXPECT_EQ(transmitter.SetSessionBasePort(local, kUdpServerSession), kErrAvUdpBasePortSet);
    EXPECT_EQ(transmitter.SetSessionBasePort(local, kTcpClientSession), 0);
    EXPECT_EQ(transmitter.SetSessionBasePort(local, kTcpServerSession), 0);  // may be set again
    EXPECT_EQ(transmitter.GetLocalAddr(12345), "127.0.0.1");

    const long first = transmitter.StartAvSession(5, kUdpClientSession, 98, nullptr);
    ASSERT_GT(first, 0);
    EXPECT_EQ(transmitter.StartAvSession(5, EnSessionType(4), 98, nullptr), kErrAvSessionType);
    const long second = transmitter.StartAvSession(6, kTcpServerSession, 98, nullptr);
    EXPECT_EQ(second, first + 1);  // the refused one took no handle

    // Handles are given out in ascending order, so one 100 above the newest belongs to no session.
    const long unknown = second + 100;
    // The calls run in the order written while the array is being filled, before the first result
    // is compared. A new row that stops a session or changes its state therefore affects the rows
    // below it. The name tells in the failure message which row went wrong.
    struct Case {
        const char* name;
        long result, expected;
    } cases[] = {
        {"join unknown", transmitter.JoinAvSession(unknown, 1), kErrAvNoSession},
        {"leave unknown", transmitter.LeaveAvSession(unknown, 1), kErrAvNoSession},
        {"add unknown", transmitter.AddDestination(unknown, local, false), kErrAvNoSession},
        {"del unknown", transmitter.DelDestination(unknown, local), kErrAvNoSession},
        {"mode unknown", transmitter.SetReceiveDataMode(unknown, true), kErrAvNoSession},
        {"send unknown", transmitter.SendRtpData(unknown, data, 4, 96, 0), kErrAvNoSession},
        {"send null", transmitter.SendRtpData(first, nullptr, 4, 96, 0), kErrAvBadArgument},
        {"send empty", transmitter.SendRtpData(first, data, 0, 96, 0), kErrAvBadArgument},
        {"send on udp client", transmitter.SendRtpData(first, data, 4, 96, 0), 0},
        {"rtp-to null", transmitter.SendRTPTo(first, nullptr, 4, local), kErrAvBadArgument},
        {"rtp-to unknown", transmitter.SendRTPTo(unknown, data, 4, local), kErrAvNoSession},
        {"rtp-to family 2", transmitter.SendRTPTo(first, data, 4, InetAddress("127.0.0.1", 9, 2)),
         kErrAvBadArgument},
        {"rtp-to on tcp", transmitter.SendRTPTo(second, data, 4, local), -62},
        {"rtcp-to empty", transmitter.SendRTCPTo(first, 1, data, data, 0, local),
         kErrAvBadArgument},
        {"rtcp-to unknown", transmitter.SendRTCPTo(unknown, 1, data, data, 4, local),
         kErrAvNoSession},
        {"rtcp-to family 2",
         transmitter.SendRTCPTo(first, 1, data, data, 4, InetAddress("127.0.0.1", 9, 2)),
         kErrAvBadArgument},
        {"rtcp-to no name", transmitter.SendRTCPTo(first, 1, nullptr, data, 4, local),
         kErrAvBadArgument},
        {"base port unknown", transmitter.GetLocalBasePort(unknown), kErrAvNoSession},
        {"del never added", transmitter.DelDestination(first, InetAddress("127.0.0.1", 4)), 0},
        {"leave never joined", transmitter.LeaveAvSession(first, 77), -1},
        {"stop unknown", transmitter.StopAvSession(unknown), kErrAvNoSession},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;

    // Stopping gives up the handle: the first stop succeeds and the second no longer finds a
    // session.
    EXPECT_EQ(transmitter.StopAvSession(second), 0);
    EXPECT_EQ(transmitter.StopAvSession(second), kErrAvNoSession);
}

TEST_F(TransmitterTest, AFailedUdpStartMayBeTriedAgain) {
    // A port held by another socket cannot be bound.
    AvTransmitter other(&notifier);
    // The second transmitter stays alive to the end of the test and so keeps its port occupied.
    ASSERT_EQ(other.Init(), 0);
    ASSERT_EQ(other.SetSessionBasePort(InetAddress("127.0.0.1", 0), kUdpClientSession), 0);
    const long h = other.StartAvSession(1, kUdpClientSession, 98, nullptr);
    const int taken = other.GetLocalBasePort(h);
    // Port 0 was asked for, so the port really bound has to be read back; a negative error code
    // would make the cast below meaningless.
    ASSERT_GT(taken, 0);
    const InetAddress busy("127.0.0.1", static_cast<uint16_t>(taken));
    EXPECT_EQ(transmitter.SetSessionBasePort(busy, kUdpClientSession), kErrAvTransportStart);
    // The failed attempt must not count as the one permitted setting, otherwise this would answer
    // kErrAvUdpBasePortSet.
    EXPECT_EQ(transmitter.SetSessionBasePort(InetAddress("127.0.0.1", 0), kUdpClientSession), 0);
}

TEST_F(TransmitterTest, TcpClientSessionsAreAdmittedWhileTheReceiveCacheHasAMegabyteEach) {
    ASSERT_EQ(transmitter.SetSessionBasePort(InetAddress("127.0.0.1", 0), kTcpClientSession), 0);
    std::vector<long> handles;
    // The limit looks at the sessions already open: the 301st start sees 300 and passes, the 302nd
    // sees 301 and is refused. This is with the receive cache size left at its default.
    for (int i = 0; i < 301; ++i) {
        const long h = transmitter.StartAvSession(i, kTcpClientSession, 98, nullptr);
        ASSERT_GT(h, 0) << "session " << i + 1;
        handles.push_back(h);
    }
    EXPECT_EQ(transmitter.StartAvSession(999, kTcpClientSession, 98, nullptr), kErrAvSessionType);
    // Other kinds are not counted.
    EXPECT_GT(transmitter.StartAvSession(999, kTcpServerSession, 98, nullptr), 0);
    // Stopping one session frees exactly the place that the next start takes, which brings the
    // count back to 301.
    EXPECT_EQ(transmitter.StopAvSession(handles.back()), 0);
    EXPECT_GT(transmitter.StartAvSession(999, kTcpClientSession, 98, nullptr), 0);

    // A smaller cache counts from the next start on: 3 MiB cannot give 301 open sessions a
    // megabyte each.
    transmitter.SetReceiveCacheSize(3 * 1048576);
    EXPECT_EQ(transmitter.StartAvSession(999, kTcpClientSession, 98, nullptr), kErrAvSessionType);
}

// Room for five: at four open sessions 4 MiB still gives each its megabyte.
TEST_F(TransmitterTest, ConcurrentTcpClientStartsNeverPassTheAdmissionLimit) {
    ASSERT_EQ(transmitter.SetSessionBasePort(InetAddress("127.0.0.1", 0), kTcpClientSession), 0);
    transmitter.SetReceiveCacheSize(4 * 1048576);
    // More threads than places, so every round has both winners and losers: 5 are admitted and 11
    // refused.
    constexpr int kThreads = 16;
    for (int round = 0; round < 20; ++round) {
        // Holds the threads back until all have been created, so that their starts overlap as much
        // as possible.
        std::atomic<bool> go{false};
        std::vector<long> results(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                while (!go) std::this_thread::yield();
                // Each thread writes only its own element, and the results are read after the
                // joins, so no lock is needed.
                results[static_cast<size_t>(i)] =
                    transmitter.StartAvSession(i, kTcpClientSession, 98, nullptr);
            });
        }
        go = true;
        for (std::thread& t : threads) t.join();
        int admitted = 0;
        for (const long r : results) {
            if (r > 0) {
                ++admitted;
                // Gives the places back, so that the next round again begins with no open session.
                transmitter.StopAvSession(r);
            } else {
                EXPECT_EQ(r, kErrAvSessionType);
            }
        }
        // More than five would mean that checking and counting are not one step; fewer, that a
        // start was refused while there was still room.
        ASSERT_EQ(admitted, 5) << "round " << round;
    }
}

TEST_F(TransmitterTest, PacketSizeIsCappedAndHandlesContinueAfterFini) {
    ASSERT_EQ(transmitter.SetSessionBasePort(InetAddress("127.0.0.1", 0), kTcpClientSession), 0);
    const long h = transmitter.StartAvSession(1, kTcpServerSession, 98, nullptr);
    transmitter.SetRtpPacketSize(h, 2000);
    // The call has no result to check; it must merely cope with a handle that names no session.
    transmitter.SetRtpPacketSize(h + 1000, 5);  // unknown: nothing
    ASSERT_EQ(transmitter.Fini(), 0);
    EXPECT_EQ(transmitter.JoinAvSession(h, 1), kErrAvNotInitialised);
    ASSERT_EQ(transmitter.Init(), 0);
    // Fini also forgot the local address, which has to be set anew after Init.
    EXPECT_EQ(transmitter.GetLocalAddr(0), "");
    // The UDP base port may be set once per initialisation.
    EXPECT_EQ(transmitter.SetSessionBasePort(InetAddress("127.0.0.1", 0), kUdpServerSession), 0);
    const long next = transmitter.StartAvSession(1, kUdpServerSession, 98, nullptr);
    // Numbering goes on across Fini and Init, so a handle kept from before cannot reach a session
    // started later, as the next check shows.
    EXPECT_GT(next, h);
    EXPECT_EQ(transmitter.JoinAvSession(h, 1), kErrAvNoSession);
}

TEST_F(TransmitterTest, InitAndFiniWriteTheTraceLog) {
    // Fini comes first because it writes the closing line; the fixture's SetUp has already run
    // Init.
    ASSERT_EQ(transmitter.Fini(), 0);
    const std::string path = ScopeTraceLog::DefaultFolder() + "/ScopeTrace.txt";
    const std::string text = ReadFile(path);
    // The log may hold earlier entries, so the last greeting is taken and the farewell is searched
    // for only behind it. An older pair cannot satisfy the test.
    const size_t hello = text.rfind(u8"Hello！\r\n");
    ASSERT_NE(hello, std::string::npos) << path;
    EXPECT_NE(text.find(u8"Bye！\r\n", hello), std::string::npos);
}

TEST(TransSession, PacketSizeIsCappedAt1420) {
    RecordingNotifier notifier;
    // Built without a transmitter: reading and setting the packet size needs neither of the two
    // null arguments.
    CAvTcpServerSession session(1, nullptr, nullptr, &notifier);
    EXPECT_EQ(session.GetPacketSize(), 1420u);
    // The size starts at the cap, so 2000 leaves 1420 in force, while 100 lies below it and is
    // taken as given.
    session.SetPacketSize(2000);
    EXPECT_EQ(session.GetPacketSize(), 1420u);
    session.SetPacketSize(100);
    EXPECT_EQ(session.GetPacketSize(), 100u);
}

}  // namespace av_transmitter_test
