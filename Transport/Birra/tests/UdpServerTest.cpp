#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Transport/Birra/UdpServer.h"
#include "Transport/Birra/tests/UdpTestPeer.h"

using KvDOMAIN::InetAddress;

namespace udp_server_test {

// A copy of one report that outlives the callback. The session is -1 when no started session has
// the sender as its remote.
struct Received {
    long session;
    std::string bytes;
    std::string fromIp;
    uint16_t fromPort;
};

// The callbacks run on receive threads and on the thread that stops a session while the test
// thread reads, so the members are kept under one lock and the getters return copies.
class Recorder : public IUdpNotifier {
public:
    void OnUdpSessionDisConnect(long id) override {
        std::lock_guard<std::mutex> guard(lock_);
        disconnects_.push_back(id);
        cv_.notify_all();
    }
    void OnReceiveData(long id, const char* data, int len, InetAddress from) override {
        std::lock_guard<std::mutex> guard(lock_);
        received_.push_back({id, std::string(data, static_cast<size_t>(len)), from.IP, from.Port});
        ++unended_[std::this_thread::get_id()];
        cv_.notify_all();
    }
    void OnReceiveBatchEnd() override {
        std::lock_guard<std::mutex> guard(lock_);
        // Set to 0 and not erased, so that threads() still counts a thread whose batches have
        // ended.
        unended_[std::this_thread::get_id()] = 0;
        ++batchEnds_;
        cv_.notify_all();
    }
    // Also true when more than n have come. A lost datagram makes it false after ten seconds, so
    // the test fails and does not hang.
    bool WaitReceived(size_t n) {
        std::unique_lock<std::mutex> guard(lock_);
        return cv_.wait_for(guard, std::chrono::seconds(10), [&] { return received_.size() >= n; });
    }
    // Until n datagrams came and every thread that reported one has ended its batch.
    bool WaitReceivedAndEnded(size_t n) {
        std::unique_lock<std::mutex> guard(lock_);
        return cv_.wait_for(guard, std::chrono::seconds(10), [&] {
            if (received_.size() < n) return false;
            for (const auto& [thread, count] : unended_) {
                // One datagram without a batch end after it keeps its thread's count above 0, and
                // the wait then times out.
                if (count != 0) return false;
            }
            return true;
        });
    }
    size_t threads() {
        std::lock_guard<std::mutex> guard(lock_);
        return unended_.size();
    }
    size_t batchEnds() {
        std::lock_guard<std::mutex> guard(lock_);
        return batchEnds_;
    }
    std::vector<Received> received() {
        std::lock_guard<std::mutex> guard(lock_);
        return received_;
    }
    std::vector<long> disconnects() {
        std::lock_guard<std::mutex> guard(lock_);
        return disconnects_;
    }

private:
    std::mutex lock_;
    std::condition_variable cv_;
    std::vector<Received> received_;  // guarded by lock_
    std::vector<long> disconnects_;   // guarded by lock_
    // Datagrams each reporting thread gave since its last batch end.
    std::map<std::thread::id, size_t> unended_;  // guarded by lock_
    size_t batchEnds_ = 0;                       // guarded by lock_
};

// This process's threads of that name, as the task list shows them.
int ThreadsNamed(const std::string& name) {
    // Linux keeps at most 15 characters of a thread's name, so a longer name would never match.
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name) ++count;
    }
    return count;
}

class UdpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the kernel choose a free port, so test runs side by side do not collide; the
        // number is read back below.
        ASSERT_EQ(server.Start(InetAddress("127.0.0.1", 0)), 0);
        int port = 0;
        ASSERT_EQ(server.GetLocalPort(port), 0);
        serverPort = static_cast<uint16_t>(port);
    }
    // Declared before the server and so destroyed after it: a session that is still connected
    // reports its disconnect to the notifier while it is being destroyed.
    Recorder recorder;
    UdpServer server{&recorder};
    uint16_t serverPort = 0;
};

