// REGISTER both ways against SIPp: a peer logging in with us, and our login with the
// platform.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <osipparser2/osip_port.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "Platform/SipStack/tests/TestStack.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"
#include "Signalling/Session/SipLayer/tests/SipLogFile.h"
#include "Signalling/Session/SipLayer/tests/SipSippSupport.h"
#include "Signalling/Session/SipLayer/tests/SipTestServer.h"

namespace kvsession {
namespace {

using kvsiptest::SippRunner;

// Exchanges REGISTER requests with a SIPp process at the other end, in both directions. In the
// peer tests SIPp logs in to a SipTestServer, and the notifier hook decides through
// AnswerPeerRegister whether the login stands. In the client tests a session calls Register
// towards a SIPp scenario or a silent socket, and the outcome comes back as a "register"
// notification carrying the id that Register returned. The hook has to be in place before SIPp
// starts, because the peer's answer comes from it. The bool parameter picks the transport for both
// ends: false is UDP, true is TCP.
class SipRegisterSippTest : public ::testing::TestWithParam<bool> {
protected:
    bool Tcp() const { return GetParam(); }
};

// The facade's side of a peer's login: the digest checked with the password it expects.
void AnswerPeerRegister(const NotifierCall& c, const char* password, bool check) {
    // The hook also sees answers and the notice that a session was replaced. That notice has a
    // nonzero result but the same id as the new login, so without this test one transaction would
    // be answered twice.
    if (c.op != "register" || c.isAnswer != 0 || c.result != 0) return;
    int refuse = 0;
    // An expiry of 0 is a logout and is let through without a digest check.
    if (check && c.expires != 0) {
        // The returned string belongs to the caller and is released with osip_free. A null result
        // counts as a refusal and is tested first, since a string must not be compared with a null
        // pointer.
        char* expected = c.session->CheckAuthorization(password);
        refuse = expected == nullptr || c.response != expected;
        osip_free(expected);
    }
    // Matching digests leave refuse at 0 and the login is accepted; a mismatch gives 1, which the
    // peer sees as status 421.
    c.session->AnswerMessage(c.id, refuse, nullptr, 0);
}

TEST_P(SipRegisterSippTest, PeerLogsInOnlyWithVerifiedDigestThenMessagesAndLogsOut) {
    struct Case {
        const char* name;
        const char* sippPassword;
        // When false, the hook answers 0 without calling CheckAuthorization. That must not let the
        // peer in, even with the right password, so this case expects a refusal too.
        bool facadeChecks;
        bool accepted;
    } cases[] = {
        {"right password", kPeerPassword, true, true},
        {"wrong password", "not-the-password", true, false},
        {"facade answers 200 unchecked", kPeerPassword, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A server for each case, so that the counts below start from nothing and no session of an
        // earlier login is replaced.
        SipTestServer server(Tcp());
        server.Notifier().SetHook([&](const NotifierCall& c) {
            AnswerPeerRegister(c, kPeerPassword, k.facadeChecks);
            if (c.op == "message") c.session->AnswerMessage(c.id, 0, nullptr, 0);
        });
        SippRunner::Options o = PeerOptions("peer_session.xml", Tcp(), server.Port());
        o.extra.insert(o.extra.end(), {"-au", kPeerUser, "-ap", k.sippPassword});
        SippRunner sipp(o);
        ASSERT_TRUE(sipp.Start());
        EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
        // The peer finds a 421 in its traffic exactly when the login was refused.
        EXPECT_EQ(sipp.MessageLog().find("SIP/2.0 421") == std::string::npos, k.accepted);

        RecordingNotifier::Calls registers = server.Notifier().Of("register");
        // Fatal, because the first element is read next.
        ASSERT_GE(registers.size(), 1u);
        const NotifierCall& login = registers[0];
        EXPECT_EQ(login.isAnswer, 0);
        EXPECT_EQ(login.expires, 3600);
        EXPECT_EQ(login.text, kPeerUser);
        // An MD5 digest written in hex has 32 characters.
        EXPECT_EQ(login.response.size(), 32u);
        EXPECT_EQ(login.result, 0);
        if (k.accepted) {
            // The second notification is the logout: expiry 0, on the session that the login
            // opened.
            ASSERT_EQ(registers.size(), 2u);
            EXPECT_EQ(registers[1].expires, 0);
            EXPECT_EQ(registers[1].sessionId, login.sessionId);
            ASSERT_EQ(server.Notifier().Of("message").size(), 1u);
            EXPECT_EQ(server.Notifier().Of("message")[0].sessionId, login.sessionId);
        } else {
            // After a refusal the peer gets no further, so no logout follows.
            EXPECT_EQ(registers.size(), 1u);
            // A refused login leaves nothing the peer's address finds.
            EXPECT_FALSE(server.Shared()->FindSessionByAddress(kLocalIp, o.localPort));
        }
        EXPECT_TRUE(server.NotifierContractHeld());
    }
}

TEST_P(SipRegisterSippTest, RepeatedLoginReplacesTheOldSessionOnceTheNewOneIsAccepted) {
    SipTestServer server(Tcp());
    SipLogFile log;
    // The digest is checked for both logins, so the second one replaces the first by right of its
    // password and not merely by coming from the same address.
    server.Notifier().SetHook(
        [](const NotifierCall& c) { AnswerPeerRegister(c, kPeerPassword, true); });
    SippRunner::Options o = PeerOptions("peer_relogin.xml", Tcp(), server.Port());
    o.extra.insert(o.extra.end(), {"-au", kPeerUser, "-ap", kPeerPassword});
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start());
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
    // The third notification is not an exchange with the peer, so SIPp may be finished before it
    // has been recorded.
    ASSERT_TRUE(server.Notifier().WaitFor("register", 3));

    RecordingNotifier::Calls r = server.Notifier().Of("register");
    ASSERT_EQ(r.size(), 3u);
    // Expected order: r[0] is the first login, r[1] the second on a session of its own, and r[2]
    // the notice to the first session.
    long first = r[0].sessionId;
    long second = r[1].sessionId;
    EXPECT_NE(first, second);
    EXPECT_EQ(r[1].result, 0);
    // The old session hears of its replacement only after the new login was accepted.
    EXPECT_EQ(r[2].sessionId, first);
    EXPECT_EQ(r[2].result, kSipRepeatedLogin);
    EXPECT_EQ(r[2].expires, 3600);
    EXPECT_EQ(r[2].text, kPeerUser);
    // The notice carries the id of the login that took over, not the id of the old session's own
    // login.
    EXPECT_EQ(r[2].id, r[1].id);

    auto byAddress = server.Shared()->FindSessionByAddress(kLocalIp, o.localPort);
    ASSERT_TRUE(byAddress);
    EXPECT_EQ(byAddress->GetSessionID(), second);
    auto byUser = server.Shared()->FindSessionByUser(kPeerUser, kLocalIp, o.localPort);
    ASSERT_TRUE(byUser);
    // The lookup by user does not skip replaced sessions, so it still finds the old one, while the
    // lookup by address above already gives the new one.
    EXPECT_EQ(byUser->GetSessionID(), first);

    // SIPp runs on loopback with no address translation between, so the remote and the NAT address
    // are the same in the log line.
    std::string where = std::string("RemoteIP:127.0.0.1,RemotePort:") +
                        std::to_string(o.localPort) +
                        ",RemoteNatIP:127.0.0.1,RemoteNatPort:" + std::to_string(o.localPort);
    EXPECT_TRUE(log.Contains(u8"INFO 登录," + where)) << log.Text();
    EXPECT_TRUE(log.Contains(u8"WARN 重复登录," + where)) << log.Text();
    EXPECT_TRUE(server.NotifierContractHeld());
}

TEST_P(SipRegisterSippTest, RefusedRepeatedLoginLeavesTheOldSessionInPlace) {
    SipTestServer server(Tcp());
    int logins = 0;
    // The count rises with each register notification, before AnswerPeerRegister filters it. The
    // first login gets 1 and is checked with the right password; the second gets 2, is checked
    // with "changed", fails to match and is refused.
    server.Notifier().SetHook([&logins](const NotifierCall& c) {
        if (c.op != "register") return;
        // The facade finds the second login's credentials wrong.
        AnswerPeerRegister(c, ++logins == 1 ? kPeerPassword : "changed", true);
    });
    SippRunner::Options o = PeerOptions("peer_relogin.xml", Tcp(), server.Port());
    o.extra.insert(o.extra.end(), {"-au", kPeerUser, "-ap", kPeerPassword});
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start());
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
    EXPECT_NE(sipp.MessageLog().find("SIP/2.0 421"), std::string::npos);

