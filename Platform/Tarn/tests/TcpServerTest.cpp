/*
 * Tests TcpServer end to end over loopback, with plain blocking sockets as the peers. The server's
 * callbacks arrive on its own threads and are stored by Recorder under a lock; the test thread
 * waits on the condition variable until the expected events or bytes are there, then compares.
 * Connects, disconnects and send events go into one list per id, so that their order can be
 * checked, while received bytes are kept apart.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Tarn/TcpServer.h"

using KvDOMAIN::InetAddress;

namespace {

constexpr auto kDeadline = std::chrono::seconds(10);

// Records every notification; flags two calls of one connection running at once.
class Recorder : public ITcpNotifier {
public:
    void OnTcpSessionConnect(long c, InetAddress remote) override {
        Enter(c);
        Add(c, "connect " + std::string(remote.IP));
        Leave(c);
    }
    int OnTcpSessionDisConnect(long c) override {
        Enter(c);
        Add(c, "disconnect");
        Leave(c);
        return 0;
    }
    void OnReceiveData(long c, const char* data, int len) override {
        Enter(c);
        {
            std::lock_guard<std::mutex> guard(lock_);
            bytes_[c].append(data, len);
        }
        cv_.notify_all();
        Leave(c);
    }
    void OnTcpSessionEvent(long c, int code) override { Add(c, "event " + std::to_string(code)); }

    // done runs with lock_ held, so it must read the maps directly or through the ForTest
    // accessors; Events or Bytes would lock the same mutex again and hang. A false result means
    // the deadline passed.
    bool WaitFor(const std::function<bool()>& done) {
        std::unique_lock<std::mutex> guard(lock_);
        return cv_.wait_for(guard, kDeadline, done);
    }
    bool WaitEvents(long c, size_t n) {
        return WaitFor([&] { return events_[c].size() >= n; });
    }
    bool WaitBytes(long c, size_t n) {
        return WaitFor([&] { return bytes_[c].size() >= n; });
    }
    std::vector<std::string> Events(long c) {
        std::lock_guard<std::mutex> guard(lock_);
        return events_[c];
    }
    std::string Bytes(long c) {
        std::lock_guard<std::mutex> guard(lock_);
        return bytes_[c];
    }
    long FirstConnection() {
        std::lock_guard<std::mutex> guard(lock_);
        return events_.empty() ? -1 : events_.begin()->first;
    }
    std::vector<long> Connections() {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<long> ids;
        for (auto& [id, e] : events_) ids.push_back(id);
        return ids;
    }
    bool overlapped() const { return overlapped_; }
    // Only inside WaitFor, which holds lock_.
    const std::map<long, std::vector<std::string>>& eventsForTest() const { return events_; }
    const std::map<long, std::string>& bytesForTest() const { return bytes_; }

    std::mutex lock_;
    std::condition_variable cv_;

private:
    void Add(long c, const std::string& e) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            events_[c].push_back(e);
        }
        cv_.notify_all();
    }
    // The old count is the number of calls already inside for this id: a second one sees 1 and
    // sets overlapped_, which stays set. Calls for different ids may overlap without setting it.
    void Enter(long c) {
        std::lock_guard<std::mutex> guard(busyLock_);
        if (busy_[c]++ != 0) overlapped_ = true;
    }
    void Leave(long c) {
        std::lock_guard<std::mutex> guard(busyLock_);
        --busy_[c];
    }
    std::map<long, std::vector<std::string>> events_;  // guarded by lock_
    std::map<long, std::string> bytes_;                // guarded by lock_
    std::mutex busyLock_;
    std::map<long, int> busy_;  // guarded by busyLock_
    std::atomic<bool> overlapped_{false};
};

// A plain socket peer on loopback.
int ListenOnLoopback(uint16_t& port) {
    // Binding with port 0 lets the system choose a port, which getsockname reads back. The system
    // completes connects to a listening socket by itself, so a blocking StartTcpSession succeeds
    // before the test calls accept.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    listen(fd, 8);
    socklen_t len = sizeof(sa);
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    port = ntohs(sa.sin_port);
    return fd;
}

int ConnectTo(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// ASSERT_GT leaves only this function, not the test that called it. send may take part of the
// bytes, hence the loop; MSG_NOSIGNAL turns a lost peer into an error instead of a SIGPIPE that
// ends the process.
void SendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        done += static_cast<size_t>(n);
    }
}

// Gives back fewer than n bytes when the peer closes, an error comes or nothing arrives for 10
// seconds, so callers compare the result. It never takes more than n from the socket.
std::string ReadExactly(int fd, size_t n) {
    std::string out;
    char buf[65536];
    while (out.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) != 1) break;
        ssize_t r = recv(fd, buf, std::min(sizeof(buf), n - out.size()), 0);
        if (r <= 0) break;
        out.append(buf, static_cast<size_t>(r));
    }
    return out;
}

// A port nobody listens on: bound, never listening.
uint16_t ClosedPort(int& holder) {
    // holder has to stay open while the port is in use by the test: it keeps the port taken, and
    // connects to it are refused.
    holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(holder, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    socklen_t len = sizeof(sa);
    getsockname(holder, reinterpret_cast<sockaddr*>(&sa), &len);
    return ntohs(sa.sin_port);
}

// With seed 7 the bytes start 7, 38, 69, and byte 9 is 286 & 0xff = 30. The run repeats after 256
// bytes, so a lost or moved piece shows in a comparison unless the shift is a multiple of 256.
std::string Pattern(size_t n, int seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + seed) & 0xff);
    return s;
}

class TarnTest : public ::testing::Test {
protected:
    // Declared before server and so destroyed after it: the server's destructor still reports
    // disconnects to the recorder.
    Recorder recorder;
    std::unique_ptr<TcpServer> server = std::make_unique<TcpServer>(&recorder);
};

}  // namespace

TEST_F(TarnTest, AcceptedConnectionReportsConnectDataInOrderAndDisconnect) {
    ASSERT_EQ(server->Start(InetAddress("127.0.0.1", 0)), 0);
    const uint16_t port = server->GetListenAddr().Port;
    ASSERT_NE(port, 0);
    EXPECT_EQ(server->Start(InetAddress("127.0.0.1", 0)), 0);  // already listening
    EXPECT_EQ(server->GetListenAddr().Port, port);

    int peer = ConnectTo(port);
    ASSERT_GE(peer, 0);
    // 3 MiB is 3145728 bytes, at least 48 reads of 64 KiB, so the comparison covers the joins
    // between many OnReceiveData calls.
    const std::string data = Pattern(3 * 1024 * 1024, 7);
    SendAll(peer, data);
    ASSERT_TRUE(recorder.WaitFor([&] { return !recorder.eventsForTest().empty(); }));
    const long c = recorder.FirstConnection();
    ASSERT_TRUE(recorder.WaitBytes(c, data.size()));
    EXPECT_EQ(recorder.Bytes(c), data);
    EXPECT_EQ(server->GetRemoteAddr(c).Port != 0, true);
    EXPECT_STREQ(server->GetLocalAddr(c).IP, "127.0.0.1");
    EXPECT_EQ(server->GetLocalAddr(c).Port, port);

    ASSERT_EQ(server->SendData(c, "pong", 4), 0);
    EXPECT_EQ(ReadExactly(peer, 4), "pong");
    close(peer);
    // Only connect and disconnect are in this list here, so two entries mean that the connection
    // is down. Close removes an accepted id before it reports, so the SendData below is sure to
    // find it unknown.
    ASSERT_TRUE(recorder.WaitEvents(c, 2));
    EXPECT_EQ(recorder.Events(c), (std::vector<std::string>{"connect 127.0.0.1", "disconnect"}));
    // An accepted id is forgotten once down.
    EXPECT_EQ(server->SendData(c, "x", 1), TcpServer::kErrUnknownConnection);
    EXPECT_FALSE(recorder.overlapped());
}

TEST_F(TarnTest, OutgoingConnectionSendsQueuedBytesInOrder) {
    uint16_t port;
    int listener = ListenOnLoopback(port);
    const long id = server->CreateTcpSession();
    EXPECT_EQ(server->CreateTcpSession(), id + 1);
    ASSERT_EQ(server->StartTcpSession(id, InetAddress("127.0.0.1", port), false), 0);
    // These 4194304 bytes and the 5 of hello stay below the 8388608 of kMaxBacklog, so both sends
    // are taken even if LinkUp has not run and nothing has left yet.
    const std::string big = Pattern(TcpServer::kMaxBacklog / 2, 3);
    ASSERT_EQ(server->SendData(id, "hello", 5), 0);
    ASSERT_EQ(server->SendData(id, big.data(), static_cast<int>(big.size())), 0);
    int peer = accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    EXPECT_EQ(ReadExactly(peer, 5 + big.size()), "hello" + big);
    ASSERT_TRUE(recorder.WaitEvents(id, 1));
    EXPECT_EQ(server->GetRemoteAddr(id).Port, port);
    EXPECT_NE(server->GetLocalAddr(id).Port, 0);
    close(peer);
    close(listener);
}

TEST_F(TarnTest, RestartedIdReportsTheOldDisconnectBeforeTheNewConnect) {
    uint16_t port;
    int listener = ListenOnLoopback(port);
    const long id = server->CreateTcpSession();
    ASSERT_EQ(server->StartTcpSession(id, InetAddress("127.0.0.1", port), false), 0);
    int first = accept(listener, nullptr, nullptr);
    ASSERT_TRUE(recorder.WaitEvents(id, 1));
    ASSERT_EQ(server->StopTcpSession(id), 0);
    // Gives this result whether or not the posted Close has run: stopping refuses until then,
    // kClosed afterwards.
    EXPECT_EQ(server->SendData(id, "x", 1), TcpServer::kErrNotConnected);
    ASSERT_EQ(server->StartTcpSession(id, InetAddress("127.0.0.1", port), false), 0);
    int second = accept(listener, nullptr, nullptr);
    ASSERT_TRUE(recorder.WaitEvents(id, 3));
    EXPECT_EQ(recorder.Events(id),
              (std::vector<std::string>{"connect 127.0.0.1", "disconnect", "connect 127.0.0.1"}));
    EXPECT_EQ(ReadExactly(first, 1), "");  // the first one was closed
    ASSERT_EQ(server->DeleteTcpSession(id), 0);
    EXPECT_EQ(server->StartTcpSession(id, InetAddress("127.0.0.1", port), false),
              TcpServer::kErrUnknownConnection);
    close(first);
    close(second);
    close(listener);
}

TEST_F(TarnTest, RefusedConnectionsFailByTheirMode) {
    int holder;
    const uint16_t port = ClosedPort(holder);
    const long id = server->CreateTcpSession();
    EXPECT_EQ(server->StartTcpSession(id, InetAddress("127.0.0.1", port), false),
              TcpServer::kErrConnectFailed);
    // A failed blocking start speaks only through its return value, so the list is empty. The next
    // start closes the old Link, which is kClosed already and reports nothing; the one disconnect
    // below belongs to the background attempt.
    EXPECT_TRUE(recorder.Events(id).empty());
    EXPECT_EQ(server->StartTcpSession(id, InetAddress("127.0.0.1", port), true), 0);
    ASSERT_TRUE(recorder.WaitEvents(id, 1));
    EXPECT_EQ(recorder.Events(id), std::vector<std::string>{"disconnect"});
    close(holder);
}

TEST_F(TarnTest, RefusesUnknownIdsAndBadInput) {
    EXPECT_EQ(server->Start(InetAddress("192.168.1", 0)), TcpServer::kErrBadAddress);
    EXPECT_EQ(server->SendData(12345678, "x", 1), TcpServer::kErrUnknownConnection);
    EXPECT_EQ(server->StopTcpSession(12345678), TcpServer::kErrUnknownConnection);
    EXPECT_EQ(server->DeleteTcpSession(12345678), TcpServer::kErrUnknownConnection);
    EXPECT_EQ(server->StartTcpSession(12345678, InetAddress("127.0.0.1", 1), false),
              TcpServer::kErrUnknownConnection);
    const long id = server->CreateTcpSession();
    EXPECT_EQ(server->StartTcpSession(id, InetAddress("not an ip", 1), false),
              TcpServer::kErrBadAddress);
    // The bad address was refused before a Link was made, so the id is known but still has none.
    EXPECT_EQ(server->SendData(id, "x", 1), TcpServer::kErrNotConnected);
    EXPECT_EQ(server->SendData(id, nullptr, 1), TcpServer::kErrBadArgument);
    EXPECT_EQ(server->SendData(id, "x", 0), TcpServer::kErrBadArgument);
    EXPECT_STREQ(server->GetRemoteAddr(id).IP, "");
    EXPECT_EQ(server->GetRemoteAddr(id).Port, 1);
}

TEST_F(TarnTest, FullBacklogRefusesAndReportsSendActiveOnceDrained) {
    uint16_t port;
    int listener = ListenOnLoopback(port);
    const long id = server->CreateTcpSession();
    ASSERT_EQ(server->StartTcpSession(id, InetAddress("127.0.0.1", port), false), 0);
    int peer = accept(listener, nullptr, nullptr);
    ASSERT_TRUE(recorder.WaitEvents(id, 1));
    // The peer reads nothing, so the backlog fills once the socket buffers are full.
    const std::string chunk = Pattern(1024 * 1024, 1);
    size_t accepted = 0;
    int result = 0;
    // The backlog takes at most 8 chunks, 8388608 bytes, beyond what has been handed to the socket
    // write. The bound of 64 only ends the loop if no refusal comes.
    for (int i = 0; i < 64 && result == 0; ++i) {
        result = server->SendData(id, chunk.data(), static_cast<int>(chunk.size()));
        if (result == 0) accepted += chunk.size();
    }
    ASSERT_EQ(result, TcpServer::kErrSendBufferFull);
    // A refused chunk is left out whole, so exactly accepted bytes arrive. Reading them lets the
    // writes finish, and WriteNext reports the event once it finds the backlog empty.
    EXPECT_EQ(ReadExactly(peer, accepted).size(), accepted);
    ASSERT_TRUE(recorder.WaitEvents(id, 2));
    EXPECT_EQ(recorder.Events(id)[1], "event -110");
    close(peer);
    close(listener);
}

TEST_F(TarnTest, StopReportsEveryDisconnectBeforeReturning) {
    ASSERT_EQ(server->Start(InetAddress("127.0.0.1", 0)), 0);
    const uint16_t port = server->GetListenAddr().Port;
    std::vector<int> peers;
    for (int i = 0; i < 4; ++i) peers.push_back(ConnectTo(port));
    // Four connections deliver at once; none may see two calls overlap.
    for (int fd : peers) SendAll(fd, Pattern(200000, fd));
    // Waits for all 800000 bytes so that the four connections are up before Stop; one not yet
    // accepted would have no events to check.
    ASSERT_TRUE(recorder.WaitFor([&] {
        size_t total = 0;
        for (auto& [id, bytes] : recorder.bytesForTest()) total += bytes.size();
        return total == 4 * 200000u;
    }));
    server->Stop();
    const std::vector<long> connections = recorder.Connections();
    ASSERT_EQ(connections.size(), 4u);
    // No wait is needed: Stop returns only after each Close has run, and Close calls the recorder
    // itself.
    for (long c : connections) {
        EXPECT_EQ(recorder.Events(c).back(), "disconnect");
    }
    EXPECT_EQ(ConnectTo(port), -1);
    EXPECT_FALSE(recorder.overlapped());
    for (int fd : peers) close(fd);
}
