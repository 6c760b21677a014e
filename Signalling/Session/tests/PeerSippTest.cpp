// Peers registering with the library's own server over the real SIP layer, played by SIPp:
// the digest decides, the kind comes from the peer's id, logout and silence are reported.
#include <gtest/gtest.h>

#include <string>

#include "Signalling/Session/NetServerImpl.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SipLayer/SipLayer.h"
#include "Signalling/Session/SipLayer/tests/SipSippSupport.h"
#include "Signalling/Session/SokelDll.h"
#include "Signalling/Session/SokelTime.h"
#include "Signalling/Session/tests/NetNotifierProbe.h"
#include "Testing/Support/Polling.h"
#include "Testing/Support/TempFolder.h"

namespace kvsokeltest {
namespace peer_sipp_test {

using kvsiptest::SippRunner;
using SOKEL_LIB::SokelDll;

constexpr const char* kRealm = "3402000000";  // the name SIPp's scenarios expect as realm

class PeerSippTest : public ::testing::TestWithParam<bool> {
protected:
    PeerSippTest() {
        SokelDll::Init();
        server_ = static_cast<SOKEL_LIB::NetServerImpl*>(
            SokelDll::CreateServer(kRealm, "127.0.0.1", 0, Tcp() ? 2 : 1, "255.255.255.0"));
        EXPECT_NE(server_, nullptr);
        server_->SetNotifier(&notifier_);
        server_->SetPeerPassword(kvsession::kPeerPassword);
        EXPECT_EQ(server_->Start(), 0);
    }
    ~PeerSippTest() override { SokelDll::DestroyServer(server_->GetServerID()); }

    bool Tcp() const { return GetParam(); }
    int Port() { return SipLayer::GetServer(server_->GetServerID())->GetPort(); }
    SippRunner::Options Peer(const std::string& scenario, const char* password) {
        SippRunner::Options o = kvsession::PeerOptions(scenario, Tcp(), Port());
        o.extra.insert(o.extra.end(), {"-au", kvsession::kPeerUser, "-ap", password});
        return o;
    }

    // The SIP stack's own limits at their real lengths, which a busy peer does not overrun;
    // no test here waits one out.
    kvtest::ScopedEnv timers_{"KV_SIP_TIMER_PERCENT", "100"};
    SokelTime::ScopedScale scale_{0.01};
    NetNotifierProbe notifier_;
    SOKEL_LIB::NetServerImpl* server_ = nullptr;
};

TEST_P(PeerSippTest, AVerifiedPeerLogsInSendsAKeepaliveAndLogsOut) {
    SippRunner sipp(Peer("peer_session.xml", kvsession::kPeerPassword));
    ASSERT_TRUE(sipp.Start());
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
    ASSERT_TRUE(notifier_.WaitFor("onLogout"));
    auto logins = notifier_.Of("onLogin");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].b, 15);  // type code 132
    EXPECT_EQ(logins[0].text, kvsession::kPeerUser);
    EXPECT_EQ(logins[0].text2.size(), 32u);
    auto logouts = notifier_.Of("onLogout");
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].session, logins[0].session);
    // The state is set once the notifier's answer is back, after the probe recorded the call.
    auto* session = static_cast<SOKEL_LIB::NetSessionImpl*>(logouts[0].session);
    EXPECT_TRUE(kvtest::Eventually([&] {
        return session->GetState() == SOKEL_LIB::kPeerLoggedOut;
    })) << session->GetState();
}

TEST_P(PeerSippTest, APeerWithTheWrongPasswordIsRefused) {
    SippRunner sipp(Peer("peer_session.xml", "not-the-password"));
    ASSERT_TRUE(sipp.Start());
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
    EXPECT_NE(sipp.MessageLog().find("SIP/2.0 421"), std::string::npos);
    EXPECT_TRUE(notifier_.Of("onLogin").empty());
}

TEST_P(PeerSippTest, ASilentPeerIsLostAndItsKeepaliveBringsItBack) {
    SippRunner sipp(Peer("peer_falls_silent.xml", kvsession::kPeerPassword));
    ASSERT_TRUE(sipp.Start());
    // The query after the keepalive is answered 200 only by a session that is Online again.
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
    auto logins = notifier_.Of("onLogin");
    ASSERT_EQ(logins.size(), 1u);
    auto exceptions = notifier_.Of("onException");
    ASSERT_GE(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].a, SOKEL_LIB::kExceptionLost);
    EXPECT_EQ(exceptions[0].session, logins[0].session);
}

INSTANTIATE_TEST_SUITE_P(Transports, PeerSippTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "tcp" : "udp";
                         });

}  // namespace peer_sipp_test
}  // namespace kvsokeltest
