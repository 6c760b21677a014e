// Peers that register with our server: what kind of peer an identifier names, the digest
// check before a session goes Online, logout, repeated login, and a silent peer.
#include <gtest/gtest.h>

#include <string>

#include "Signalling/Session/PeerId.h"
#include "Signalling/Session/SokelDll.h"
#include "Signalling/Session/tests/FakeSignalling.h"

namespace kvsokeltest {
namespace peer_registration_test {

using SOKEL_LIB::NetSessionImpl;

constexpr auto kDeadline = std::chrono::seconds(10);
constexpr const char* kPeerPassword = "peer-secret";
constexpr const char* kEncoder = "34020000002050000001";  // type code 205: kind 14

// An id of exactly 20 characters is read by its 11th to 13th: 34020000002050000001 holds 205,
// which gives kind 14, and 132 gives 15. Otherwise the number before the colon is the kind and the
// identifier runs to the comma, so 3:peer01,rest gives 3 and peer01. Text that is no number reads
// as 0.
TEST(PeerIdTest, KindsComeFromTheTypeCodeOrTheLeadingNumber) {
    struct Case {
        const char* id;
        int kind;
        const char* identifier;
    } cases[] = {
        {"34020000002050000001", 14, "34020000002050000001"},
        {"34020000001310000001", -1, "34020000001310000001"},  // a camera is no peer kind
        {"34020000001320000001", 15, "34020000001320000001"},
        {"34020000000000000001", 11, "34020000000000000001"},
        {"3402000000A000000001", 11, "3402000000A000000001"},  // letters read as 0
        {"34020000002620000001", 26, "34020000002620000001"},
        {"34020000002480000001", -1, "34020000002480000001"},
        {"340200000020500000011", -1, "340200000020500000011"},  // second form, kind too long
        {"3:peer01,rest", 3, "peer01"},
        {"30:peer01", 30, "peer01"},
        {" -2:peer", -2, "peer"},
        {"x:peer", 0, "peer"},
        {"1234567890:peer", -1, "peer"},  // a kind text of more than 9 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(SOKEL_LIB::ClassifyPeerID(c.id), c.kind);
        EXPECT_EQ(SOKEL_LIB::PeerIdentifier(c.id), c.identifier);
    }
    // Identifiers are cut at 40 characters, so 50 letters come back as 40.
    EXPECT_EQ(SOKEL_LIB::PeerIdentifier("5:" + std::string(50, 'i')), std::string(40, 'i'));
}

class PeerRegistrationTest : public ::testing::Test {
protected:
    PeerRegistrationTest() { fake_.Server().SetPeerPassword(kPeerPassword); }

    // A peer's login whose REGISTER carried the digest of this password.
    std::shared_ptr<FakeSipSession> Register(const std::string& user, const std::string& password,
                                             const std::string& from = "") {
        auto sip = std::static_pointer_cast<FakeSipSession>(fake_.Sip().CreateSession());
        // The From user normally equals the registering user. A test passes from when they must
        // differ, either to be refused or because a second-form id is sent under its bare
        // identifier.
        sip->SetRemoteUser(from.empty() ? user : from);
        fake_.Sip().DeliverRegister(sip, user, FakeSipSession::DigestFor(password), 3600, 0);
        // The REGISTER must be handled before callers look at the answer or the session.
        fake_.Sip().Drain();
        return sip;
    }
    // Gives null when the server holds no session for this SIP session, as after a refused login.
    NetSessionImpl* SessionOf(const std::shared_ptr<FakeSipSession>& sip) {
        return static_cast<NetSessionImpl*>(fake_.Server().GetSession(sip->GetSessionID()));
    }
    // Gives the refuse value of the only answer, 0 for accepted. No answer, or more than one,
    // gives -100, which fails comparisons with both 0 and 1. It therefore suits a SIP session that
    // has had just its first REGISTER.
    static int Refused(const std::shared_ptr<FakeSipSession>& sip) {
        auto answers = sip->RequestsOf("ANSWER");
        return answers.size() == 1 ? answers[0].refuse : -100;
    }

    FakeSignalling fake_;
};

// The event's b is the kind, 14 from type code 205, and text2 is the digest exactly as the peer
// sent it, so the application can see both.
TEST_F(PeerRegistrationTest, AVerifiedPeerGoesOnlineAndIsAnnouncedWithItsKind) {
    auto sip = Register(kEncoder, kPeerPassword);
    EXPECT_EQ(Refused(sip), 0);
    NetSessionImpl* session = SessionOf(sip);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kOnline);
    EXPECT_FALSE(session->IsInitiatedHere());
    auto logins = fake_.Notifier().Of("onLogin");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].session, session);
    EXPECT_EQ(logins[0].b, 14);
    EXPECT_EQ(logins[0].text, kEncoder);
    EXPECT_EQ(logins[0].text2, FakeSipSession::DigestFor(kPeerPassword));
}

