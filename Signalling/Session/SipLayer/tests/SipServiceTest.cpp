// Servers of the SIP layer: creation, ids, start and stop, the network mask, session lookups,
// requests no handler takes, and destruction with sessions and calls open.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "Platform/SipStack/tests/TestStack.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"
#include "Signalling/Session/SipLayer/tests/SipLogFile.h"
#include "Signalling/Session/SipLayer/tests/SipTestServer.h"

namespace kvsession {
namespace {

using kvsiptest::EventPtr;
using kvsiptest::TestStack;

// Checks the life of SIP servers through the static SipLayer calls and the objects they return.
// Tests of a bare server create it with MakeServer and leave its removal to a ServerGuard, while
// those that need traffic pair a SipTestServer with a TestStack as the peer. SipLayer finds
// servers by id, so a server ends through DestroyServer and not when a test drops its pointer. The
// text below is what the listen thread writes as it ends; a capture must be open before the stop
// or destruction whose effect it is to show.
constexpr const char* kExitText = "\r\nSipLayer--->线程执行函数退出.\r\n";

// Port 0 lets the system choose a free port, so tests do not collide; GetPort tells which one it
// was.
std::shared_ptr<SipServer> MakeServer(const char* localIp, const char* mask, int protocol = 1) {
    return SipLayer::CreateServer(kServerName, localIp, 0, protocol, mask);
}

// Destroys the server by id on each way out of a test, a failed ASSERT included. If the test has
// already destroyed it, the second call just returns -1.
struct ServerGuard {
    std::shared_ptr<SipServer> server;
    ~ServerGuard() {
        if (server) SipLayer::DestroyServer(server->GetServerID());
    }
};

TEST(SipServiceTest, CreationChecksTheProtocolAndReportsItsError) {
    // A value that no expected result uses, so that it shows whether the call wrote to it.
    int error = 77;
    EXPECT_FALSE(SipLayer::CreateServer(kServerName, kLocalIp, 0, 3, "255.255.255.0"));
    EXPECT_FALSE(SipLayer::CreateServerEx(&error, kServerName, kLocalIp, 0, 3, "255.255.255.0"));
    EXPECT_EQ(error, kSipBadProtocol);
    for (int protocol : {SipLayer::kUdp, SipLayer::kTcp}) {
        // The guard lives for one round, so the first server is gone before the next is created.
        ServerGuard g{
            SipLayer::CreateServerEx(&error, kServerName, kLocalIp, 0, protocol, "255.255.255.0")};
        ASSERT_TRUE(g.server);
        // Success overwrites the earlier kSipBadProtocol with 0.
        EXPECT_EQ(error, 0);
        // The port is fixed at creation, while the state is still stopped.
        EXPECT_GT(g.server->GetPort(), 0);
        EXPECT_EQ(SipLayer::GetServer(g.server->GetServerID()), g.server);
        EXPECT_EQ(g.server->GetState(), SipServer::kStopped);
        EXPECT_STREQ(g.server->GetServerName(), kServerName);
    }
}

TEST(SipServiceTest, FailedListenIsLoggedAndLeavesTheErrorAsItWas) {
    SipLogFile log;
    int taken = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a;
    std::memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    // The zeroed address means every local address and a port of the kernel's choice. Holding that
    // port makes the server's own bind fail below.
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    socklen_t length = sizeof(a);
    getsockname(taken, reinterpret_cast<sockaddr*>(&a), &length);
    int port = ntohs(a.sin_port);
    int error = 77;
    EXPECT_FALSE(SipLayer::CreateServerEx(&error, kServerName, kLocalIp, port, SipLayer::kUdp,
                                          "255.255.255.0"));
    // The error is left untouched here, so a caller has to test the returned pointer and not just
    // the error.
    EXPECT_EQ(error, 77);
    close(taken);
    // The text is matched up to the error number, which depends on the system.
    EXPECT_TRUE(log.Contains(u8"ERROR 监听失败，端口号：" + std::to_string(port) + u8"错误码："))
        << log.Text();
}

TEST(SipServiceTest, UnknownOrDestroyedServerIsNotFound) {
    EXPECT_EQ(SipLayer::DestroyServer(987654321), -1);
    ServerGuard g{MakeServer(kLocalIp, "255.255.255.0")};
    // Read now, because the id is needed again after the server has been destroyed.
    long id = g.server->GetServerID();
    EXPECT_EQ(SipLayer::DestroyServer(id), 0);
    EXPECT_FALSE(SipLayer::GetServer(id));
    EXPECT_EQ(SipLayer::DestroyServer(id), -1);
    // The guard's pointer keeps the object itself alive, so calling it is valid; it just refuses
    // to start.
    EXPECT_EQ(g.server->Start(), -1);  // a destroyed server does not come back
    g.server.reset();
}

TEST(SipServiceTest, SessionIdsRunOnAcrossServers) {
    ServerGuard first{MakeServer(kLocalIp, "255.255.255.0")};
    ServerGuard second{MakeServer(kLocalIp, "255.255.255.0")};
    // The returned pointer is dropped at once, yet the server keeps the session: DestroySession
    // finds it by id below.
    long a = first.server->CreateSession()->GetSessionID();
    long b = first.server->CreateSession()->GetSessionID();
    long c = second.server->CreateSession()->GetSessionID();
    // All servers draw from one counter. If a is 10, b is 11, and c is 12 although another server
    // created it.
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);
    EXPECT_EQ(second.server->CreateSession()->GetServerID(), second.server->GetServerID());
    // The numbers are shared but the lookup is not: a server finds just the sessions it created.
    EXPECT_FALSE(first.server->GetSession(c));
    EXPECT_EQ(first.server->DestroySession(a), 0);
    EXPECT_EQ(first.server->DestroySession(a), -1);
    EXPECT_FALSE(first.server->GetSession(a));
}

TEST(SipServiceTest, StartAndStopAnswerOnlyWhenTheyChangeTheState) {
    ServerGuard g{MakeServer(kLocalIp, "255.255.255.0")};
    // Opened before the first start, so that the exit text of the listen thread cannot be missed.
    kvwin::DebugOutputCapture debug;
    EXPECT_EQ(g.server->Stop(), -1);
    EXPECT_EQ(g.server->Start(), 0);
    EXPECT_EQ(g.server->GetState(), SipServer::kListening);
    EXPECT_EQ(g.server->Start(), -1);
    // Returns once the listen thread has ended; that thread waits for events without a short
    // time-out, so the stop has to wake it.
    std::future<long> stop = std::async(std::launch::async, [&g] { return g.server->Stop(); });
    ASSERT_EQ(stop.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(stop.get(), 0);
    // The text is already there when Stop has returned, which shows that it waited for the thread.
    EXPECT_TRUE(debug.Contains(kExitText));
    EXPECT_EQ(g.server->GetState(), SipServer::kStopped);
    EXPECT_EQ(g.server->Stop(), -1);
    EXPECT_EQ(g.server->Start(), 0);  // and it may listen again
}

TEST(SipServiceTest, LocalIpIsGuessedOnlyWhenNoneIsGiven) {
    ServerGuard guessed{MakeServer(nullptr, "255.255.255.0")};
    // An empty string is a given address and is kept as it is; null alone asks for a guess.
    ServerGuard empty{MakeServer("", "255.255.255.0")};
    EXPECT_GE(std::strlen(guessed.server->GetLocalIP()), 7u);
    EXPECT_NE(std::strchr(guessed.server->GetLocalIP(), '.'), nullptr);
    EXPECT_STREQ(empty.server->GetLocalIP(), "");
}

// The local address a socket of ours on that port is bound to, as the kernel lists it
// ("0100007F" for 127.0.0.1), or "" when none is.
std::string BoundAddressOf(const char* table, int port) {
    // The table is "udp" or "tcp", the names of the kernel's lists of IPv4 sockets.
    std::ifstream lines(std::string("/proc/net/") + table);
    std::string line;
    std::getline(lines, line);  // the header
    // Room for a colon, four hex digits and the terminator: port 5060 becomes ":13C4".
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X", static_cast<unsigned>(port));
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string slot, local;
        // The first column is the slot number and the second the local address with its port, as
        // in "0100007F:13C4". The remote address comes later and is not looked at.
        fields >> slot >> local;
        const size_t colon = local.find(':');
        if (colon != std::string::npos && local.substr(colon) == wanted)
            return local.substr(0, colon);
    }
    return "";
}

TEST(SipServiceTest, AServerListensOnTheLocalAddressItIsGivenAndOnEveryOneOtherwise) {
    struct Case {
        int protocol;
        const char* localIp;
        const char* bound;
    } cases[] = {
        {SipLayer::kUdp, "127.0.0.1", "0100007F"},
        {SipLayer::kTcp, "127.0.0.1", "0100007F"},
        {SipLayer::kUdp, nullptr, "00000000"},
        {SipLayer::kTcp, "", "00000000"},
        // Not an address of this machine (as behind a NAT): it cannot be listened on.
        {SipLayer::kUdp, "192.0.2.10", "00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.protocol) + " " + (c.localIp ? c.localIp : "null"));
        ServerGuard g{MakeServer(c.localIp, "255.255.255.0", c.protocol)};
        ASSERT_TRUE(g.server);
        // Start is not called, because the socket is bound from creation on.
        EXPECT_EQ(BoundAddressOf(c.protocol == SipLayer::kUdp ? "udp" : "tcp", g.server->GetPort()),
                  c.bound);
    }
}

TEST(SipServiceTest, SubnetFollowsTheMaskAsItIsWritten) {
    struct Case {
        const char* mask;
        const char* ip;
        bool same;
    } cases[] = {
        {"255.255.255.0", "192.168.1.200", true},
        {"255.255.255.0", "192.168.2.10", false},
        {"255.255.255.0", "192.168", false},  // one '.' only
        {"none", "192.168.1.99", true},       // no '.': 255.255.255.0
        {"none", "192.168.7.10", false},
        {"255.255", "192.9.9.9", true},  // 255.0.0.0: a part is read when a '.' follows
        {"255.255", "10.168.1.10", false},
        {"255.255.0", "192.168.9.9", true},  // 255.255.0.0
        {"255.255.0", "192.169.1.10", false},
        {"255.255.255.255", "192.168.1.10", true},
        {"255.255.255.255", "192.168.1.11", false},
    };
    for (const Case& c : cases) {
        ServerGuard g{MakeServer("192.168.1.10", c.mask)};
        // IsSameSubnet is called on the implementation class, so the pointer is cast down; the
        // cast is not checked at run time.
        auto* impl = static_cast<SipServiceImpl*>(g.server.get());
        EXPECT_EQ(impl->IsSameSubnet(c.ip), c.same) << c.mask << " " << c.ip;
    }
}

TEST(SipServiceTest, AddressLookupSkipsReplacedSessionsAndUserLookupDoesNot) {
    SipTestServer server(false);
    // Two sessions with the same user and address, as a repeated login leaves them. While neither
    // is marked as replaced, the older one is found.
    auto old = server.PeerSession("34020000001320000001", 5070);
    auto fresh = server.PeerSession("34020000001320000001", 5070);
    EXPECT_EQ(server.Shared()->FindSessionByAddress(kLocalIp, 5070), old);
    old->SetReplaced(true);
    EXPECT_EQ(server.Shared()->FindSessionByAddress(kLocalIp, 5070), fresh);
    EXPECT_EQ(server.Shared()->FindSessionByUser("34020000001320000001", kLocalIp, 5070), old);
    // Each part of the key has to match: here the port differs, then the address, then the user.
    EXPECT_FALSE(server.Shared()->FindSessionByAddress(kLocalIp, 5071));
    EXPECT_FALSE(server.Shared()->FindSessionByAddress("127.0.0.2", 5070));
    EXPECT_FALSE(server.Shared()->FindSessionByUser("other", kLocalIp, 5070));
}

// Requests outside calls that no handler takes get a final answer, so that the peer does not
// resend them, and reach no notifier: OPTIONS says what we accept, a method we do not serve
// (INFO outside a call, REGISTER in lower case, which is another method) is not implemented.
TEST(SipServiceTest, RequestsWithoutHandlerAreAnsweredAndReportedToNobody) {
    SipTestServer server(false);
    TestStack peer(false);
    // The peer has a session here, so a silent notifier cannot be put down to an unknown sender.
    server.PeerSession("34020000001320000001", peer.Port());
    std::string to =
        "sip:" + std::string(kServerName) + "@127.0.0.1:" + std::to_string(server.Port());
    std::string from = peer.Uri("34020000001320000001");
    struct Case {
        const char* method;
        // The peer's stack sorts answers by status class: 200 arrives as answered, 501 as a server
        // failure.
        eXosip_event_type_t event;
        int status;
    } cases[] = {{"OPTIONS", EXOSIP_MESSAGE_ANSWERED, 200},
                 {"register", EXOSIP_MESSAGE_SERVERFAILURE, 501},
                 {"INFO", EXOSIP_MESSAGE_SERVERFAILURE, 501}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The stack's context is shared with its own event handling, so building and sending are
        // done under its lock. It is released before WaitFor, so that the answer can be taken in.
        eXosip_lock(peer.Context());
        osip_message_t* m = nullptr;
        ASSERT_EQ(eXosip_message_build_request(peer.Context(), &m, c.method, to.c_str(),
                                               from.c_str(), nullptr),
                  0);
        EXPECT_GT(eXosip_message_send_request(peer.Context(), m), 0);
        eXosip_unlock(peer.Context());
        EventPtr e = peer.WaitFor(c.event, std::chrono::seconds(10));
        ASSERT_TRUE(e) << peer.Pending();
        ASSERT_NE(e->response, nullptr) << e->textinfo;
        EXPECT_EQ(e->response->status_code, c.status);
    }
    EXPECT_TRUE(server.Notifier().All().empty());
}

// The notifier runs on the listen thread, which cannot wait for its own end.
TEST(SipServiceTest, ListenThreadCannotStopOrDestroyItsOwnServer) {
    SipTestServer server(false);
    TestStack peer(false);
    server.PeerSession("34020000001320000001", peer.Port());
    long id = server.Shared()->GetServerID();
    // Written by the hook on the listen thread and read by the test. Both start at 0, so a -1 can
    // come only from the calls in the hook.
    std::atomic<long> stopped{0};
    std::atomic<long> destroyed{0};
    server.Notifier().SetHook([&](const NotifierCall& c) {
        stopped = server.Shared()->Stop();
        destroyed = SipLayer::DestroyServer(id);
        // Answered after both attempts, which shows that the session still works, and gives the
        // test a signal to wait for.
        c.session->AnswerMessage(c.id, 0, nullptr, 0);
    });
    std::string to =
        "sip:" + std::string(kServerName) + "@127.0.0.1:" + std::to_string(server.Port());
    std::string from = peer.Uri("34020000001320000001");
    eXosip_lock(peer.Context());
    osip_message_t* m = nullptr;
    ASSERT_EQ(eXosip_message_build_request(peer.Context(), &m, "MESSAGE", to.c_str(), from.c_str(),
                                           nullptr),
              0);
    osip_message_set_body(m, "<x/>", 4);
    EXPECT_GT(eXosip_message_send_request(peer.Context(), m), 0);
    eXosip_unlock(peer.Context());
    // Once the answer is here, the hook has stored both results and they can be read.
    EventPtr answered = peer.WaitFor(EXOSIP_MESSAGE_ANSWERED);
    ASSERT_TRUE(answered) << peer.Pending();
    EXPECT_EQ(stopped, -1);
    EXPECT_EQ(destroyed, -1);
    EXPECT_EQ(server.Shared()->GetState(), SipServer::kListening);
    EXPECT_EQ(SipLayer::GetServer(id), server.Shared());
}

TEST(SipServiceTest, DestroyingAServerWithSessionsAndCallsOpenEndsEverything) {
    // Held by pointer so that the test can end it before its own last check.
    auto server = std::make_unique<SipTestServer>(false);
    TestStack peer(false);
    auto session = server->PeerSession("SipServer", peer.Port());
    // A session without any call, to be cleaned up beside the one that has two.
    server->Shared()->CreateSession();
    const char* sdp = "v=0\r\no=novu 0 0 IN IP4 127.0.0.1\r\ns=Play\r\nt=0 0\r\n";
    long callId = session->Invite("a:0,b:0", sdp, 0, 0);
    ASSERT_GT(callId, 0);
    EventPtr invite = peer.WaitFor(EXOSIP_CALL_INVITE);
    ASSERT_TRUE(invite);
    eXosip_lock(peer.Context());
    osip_message_t* ok = nullptr;
    // The 200 and the Ack below bring the first call to its established state; the second call is
    // left waiting, so the server is destroyed with one of each.
    ASSERT_EQ(eXosip_call_build_answer(peer.Context(), invite->tid, 200, &ok), 0);
    eXosip_call_send_answer(peer.Context(), invite->tid, 200, ok);
    eXosip_unlock(peer.Context());
    ASSERT_TRUE(server->Notifier().WaitFor("invite"));
    EXPECT_EQ(session->Ack(callId, nullptr, 0, 0), 0);
    long second = session->Invite("a:0,b:0", sdp, 0, 0);  // left unanswered
    ASSERT_GT(second, 0);

    // Opened late, so that the texts it finds come from the destruction.
    kvwin::DebugOutputCapture debug;
    long id = server->Shared()->GetServerID();
    EXPECT_EQ(SipLayer::DestroyServer(id), 0);
    EXPECT_TRUE(debug.Contains(kExitText));
    // The test still holds the session, but its server is gone, so the call is refused and not
    // sent.
    EXPECT_EQ(session->Bye(callId, 0), -1);
    server.reset();
    EXPECT_TRUE(debug.Contains("\r\nSipLayer--->Sip会话话销毁.\r\n"));
}

}  // namespace
}  // namespace kvsession