TEST_F(UdpServerTest, StartingTwiceKeepsTheFirstAddress) {
    // This asks for port 0 again, which a second bind would very likely answer with another
    // number; the unchanged port shows that the first socket stays.
    EXPECT_EQ(server.Start(InetAddress("127.0.0.1", 0)), 0);
    int port = 0;
    ASSERT_EQ(server.GetLocalPort(port), 0);
    EXPECT_EQ(port, serverPort);
}

TEST_F(UdpServerTest, StartFailuresHaveTheirCodes) {
    UdpServer other(&recorder);
    // The fixture's server holds this port, so the bind is refused. The next address is no valid
    // IPv4 address and must give the same code.
    EXPECT_EQ(other.Start(InetAddress("127.0.0.1", serverPort)), UdpServer::kErrBind);
    EXPECT_EQ(other.Start(InetAddress("300.1.1.1", 0)), UdpServer::kErrBind);
    int port = 5;
    EXPECT_EQ(other.GetLocalPort(port), -1);
}

// Both servers draw ids from one counter, so an id names one session even where two servers report
// to the same notifier, as here.
TEST_F(UdpServerTest, SessionIdsCountAcrossServers) {
    UdpServer other(&recorder);
    const long first = server.CreateUdpSession();
    const long second = other.CreateUdpSession();
    const long third = server.CreateUdpSession();
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
}

TEST_F(UdpServerTest, DatagramsReachTheSessionOfTheirSenderOrNone) {
    UdpTestPeer media, stranger;
    const long id = server.CreateUdpSession();
    ASSERT_EQ(server.StartUdpSession(id, InetAddress("127.0.0.1", media.port())), 0);
    // Each datagram is awaited before the next is sent. The server socket and the session's socket
    // are read by different threads, so without the waits the order of the reports, on which the
    // indexes below rely, would be open.
    media.SendTo(serverPort, "from media");
    ASSERT_TRUE(recorder.WaitReceived(1));
    stranger.SendTo(serverPort, "from stranger");
    ASSERT_TRUE(recorder.WaitReceived(2));
    int sessionPort = 0;
    ASSERT_EQ(server.GetLocalSendPort(id, sessionPort), 0);
    // A session's own socket takes datagrams from any sender: this one is reported under the
    // session's id but with the stranger's address.
    stranger.SendTo(static_cast<uint16_t>(sessionPort), "to the session socket");
    ASSERT_TRUE(recorder.WaitReceived(3));

    const auto r = recorder.received();
    EXPECT_EQ(r[0].session, id);
    EXPECT_EQ(r[0].bytes, "from media");
    EXPECT_EQ(r[0].fromPort, media.port());
    EXPECT_EQ(r[1].session, -1);
    EXPECT_EQ(r[1].bytes, "from stranger");
    EXPECT_EQ(r[1].fromIp, "127.0.0.1");
    EXPECT_EQ(r[1].fromPort, stranger.port());
    EXPECT_EQ(r[2].session, id);
    EXPECT_EQ(r[2].fromPort, stranger.port());

    // Stopped, the session no longer claims its remote's datagrams.
    ASSERT_EQ(server.StopUdpSession(id), 0);
    media.SendTo(serverPort, "after stop");
    ASSERT_TRUE(recorder.WaitReceived(4));
    EXPECT_EQ(recorder.received()[3].session, -1);
}