// Kind 3 is announced as peer01, without its number and the part after the comma, while kind 30
// keeps its whole id. The first peer's From user is the bare identifier and is still accepted.
TEST_F(PeerRegistrationTest, PeersOfTheSecondFormAreNamedByTheirIdentifierUpToKindFive) {
    auto low = Register("3:peer01,rest", kPeerPassword, "peer01");
    auto high = Register("30:peer02", kPeerPassword);
    auto logins = fake_.Notifier().Of("onLogin");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[0].b, 3);
    EXPECT_EQ(logins[0].text, "peer01");
    EXPECT_EQ(logins[1].b, 30);
    EXPECT_EQ(logins[1].text, "30:peer02");
}

// Each row breaks one condition and keeps the others right, so each check is shown to refuse by
// itself. The second row has the correct password and fails only because type code 131 has no
// kind.
TEST_F(PeerRegistrationTest, AnUnverifiedPeerIsRefusedAndGetsNoSession) {
    struct Case {
        const char* name;
        std::string user;
        std::string password;
        std::string from;
    } cases[] = {
        {"wrong password", kEncoder, "guess", ""},
        {"unknown kind", "34020000001310000001", kPeerPassword, ""},
        {"another From user", kEncoder, kPeerPassword, "34020000002050000009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sip = Register(c.user, c.password, c.from);
        EXPECT_EQ(Refused(sip), 1);
        EXPECT_EQ(SessionOf(sip), nullptr);
    }
    // Refused peers must not reach the application at all, so this is checked once after all
    // three.
    EXPECT_TRUE(fake_.Notifier().Of("onLogin").empty());
}

TEST_F(PeerRegistrationTest, ALookupGivesEachPeerItsOwnPassword) {
    // The lookup takes the place of the password the fixture set, and returning false means the id
    // is unknown.
    fake_.Server().SetPeerPasswordLookup([](const std::string& id, std::string* password) {
        if (id != kEncoder) return false;
        *password = "only-this-one";
        return true;
    });
    EXPECT_EQ(Refused(Register(kEncoder, "only-this-one")), 0);
    // The shared password no longer works once a lookup is set. The next line shows that a
    // password valid for one id does not admit another.
    EXPECT_EQ(Refused(Register(kEncoder, kPeerPassword)), 1);
    EXPECT_EQ(Refused(Register("34020000002050000002", "only-this-one")), 1);
}

// The peer gets a positive answer in both rounds; the notifier's result decides only the state.
// With 0 the session becomes kPeerLoggedOut, with -1 it stays Online.
TEST_F(PeerRegistrationTest, LogoutIsAnsweredAndMarksTheSessionWhenTheApplicationAgrees) {
    for (long result : {0L, -1L}) {
        SCOPED_TRACE(result);
        fake_.Notifier().SetLogoutResult(result);
        auto sip = Register(kEncoder, kPeerPassword);
        NetSessionImpl* session = SessionOf(sip);
        ASSERT_NE(session, nullptr);
        // An expiry of 0 makes this REGISTER a logout; it is delivered on the same SIP session as
        // the login.
        fake_.Sip().DeliverRegister(sip, kEncoder, "", 0, 0);
        fake_.Sip().Drain();
        // The login left an answer of its own, so the logout's is the last one. Refused() would
        // give -100 here because there are two.
        EXPECT_EQ(sip->RequestsOf("ANSWER").back().refuse, 0);
        EXPECT_EQ(session->GetState(),
                  result == 0 ? SOKEL_LIB::kPeerLoggedOut : SOKEL_LIB::kOnline);
        EXPECT_EQ(SessionOf(sip), session);  // the session stays in the server
    }
    EXPECT_EQ(fake_.Notifier().Of("onLogout").size(), 2u);
}

// The probe answers onLogout with 0 unless told otherwise, so the logout takes effect and the
// query after it must be refused.
TEST_F(PeerRegistrationTest, ALoggedOutPeersRequestsGetTheFailureStatus) {
    auto sip = Register(kEncoder, kPeerPassword);
    fake_.Sip().DeliverRegister(sip, kEncoder, "", 0, 0);
    int tid = fake_.Sip().DeliverRequest(
        sip, "<?xml version=\"1.0\"?><Query><CmdType>CameraList</CmdType><SN>1</SN></Query>");
    fake_.Sip().Drain();
    FakeRequest answer;
    // Matched by the id DeliverRequest returned, since the answers to the login and the logout are
    // in the same list.
    ASSERT_TRUE(sip->WaitForRequest(
        [tid](const FakeRequest& r) { return r.kind == "ANSWER" && r.target == tid; }, kDeadline,
        &answer));
    EXPECT_NE(answer.refuse, 0);
}

// Every request gets a final answer: one that no handler takes is refused, so that the peer
// does not resend it.
TEST_F(PeerRegistrationTest, ALoggedInPeersMessageThatNoHandlerTakesIsRefused) {
    auto sip = Register(kEncoder, kPeerPassword);
    ASSERT_EQ(Refused(sip), 0);
    const std::string bodies[] = {
        "",
        "plain text, no MANSCDP",
        "<?xml version=\"1.0\"?><Unknown><CmdType>Keepalive</CmdType></Unknown>",
        "<?xml version=\"1.0\"?><Query><CmdType>NoSuchCommand</CmdType><SN>4</SN></Query>",
        "<?xml version=\"1.0\"?><Control><CmdType>DeviceControl</CmdType></Control>",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        // The bodies fail at different depths: empty, not XML, an unknown root, an unknown
        // command, and a control command with nothing to carry out. Each still needs an answer of
        // its own, found by tid.
        int tid = fake_.Sip().DeliverRequest(sip, body);
        fake_.Sip().Drain();
        FakeRequest answer;
        ASSERT_TRUE(sip->WaitForRequest(
            [tid](const FakeRequest& r) { return r.kind == "ANSWER" && r.target == tid; },
            kDeadline, &answer));
        EXPECT_NE(answer.refuse, 0);
    }
    // Refusing a message must not cost the peer its login.
    EXPECT_EQ(SessionOf(sip)->GetState(), SOKEL_LIB::kOnline);
}

// The last argument is 0 for an ordinary REGISTER; -1106 here makes the server report
// kExceptionRepeatedLogin on the session that already exists.
TEST_F(PeerRegistrationTest, ARepeatedLoginElsewhereIsReportedOnTheOldSession) {
    auto sip = Register(kEncoder, kPeerPassword);
    fake_.Sip().DeliverRegister(sip, kEncoder, "", 3600, -1106);
    fake_.Sip().Drain();
    auto exceptions = fake_.Notifier().Of("onException");
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].a, SOKEL_LIB::kExceptionRepeatedLogin);
    EXPECT_EQ(exceptions[0].session, SessionOf(sip));
}