    RecordingNotifier::Calls r = server.Notifier().Of("register");
    ASSERT_EQ(r.size(), 2u);  // no -1106: nothing was replaced
    // The refused login came from the same address, yet the lookup must still give the session of
    // the first one.
    auto byAddress = server.Shared()->FindSessionByAddress(kLocalIp, o.localPort);
    ASSERT_TRUE(byAddress);
    EXPECT_EQ(byAddress->GetSessionID(), r[0].sessionId);
}

// The Request-URI of a peer's REGISTER says how it reaches us; our Contacts follow it only
// once the login is accepted.
TEST_P(SipRegisterSippTest, ContactAddressFollowsOnlyAnAcceptedLogin) {
    struct Case {
        bool accepted;
        // The host expected in the Contact of our next INVITE: the loopback address when the login
        // was refused, the host from the peer's Request-URI when it was accepted.
        const char* contactHost;
    } cases[] = {{false, "127.0.0.1"}, {true, "10.9.9.9"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.accepted ? "accepted" : "refused");
        SipTestServer server(Tcp());
        server.Notifier().SetHook([&k](const NotifierCall& c) {
            AnswerPeerRegister(c, k.accepted ? kPeerPassword : "other", true);
        });
        SippRunner::Options o = PeerOptions("peer_login.xml", Tcp(), server.Port());
        // An address that the server does not have, so finding it in a Contact proves that it was
        // taken from the REGISTER.
        o.keys.push_back({"target", "10.9.9.9:5999"});
        o.extra.insert(o.extra.end(), {"-au", kPeerUser, "-ap", kPeerPassword});
        SippRunner sipp(o);
        ASSERT_TRUE(sipp.Start());
        EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
        ASSERT_EQ(server.Notifier().Of("register").size(), 1u);

        // The Contact is read from an INVITE sent after the login. It goes to a separate stack,
        // which shows that the address holds for the server's other sessions too.
        kvsiptest::TestStack peer(Tcp());
        auto session = server.PeerSession("SipServer", peer.Port());
        ASSERT_GT(session->Invite("a:0,b:0", "v=0\r\n", 0, 0), 0);
        kvsiptest::EventPtr invite = peer.WaitFor(EXOSIP_CALL_INVITE);
        ASSERT_TRUE(invite);
        osip_contact_t* contact = nullptr;
        // The call returns the position it found, so 0 means that the first Contact exists. The
        // contact stays part of the request and is not freed here; the event must outlive it.
        ASSERT_EQ(osip_message_get_contact(invite->request, 0, &contact), 0);
        EXPECT_STREQ(contact->url->host, k.contactHost);
    }
}

constexpr const char* kPlatformId = "34020000002000000001";
constexpr const char* kClientUser = "34020000001110000001";
constexpr const char* kClientPassword = "abc123";

SippRunner::Options Registrar(const std::string& scenario, bool tcp, const char* password) {
    SippRunner::Options o = PlatformOptions(scenario, tcp);
    // This assignment drops whatever keys the options held before, so a test that needs more keys
    // must append them afterwards.
    o.keys = {{"realm", kPlatformId},
              {"nonce", "0a1b2c3d4e5f6789"},
              {"user", kClientUser},
              {"password", password}};
    return o;
}

TEST_P(SipRegisterSippTest, ClientLogsInThroughTheChallengeAndTakesThePlatformsMessage) {
    SipTestServer server(Tcp());
    server.Notifier().SetHook([](const NotifierCall& c) {
        // Only requests are answered here; a notification with isAnswer set reports the reply to a
        // message of ours.
        if (c.op == "message" && c.isAnswer == 0) c.session->AnswerMessage(c.id, 0, nullptr, 0);
    });
    SippRunner::Options o = Registrar("platform_registrar.xml", Tcp(), kClientPassword);
    // The scenario is told where we listen. The server has to exist by now, because its port is
    // known only after creation.
    o.keys.push_back({"usaddr", std::string(kLocalIp) + ":" + std::to_string(server.Port())});
    SippRunner platform(o);
    // The platform must be listening before Register sends, above all over TCP, where a connection
    // to a closed port is refused.
    ASSERT_TRUE(platform.Start()) << platform.Diagnostics();

    std::shared_ptr<SipSession> session = server.Shared()->CreateSession();
    long rid = session->Register(kClientUser, kLocalIp, o.localPort, kClientPassword, 3600, 0);
    EXPECT_GT(rid, 0);
    ASSERT_TRUE(server.Notifier().WaitFor("register")) << platform.Diagnostics();
    // The first notification already carries the final result: the challenge in between is
    // answered inside the session and not reported.
    NotifierCall answer = server.Notifier().Of("register")[0];
    EXPECT_EQ(answer.sessionId, session->GetSessionID());
    EXPECT_EQ(answer.id, rid);
    EXPECT_EQ(answer.isAnswer, 1);
    EXPECT_EQ(answer.result, 0);
    EXPECT_TRUE(answer.textNull);
    EXPECT_EQ(session->GetRemoteUser(), kPlatformId);  // the realm names the platform

    EXPECT_EQ(platform.Wait(), 0) << platform.Diagnostics();
    RecordingNotifier::Calls messages = server.Notifier().Of("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "MESSAGE");
    EXPECT_EQ(messages[0].isAnswer, 0);
    EXPECT_NE(messages[0].body.find("<CmdType>Catalog</CmdType>"), std::string::npos);
    // The length counts the bytes of the body without a terminating null.
    EXPECT_EQ(messages[0].length, static_cast<int>(messages[0].body.size()));
    EXPECT_TRUE(server.NotifierContractHeld());
}

TEST_P(SipRegisterSippTest, EmptyPasswordAnswersWithTheDefaultSettingAndReadsTheRefusalCode) {
    struct Case {
        const char* setting;  // null: left at its default
        // Goes to the scenario as the platform's password, while Register itself is given an empty
        // one.
        const char* expected;
    } cases[] = {{nullptr, "qzmt"}, {"9d8c7b", "9d8c7b"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected);
        SipTestServer server(Tcp());
        // Has to come before Register, whose digest is meant to use it.
        if (k.setting != nullptr) server.Shared()->SetDefaultRegisterPassword(k.setting);
        SippRunner::Options o = Registrar("platform_refuses.xml", Tcp(), k.expected);
        SippRunner platform(o);
        ASSERT_TRUE(platform.Start()) << platform.Diagnostics();
        std::shared_ptr<SipSession> session = server.Shared()->CreateSession();
        long rid = session->Register(kClientUser, kLocalIp, o.localPort, "", 3600, 0);
        ASSERT_TRUE(server.Notifier().WaitFor("register")) << platform.Diagnostics();
        NotifierCall answer = server.Notifier().Of("register")[0];
        EXPECT_EQ(answer.id, rid);
        // A refusal that brings its own code is reported with that code, unlike the plain -1 of a
        // repeated challenge.
        EXPECT_EQ(answer.result, -1100);
        EXPECT_EQ(platform.Wait(), 0) << platform.Diagnostics();
    }
}

TEST_P(SipRegisterSippTest, SecondChallengeReportsFailureWithoutAnotherRetry) {
    SipTestServer server(Tcp());
    SippRunner::Options o = Registrar("platform_challenges_twice.xml", Tcp(), kClientPassword);
    SippRunner platform(o);
    ASSERT_TRUE(platform.Start()) << platform.Diagnostics();
    std::shared_ptr<SipSession> session = server.Shared()->CreateSession();
    long rid = session->Register(kClientUser, kLocalIp, o.localPort, kClientPassword, 3600, 0);
    ASSERT_TRUE(server.Notifier().WaitFor("register")) << platform.Diagnostics();
    NotifierCall answer = server.Notifier().Of("register")[0];
    EXPECT_EQ(answer.id, rid);
    EXPECT_EQ(answer.isAnswer, 1);
    // The first challenge is answered with a digest; a second one ends the login with -1, since
    // trying the same password again could go on without end.
    EXPECT_EQ(answer.result, -1);
    EXPECT_EQ(platform.Wait(), 0) << platform.Diagnostics();
    // Counted after the platform has finished, so that a late second notification would show.
    EXPECT_EQ(server.Notifier().Of("register").size(), 1u);
}

// A platform that takes our REGISTER and never answers: a bound port nobody reads (UDP) or
// a listener nobody accepts on (TCP, whose handshake the kernel completes).
class SilentPlatform {
public:
    explicit SilentPlatform(bool tcp) : fd_(::socket(AF_INET, tcp ? SOCK_STREAM : SOCK_DGRAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        // The steps run in order and stop at the first failure, which leaves port_ at 0. Binding
        // to port 0 lets the kernel choose a free port, and getsockname then reads it back into
        // the same address.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            (tcp && ::listen(fd_, 4) != 0) ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
    }
    ~SilentPlatform() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    SilentPlatform(const SilentPlatform&) = delete;
    SilentPlatform& operator=(const SilentPlatform&) = delete;
    int Port() const { return port_; }

private:
    int fd_;
    // Stays 0 unless the whole set-up succeeded, so callers test the port to learn whether the
    // platform is usable.
    int port_ = 0;
};

TEST_P(SipRegisterSippTest, ARegisterThePlatformNeverAnswersIsReportedAsAFailure) {
    SipTestServer server(Tcp(), kServerName, "5");  // the REGISTER fails in 1.6 s
    SilentPlatform platform(Tcp());
    ASSERT_GT(platform.Port(), 0);
    std::shared_ptr<SipSession> session = server.Shared()->CreateSession();
    long rid = session->Register(kClientUser, kLocalIp, platform.Port(), kClientPassword, 3600, 0);
    // A positive id says that the request was handed over, not that anyone answered; the failure
    // follows as a notification.
    ASSERT_GT(rid, 0);
    // The failure without an answer carries no body to read a code from: it is reported as
    // no answer, which the login ends with as with its own time limit.
    ASSERT_TRUE(server.Notifier().WaitFor("register"));
    RecordingNotifier::Calls calls = server.Notifier().Of("register");
    // One login must end in one notification, although both the failed transaction and the login's
    // own time limit could end it.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sessionId, session->GetSessionID());
    EXPECT_EQ(calls[0].id, rid);
    EXPECT_EQ(calls[0].isAnswer, 1);
    EXPECT_EQ(calls[0].result, kSipNoAnswer);
    EXPECT_TRUE(calls[0].textNull);
    EXPECT_TRUE(server.NotifierContractHeld());
}

// The name function puts the transport at the end of each test name in place of an index, as in
// "/Udp" for false.
INSTANTIATE_TEST_SUITE_P(Transports, SipRegisterSippTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tcp" : "Udp";
                         });

}  // namespace
}  // namespace kvsession