// The server socket's datagrams are handed on in bursts from one receive buffer: senders
// that take turns must still each reach their own session, in the order they sent.
TEST_F(UdpServerTest, InterleavedSendersReachTheirOwnSessionsInOrder) {
    UdpTestPeer a, b, stranger;
    const long idA = server.CreateUdpSession();
    const long idB = server.CreateUdpSession();
    ASSERT_EQ(server.StartUdpSession(idA, InetAddress("127.0.0.1", a.port())), 0);
    ASSERT_EQ(server.StartUdpSession(idB, InetAddress("127.0.0.1", b.port())), 0);
    constexpr int kRounds = 300;
    // The sender changes with every datagram, so a lookup remembered from the previous one is
    // wrong for the next and has to be replaced each time.
    for (int i = 0; i < kRounds; ++i) {
        a.SendTo(serverPort, "a" + std::to_string(i));
        b.SendTo(serverPort, "b" + std::to_string(i));
        stranger.SendTo(serverPort, "s" + std::to_string(i));
    }
    ASSERT_TRUE(recorder.WaitReceived(3 * kRounds));

    struct Expected {
        long session;
        char tag;
        uint16_t port;
    };
    for (const Expected& e : {Expected{idA, 'a', a.port()}, Expected{idB, 'b', b.port()},
                              Expected{-1, 's', stranger.port()}}) {
        // The 900 reports are mixed, so each sender is checked by itself: next must match the
        // number in the text, and a lost, doubled or swapped datagram breaks the count.
        int next = 0;
        for (const Received& r : recorder.received()) {
            if (r.bytes[0] != e.tag) continue;
            EXPECT_EQ(r.session, e.session) << r.bytes;
            EXPECT_EQ(r.fromPort, e.port) << r.bytes;
            EXPECT_EQ(r.bytes, e.tag + std::to_string(next));
            ++next;
        }
        // Without this, a sender of which nothing arrived would pass, as the loop would have
        // compared nothing.
        EXPECT_EQ(next, kRounds) << e.tag;
    }
}

// A notifier may hold work back until a batch ends (Flumen keeps its routing for a batch):
// every datagram, at the server socket or a session's own, is followed by the end of its
// batch on the thread that reported it, before that thread waits for more.
TEST_F(UdpServerTest, EveryReportedDatagramIsFollowedByItsBatchEnd) {
    UdpTestPeer media, stranger;
    const long id = server.CreateUdpSession();
    ASSERT_EQ(server.StartUdpSession(id, InetAddress("127.0.0.1", media.port())), 0);
    int sessionPort = 0;
    ASSERT_EQ(server.GetLocalSendPort(id, sessionPort), 0);
    constexpr int kEach = 100;
    // Two datagrams of each round go to the server socket and one to the session's own, so both
    // receive threads have batches to end.
    for (int i = 0; i < kEach; ++i) {
        media.SendTo(serverPort, "m" + std::to_string(i));
        stranger.SendTo(serverPort, "s" + std::to_string(i));
        stranger.SendTo(static_cast<uint16_t>(sessionPort), "o" + std::to_string(i));
    }
    ASSERT_TRUE(recorder.WaitReceivedAndEnded(3 * kEach));
    EXPECT_EQ(recorder.threads(), 2u);  // the server's receive thread and the session's
    // How many datagrams share a batch depends on timing, so only the bounds are checked: at least
    // one batch for each of the two threads, at most one for each of the 300 datagrams.
    EXPECT_GE(recorder.batchEnds(), 2u);
    EXPECT_LE(recorder.batchEnds(), 3u * kEach);
}