TEST_F(PeerRegistrationTest, ASilentPeerIsLostOnceAndComesBackWithAKeepaliveOrARegister) {
    auto sip = Register(kEncoder, kPeerPassword);
    NetSessionImpl* session = SessionOf(sip);
    ASSERT_NE(session, nullptr);
    // The peer stays silent from its login on, so the server's check thread reports it without
    // further help from the test.
    ASSERT_TRUE(fake_.Notifier().WaitFor("onException"));
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLost);
    EXPECT_EQ(fake_.Notifier().Of("onException")[0].a, SOKEL_LIB::kExceptionLost);

    int tid = fake_.Sip().DeliverRequest(
        sip, std::string("<?xml version=\"1.0\"?><Notify><CmdType>Keepalive</CmdType><SN>3</SN>"
                         "<DeviceID>") +
                 kEncoder + "</DeviceID><Status>OK</Status></Notify>");
    // The keepalive is handled before the state is read; it turns the same session from kLost back
    // to kOnline, with no new login.
    fake_.Sip().Drain();
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kOnline);
    auto answers = sip->RequestsOf("ANSWER");
    // Makes sure that the last answer belongs to the keepalive, so that the 0 checked next is not
    // the login's.
    ASSERT_EQ(answers.back().target, tid);
    EXPECT_EQ(answers.back().refuse, 0);

    // Silent again, and back through a refreshing REGISTER of the same SIP session.
    ASSERT_TRUE(fake_.Notifier().WaitFor("onException", 2));
    // WaitFor counts events since the start, so the wait for 2 ended only at the second loss, not
    // at the first one still in the list.
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLost);
    fake_.Sip().DeliverRegister(sip, kEncoder, FakeSipSession::DigestFor(kPeerPassword), 3600, 0);
    fake_.Sip().Drain();
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kOnline);
    // Coming back is no new login: neither the keepalive nor the refreshing REGISTER calls onLogin
    // again, so only the first is recorded.
    EXPECT_EQ(fake_.Notifier().Of("onLogin").size(), 1u);
}

}  // namespace peer_registration_test
}  // namespace kvsokeltest
