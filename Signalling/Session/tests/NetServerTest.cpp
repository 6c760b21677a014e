// Signalling servers: creation and destruction through the library's entry, the session
// table, and the check thread that finds silent peers.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "Signalling/Session/NetServerRegistry.h"
#include "Signalling/Session/SokelDll.h"
#include "Signalling/Session/tests/FakeSignalling.h"

namespace kvsokeltest {
namespace net_server_test {

using SOKEL_LIB::NetSessionImpl;
using SOKEL_LIB::SokelDll;

constexpr auto kDeadline = std::chrono::seconds(10);
constexpr const char* kPassword = "peer-secret";

// Follows one server from a refused creation to a second destruction. GetState gives 1 before
// Start and after Stop, and 0 between them.
TEST(SokelDllTest, ServersAreMadeStoppedFoundAndDestroyedOnce) {
    FakeSipLayer layer;
    EXPECT_EQ(SokelDll::Init(), 0);
    // Starts at a value neither call is expected to give, so -103 and later 0 show that
    // CreateServerEx writes error on failure and on success.
    int error = 1;
    // The fifth argument, 3, is what gets this refused: 1 and 2 are accepted by other calls.
    // CreateServer fails alike but has no way to give the reason.
    EXPECT_EQ(SokelDll::CreateServerEx(error, "", "127.0.0.1", 0, 3, "255.255.255.0"), nullptr);
    EXPECT_EQ(error, -103);
    EXPECT_EQ(SokelDll::CreateServer("", "127.0.0.1", 0, 3, "255.255.255.0"), nullptr);

    SOKEL_LIB::NetServer* server = SokelDll::CreateServerEx(error, "", "127.0.0.1", 0, 2, "");
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(error, 0);
    long id = server->GetServerID();
    EXPECT_EQ(SokelDll::GetServer(id), server);
    EXPECT_EQ(server->GetState(), 1);
    EXPECT_EQ(server->Start(), 0);
    EXPECT_EQ(server->GetState(), 0);
    EXPECT_EQ(server->Stop(), 0);
    EXPECT_EQ(server->GetState(), 1);

    // An id that names no server gives -1 and leaves the real one alone; the destroyed id gives
    // the same -1 below.
    EXPECT_EQ(SokelDll::DestroyServer(id + 100), -1);
    EXPECT_EQ(SokelDll::DestroyServer(id), 0);
    EXPECT_EQ(SokelDll::GetServer(id), nullptr);
    EXPECT_EQ(layer.GetServer(id), nullptr);  // the SIP server went with it
    EXPECT_EQ(SokelDll::DestroyServer(id), -1);
    EXPECT_EQ(SokelDll::Fini(), 0);
}

TEST(SokelDllTest, AServerWhoseSipServerIsGoneRefusesWork) {
    FakeSipLayer layer;
    SOKEL_LIB::NetServer* server = SokelDll::CreateServer("", "127.0.0.1", 0, 1, "");
    ASSERT_NE(server, nullptr);
    long id = server->GetServerID();
    // Takes the SIP server away underneath, so the NetServer's id no longer leads to one. Its
    // calls must then report -1 or null, yet DestroyServer must still succeed, or the entry could
    // not be removed.
    layer.DestroyServer(id);
    EXPECT_EQ(server->Start(), -1);
    EXPECT_EQ(server->Stop(), -1);
    EXPECT_EQ(server->GetState(), -1);
    EXPECT_EQ(server->CreateSession(), nullptr);
    EXPECT_EQ(SokelDll::DestroyServer(id), 0);
}

class NetServerTest : public ::testing::Test {
protected:
    NetServerTest() { fake_.Server().SetPeerPassword(kPassword); }

    // Logs a peer in with the right digest and returns its session. Drain comes before the lookup
    // because the session appears only once the REGISTER has been handled. The result is null if
    // the login was refused, which is why callers assert on it.
    NetSessionImpl* Peer(const std::string& user) {
        auto sip = std::static_pointer_cast<FakeSipSession>(fake_.Sip().CreateSession());
        sip->SetRemoteUser(user);
        fake_.Sip().DeliverRegister(sip, user, FakeSipSession::DigestFor(kPassword), 3600, 0);
        fake_.Sip().Drain();
        return static_cast<NetSessionImpl*>(fake_.Server().GetSession(sip->GetSessionID()));
    }