TEST_F(UdpServerTest, SendsFromTheSessionSocketOrTheServerSocket) {
    UdpTestPeer remote;
    const long id = server.CreateUdpSession();
    ASSERT_EQ(server.StartUdpSession(id, InetAddress("127.0.0.1", remote.port())), 0);
    int sessionPort = 0;
    ASSERT_EQ(server.GetLocalSendPort(id, sessionPort), 0);

    std::string bytes;
    uint16_t from = 0;
    // The last argument chooses the socket: false goes through the session's queue and leaves from
    // its own port, true leaves from the server's port. SendTo also uses the server's port but
    // needs no session.
    ASSERT_EQ(server.SendData(id, "queued", 6, false), 0);
    ASSERT_TRUE(remote.Receive(bytes, &from));
    EXPECT_EQ(bytes, "queued");
    EXPECT_EQ(from, sessionPort);
    ASSERT_EQ(server.SendData(id, "direct", 6, true), 0);
    ASSERT_TRUE(remote.Receive(bytes, &from));
    EXPECT_EQ(bytes, "direct");
    EXPECT_EQ(from, serverPort);
    ASSERT_EQ(server.SendTo(InetAddress("127.0.0.1", remote.port()), "punch", 5), 0);
    ASSERT_TRUE(remote.Receive(bytes, &from));
    EXPECT_EQ(bytes, "punch");
    EXPECT_EQ(from, serverPort);

    // A null pointer, a length of 0 and an unknown id are each refused with -1; id + 1000 lies far
    // beyond the ids given out so far.
    EXPECT_EQ(server.SendData(id, nullptr, 6, false), -1);
    EXPECT_EQ(server.SendData(id, "x", 0, true), -1);
    EXPECT_EQ(server.SendData(id + 1000, "x", 1, false), -1);
    EXPECT_EQ(server.SendData(id + 1000, "x", 1, true), -1);
}

// A live stream only receives on its sessions: they run no send thread until something is
// queued on them, and the first datagram queued still leaves.
TEST_F(UdpServerTest, ASessionStartsItsSendThreadWithItsFirstQueuedDatagram) {
    UdpTestPeer remote;
    // Compared as a difference, so that send threads already running in the process do not matter.
    const int before = ThreadsNamed("bi-send");
    const long receiving = server.CreateUdpSession();
    const long sending = server.CreateUdpSession();
    ASSERT_EQ(server.StartUdpSession(receiving, InetAddress("127.0.0.1", remote.port())), 0);
    ASSERT_EQ(server.StartUdpSession(sending, InetAddress("127.0.0.1", remote.port())), 0);
    remote.SendTo(serverPort, "media");
    // Waiting here makes sure that a datagram has been received before the threads are counted.
    ASSERT_TRUE(recorder.WaitReceived(1));
    // Sent from the server socket: no session thread is needed for it.
    ASSERT_EQ(server.SendData(receiving, "hello", 5, true), 0);
    std::string bytes;
    ASSERT_TRUE(remote.Receive(bytes));
    EXPECT_EQ(ThreadsNamed("bi-send"), before);

    ASSERT_EQ(server.SendData(sending, "first", 5, false), 0);
    ASSERT_EQ(server.SendData(sending, "second", 6, false), 0);
    ASSERT_TRUE(remote.Receive(bytes));
    EXPECT_EQ(bytes, "first");
    ASSERT_TRUE(remote.Receive(bytes));
    EXPECT_EQ(bytes, "second");
    // One thread sent both datagrams, so the count rises by one, not two. It names itself before
    // it sends, so after the second receive the name is surely in the task list.
    EXPECT_EQ(ThreadsNamed("bi-send"), before + 1);
}

TEST_F(UdpServerTest, StopReportsADisconnectOnceAndUnknownIdsAnswerMinusOne) {
    UdpTestPeer remote;
    const long id = server.CreateUdpSession();
    ASSERT_EQ(server.StartUdpSession(id, InetAddress("127.0.0.1", remote.port())), 0);
    ASSERT_EQ(server.StartUdpSession(id, InetAddress("127.0.0.1", 9)), 0);  // keeps its remote
    InetAddress remoteAddr;
    ASSERT_EQ(server.GetRemoteAddr(id, remoteAddr), 0);
    EXPECT_EQ(remoteAddr.Port, remote.port());

    EXPECT_EQ(server.StopUdpSession(id), 0);
    // The session still exists, so a second stop answers 0 too, but it finds nothing connected and
    // reports nothing.
    EXPECT_EQ(server.StopUdpSession(id), 0);
    EXPECT_EQ(recorder.disconnects(), std::vector<long>{id});

    const long unknown = id + 1000;
    int port = 1234;
    EXPECT_EQ(server.GetLocalSendPort(unknown, port), -1);
    // For an unknown id the caller's variable is left as it was.
    EXPECT_EQ(port, 1234);
    EXPECT_EQ(server.StartUdpSession(unknown, remoteAddr), -1);
    EXPECT_EQ(server.StopUdpSession(unknown), -1);
    EXPECT_EQ(server.GetRemoteAddr(unknown, remoteAddr), -1);
    // Deleting answers 0 even for an id that does not exist, unlike the calls above.
    EXPECT_EQ(server.DeleteUdpSession(unknown), 0);
    EXPECT_EQ(server.DeleteUdpSession(id), 0);
    EXPECT_EQ(server.GetRemoteAddr(id, remoteAddr), -1);
}