    FakeSignalling fake_;
};

// One id serves both tables: the session is found under its SIP session's id, and destroying it
// empties both entries. A second destruction finds nothing and returns -1.
TEST_F(NetServerTest, SessionsAreKeptByTheirSipSessionsIdUntilDestroyed) {
    NetSessionImpl* session = fake_.NewSession();
    long id = session->GetSessionID();
    EXPECT_EQ(fake_.Server().GetSession(id), session);
    EXPECT_EQ(session->GetNotifier(), &fake_.Notifier());
    EXPECT_EQ(fake_.Server().DestroySession(id), 0);
    EXPECT_EQ(fake_.Server().GetSession(id), nullptr);
    EXPECT_EQ(fake_.Sip().Session(id), nullptr);  // its SIP session went with it
    EXPECT_EQ(fake_.Server().DestroySession(id), -1);
}

// A session takes the server's notifier when it is created, so a later SetNotifier reaches new
// sessions only: before keeps the fake's probe while after gets other.
TEST_F(NetServerTest, ANullNotifierLeavesTheStoredOneAndSessionsKeepTheirCopy) {
    fake_.Server().SetNotifier(nullptr);
    EXPECT_EQ(fake_.Server().GetNotifier(), &fake_.Notifier());
    NetSessionImpl* before = fake_.NewSession();
    NetNotifierProbe other;
    fake_.Server().SetNotifier(&other);
    EXPECT_EQ(before->GetNotifier(), &fake_.Notifier());
    NetSessionImpl* after = fake_.NewSession();
    EXPECT_EQ(after->GetNotifier(), &other);
    fake_.Server().SetNotifier(&fake_.Notifier());
    after->SetNotifier(&fake_.Notifier());  // other goes before the fake's sessions
}

// The limit is 45000 ms and must be exceeded: a silence of 45000 keeps young Online, 45001 loses
// old. The session that logged in from here stays Online even at 90000, since the limit applies to
// peers that registered with us.
TEST_F(NetServerTest, APeerSilentExactlyTheLimitStaysAndOneMillisecondMoreIsLostOnce) {
    SokelTime::ScopedScale realTime(1.0);  // ticks set by hand against the real 45 s
    NetSessionImpl* young = Peer("34020000002050000001");
    NetSessionImpl* old = Peer("34020000002050000002");
    NetSessionImpl* initiated = fake_.OnlineSession();
    ASSERT_NE(young, nullptr);
    ASSERT_NE(old, nullptr);
    // The check sees the very silences set here, not a few milliseconds more.
    SokelTime::ScopedFrozenTicks frozen(SokelTime::Now());
    uint32_t now = SokelTime::Now();
    young->SetLastKeepalive(now - 45000);
    initiated->SetLastKeepalive(now - 90000);
    // Set last, because the check thread may act at once. By the time old is over the limit the
    // other two already have their values, so the pass that reports old has judged them too.
    old->SetLastKeepalive(now - 45001);
    ASSERT_TRUE(fake_.Notifier().WaitFor("onException"));
    // Scanned in the same pass that found the old one.
    EXPECT_EQ(young->GetState(), SOKEL_LIB::kOnline);
    EXPECT_EQ(initiated->GetState(), SOKEL_LIB::kOnline);
    EXPECT_EQ(old->GetState(), SOKEL_LIB::kLost);
    auto exceptions = fake_.Notifier().Of("onException");
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].session, old);
    EXPECT_EQ(exceptions[0].a, SOKEL_LIB::kExceptionLost);
}

// Start after Stop must bring the check thread back. The peer sends nothing, so a working check
// reports it; without one, WaitFor would run into its deadline.
TEST_F(NetServerTest, AServerStartedAgainWatchesItsPeersAgain) {
    NetSessionImpl* peer = Peer("34020000002050000001");
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(fake_.Server().Stop(), 0);
    EXPECT_EQ(fake_.Server().Start(), 0);
    ASSERT_TRUE(fake_.Notifier().WaitFor("onException"));
    EXPECT_EQ(peer->GetState(), SOKEL_LIB::kLost);
}

TEST_F(NetServerTest, DestroyingAServerEndsEverySessionInAnyState) {
    // One Online, one Lost peer, one waiting for a login nobody answers, one never logged in.
    fake_.NewSession();
    NetSessionImpl* peer = Peer("34020000002050000001");
    ASSERT_NE(peer, nullptr);
    peer->SetState(SOKEL_LIB::kLost);
    fake_.OnlineSession();
    // Without a responder the next REGISTER gets no answer, which leaves the login below waiting.
    fake_.Sip().SetResponder(nullptr);
    NetSessionImpl* waiting = fake_.NewSession();
    // Limits at full length keep that login from timing out early, so it is still waiting when the
    // server is destroyed.
    SokelTime::ScopedScale realTime(1.0);
    auto login = std::async(std::launch::async, [waiting] {
        return waiting->Login("127.0.0.1", 5060, kClientDeviceId, "admin", "pw", 2);
    });
    // Once the REGISTER is seen, the login is known to be under way; destroying earlier could miss
    // the case under test.
    ASSERT_TRUE(fake_.SipOf(waiting)->WaitForRequest(
        [](const FakeRequest& r) { return r.kind == "REGISTER"; }, kDeadline));
    long id = fake_.Server().GetServerID();
    // Destroyed from a thread of its own: the test fails by time-out if anything hangs.
    auto destroyed = std::async(std::launch::async, [id] { return SokelDll::DestroyServer(id); });
    // The destruction has to release the waiting login, which then returns kErrNotDone instead of
    // staying blocked on a session that is going away.
    ASSERT_EQ(login.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(login.get(), SOKEL_LIB::kErrNotDone);
    ASSERT_EQ(destroyed.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(destroyed.get(), 0);
    EXPECT_EQ(SokelDll::GetServer(id), nullptr);
}

// DestroySession is called here on the session's own thread, from inside onException. It must
// return 0 without waiting for that thread to end, which would be waiting for itself.
TEST_F(NetServerTest, ASessionMayBeDestroyedFromItsOwnCallback) {
    NetSessionImpl* session = fake_.OnlineSession();
    long id = session->GetSessionID();
    std::promise<long> destroyed;
    // The hook refers to locals of this test, and set_value throws if called twice, so it relies
    // on running once.
    fake_.Notifier().OnException([&](SOKEL_LIB::NetSession* s, int) {
        destroyed.set_value(fake_.Server().DestroySession(s->GetSessionID()));
    });
    fake_.Sip().SetResponder(nullptr);  // keepalives fail: onException on the session thread
    auto result = destroyed.get_future();
    ASSERT_EQ(result.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
    EXPECT_EQ(fake_.Server().GetSession(id), nullptr);
    // The probe belongs to the fixture and outlives the promise, so the hook that refers to it is
    // removed before the locals go.
    fake_.Notifier().OnException(nullptr);
}

}  // namespace net_server_test
}  // namespace kvsokeltest