TEST_F(UdpServerTest, StopReleasesConnectedSessionsWithTheirDisconnects) {
    UdpTestPeer remote;
    const long a = server.CreateUdpSession();
    const long b = server.CreateUdpSession();
    ASSERT_EQ(server.StartUdpSession(a, InetAddress("127.0.0.1", remote.port())), 0);
    // The receive thread may wait up to 8000 ms for a datagram. The limit of five seconds lies
    // below that, so a stop that sat out the wait would fail here.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(server.Stop(), 0);
    // The receive thread is woken, not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // Only a was started, so b is released without a report.
    EXPECT_EQ(recorder.disconnects(), std::vector<long>{a});
    InetAddress out;
    EXPECT_EQ(server.GetRemoteAddr(b, out), -1);
    // Stopping a server that is already stopped succeeds and does nothing more.
    EXPECT_EQ(server.Stop(), 0);
}

// A receiver slower than its senders: every datagram costs it some work.
class SlowReceiver : public IUdpNotifier {
public:
    void OnReceiveData(long, const char*, int, InetAddress) override {
        // Busy waiting, because a sleep this short can last much longer. At 50 microseconds each,
        // one thread gets through at most 20,000 datagrams a second.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
        while (std::chrono::steady_clock::now() < until) {
        }
        ++received;
    }
    // Counted on the receive thread and polled by the test thread.
    std::atomic<long> received{0};
};

// Under a flood there is nearly always another datagram to read, so a receive loop that looked for
// the stop only when the socket was empty might never end.
TEST(UdpServerFloodTest, StopEndsTheReceiveThreadWhileSendersFloodTheSocket) {
    SlowReceiver receiver;
    UdpServer flooded(&receiver);
    ASSERT_EQ(flooded.Start(InetAddress("127.0.0.1", 0)), 0);
    int port = 0;
    ASSERT_EQ(flooded.GetLocalPort(port), 0);
    std::atomic<bool> flooding{true};
    std::vector<std::thread> senders;
    for (int i = 0; i < 3; ++i) {
        senders.emplace_back([&] {
            UdpTestPeer peer;
            const std::string datagram(100, 'x');
            while (flooding.load()) peer.SendTo(static_cast<uint16_t>(port), datagram);
        });
    }
    const auto started = std::chrono::steady_clock::now();
    // The stop is tried only after 1000 datagrams were handled, so the flood is known to be under
    // way; ten seconds bound the wait.
    while (receiver.received.load() < 1000 &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
        std::this_thread::yield();
    }
    ASSERT_GE(receiver.received.load(), 1000);
    // Run on another thread so that the test can put a time limit on it while the senders go on.
    auto stopped = std::async(std::launch::async, [&] { return flooded.Stop(); });
    const bool inTime = stopped.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // The flood ends before the result is fetched: a stop that did wait for a pause can then
    // finish, and the test fails on inTime instead of hanging in get.
    flooding.store(false);
    for (auto& sender : senders) sender.join();
    EXPECT_TRUE(inTime) << "the stop waited for the senders to pause";
    EXPECT_EQ(stopped.get(), 0);
}

}  // namespace udp_server_test
