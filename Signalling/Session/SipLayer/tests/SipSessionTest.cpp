// Session operations against a second stack on loopback: what our REGISTER, MESSAGE, ACK
// and answers carry, and what a session does once its server is gone.
#include <gtest/gtest.h>
#include <osipparser2/osip_port.h>

#include <cstring>
#include <string>

#include "Platform/SipStack/tests/TestStack.h"
#include "Signalling/Session/SipLayer/tests/SipTestServer.h"

namespace kvsession {
namespace {

using kvsiptest::EventPtr;
using kvsiptest::TestStack;

// Checks session operations by what a second stack receives. A session of a SipTestServer sends a
// request, the TestStack hands it over as a parsed event, Answer replies from that side, and the
// result comes back through the server's notifier. Tests wait for each step before taking the
// next, since both ends work asynchronously. The last test keeps a session beyond its server's
// life. The SDP below serves as the offer in our INVITEs and as the body of the peer's answer.
constexpr const char* kSdp =
    "v=0\r\no=novu 0 0 IN IP4 127.0.0.1\r\ns=Play\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
    "m=video 20000 RTP/AVP 96\r\na=recvonly\r\na=rtpmap:96 PS/90000\r\n";

// Gives type and subtype without parameters, in the case they were sent in. A missing header or
// part gives "", so the comparison fails and no null pointer is read.
std::string ContentType(const osip_message_t* m) {
    const osip_content_type_t* t = m != nullptr ? m->content_type : nullptr;
    if (t == nullptr || t->type == nullptr || t->subtype == nullptr) return "";
    return std::string(t->type) + "/" + t->subtype;
}

void Answer(TestStack& peer, const eXosip_event_t& e, int status, const char* sdp) {
    eXosip_lock(peer.Context());
    osip_message_t* answer = nullptr;
    // Calls and other requests have separate functions in eXosip, so the event type decides which
    // pair builds and sends the answer.
    bool call = e.type == EXOSIP_CALL_INVITE;
    int r = call ? eXosip_call_build_answer(peer.Context(), e.tid, status, &answer)
                 : eXosip_message_build_answer(peer.Context(), e.tid, status, &answer);
    // With a null sdp the answer goes out without a body. If building failed, nothing is sent, and
    // the caller notices when the expected notification does not come.
    if (r == 0 && sdp != nullptr) {
        osip_message_set_body(answer, sdp, std::strlen(sdp));
        osip_message_set_content_type(answer, "application/sdp");
    }
    if (r == 0) {
        // The send functions take over the message, so it is not freed here.
        call ? eXosip_call_send_answer(peer.Context(), e.tid, status, answer)
             : eXosip_message_send_answer(peer.Context(), e.tid, status, answer);
    }
    eXosip_unlock(peer.Context());
}

class SipSessionTest : public ::testing::TestWithParam<bool> {
protected:
    bool Tcp() const { return GetParam(); }
};

TEST_P(SipSessionTest, RegisterSendsTheUserWithoutItsFirstColonAndKeepsItForTheDigest) {
    struct Case {
        // The login name as the caller gives it. Just its first colon is dropped for SIP: "1:a:b"
        // becomes "1a:b" and keeps the second one.
        const char* user;
        const char* sipUser;
        bool plainUri;  // "1a:b" reads as user and password in a URI
    } cases[] = {{"1:34020000001110000001", "134020000001110000001", true},
                 {"34020000001110000001", "34020000001110000001", true},
                 {"1:a:b", "1a:b", false}};
    SipTestServer server(Tcp());
    TestStack platform(Tcp());
    // The cases share one server and one platform, so the notifications of earlier rounds are
    // still recorded in later ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        auto session = std::static_pointer_cast<SipSessionImpl>(server.Shared()->CreateSession());
        long rid = session->Register(c.user, kLocalIp, platform.Port(), "pw", 3600, 0);
        ASSERT_GT(rid, 0);
        EventPtr e = platform.WaitFor(EXOSIP_MESSAGE_NEW);
        ASSERT_TRUE(e);
        ASSERT_STREQ(e->request->sip_method, "REGISTER");
        if (c.plainUri) {
            EXPECT_STREQ(e->request->from->url->username, c.sipUser);
        }
        EXPECT_STREQ(e->request->req_uri->username, "SipServer");
        EXPECT_EQ(std::atoi(e->request->req_uri->port), platform.Port());
        EXPECT_EQ(kvsiptest::Header(e->request, "expires"), "3600");
        // Both forms are kept: the login name with its colon and the SIP name without it.
        EXPECT_EQ(session->GetLoginUser(), c.user);
        EXPECT_EQ(session->GetLocalUser(), c.sipUser);
        // The platform answers 200 without a challenge, so no realm arrives to replace this
        // initial name.
        EXPECT_EQ(session->GetRemoteUser(), "SipServer");
        EXPECT_EQ(session->GetRemoteNatPort(), platform.Port());
        Answer(platform, *e, 200, nullptr);
        // Waits for this round's id. A wait for any "register" would be met at once by the
        // notification of an earlier case.
        ASSERT_TRUE(server.Notifier().WaitUntil([&](const RecordingNotifier::Calls& calls) {
            return !calls.empty() && calls.back().op == "register" && calls.back().id == rid;
        }));
        EXPECT_EQ(server.Notifier().All().back().result, 0);
    }
}

TEST_P(SipSessionTest, RegisterRefusesMissingArguments) {
    SipTestServer server(Tcp());
    std::shared_ptr<SipSession> s = server.Shared()->CreateSession();
    // Each Register call lacks one argument: the port, the password, the user, then the address. A
    // null password is refused, whereas an empty one stands for the default password.
    EXPECT_EQ(s->Register("u", kLocalIp, 0, "pw", 3600, 0), -1);
    EXPECT_EQ(s->Register("u", kLocalIp, 5060, nullptr, 3600, 0), -1);
    EXPECT_EQ(s->Register(nullptr, kLocalIp, 5060, "pw", 3600, 0), -1);
    EXPECT_EQ(s->Register("u", nullptr, 5060, "pw", 3600, 0), -1);
    EXPECT_EQ(s->SendMessage("MESSAGE", nullptr, 0), -1);
    EXPECT_EQ(s->Invite("x", nullptr, 0, 0), -1);
}

TEST_P(SipSessionTest, MessageGoesToThePeersNatAddress) {
    SipTestServer server(Tcp());
    TestStack peer(Tcp());
    auto session = server.PeerSession("34020000002000000001", peer.Port());
    session->SetRemoteIP("127.0.0.9");  // where it says it is; its packets came from peer
    // Nothing of this test listens on that port, so a message sent to the stated address would not
    // reach the peer.
    session->SetRemotePort(9);
    const char* body = "<?xml version=\"1.0\"?>\r\n<Notify><CmdType>Keepalive</CmdType></Notify>";
    long tid = session->SendMessage("MESSAGE", body, 0);
    ASSERT_GT(tid, 0);
    EventPtr e = peer.WaitFor(EXOSIP_MESSAGE_NEW);
    ASSERT_TRUE(e);
    EXPECT_EQ(kvsiptest::Body(e->request), body);
    EXPECT_EQ(ContentType(e->request), "Application/MANSCDP+xml");
    EXPECT_STREQ(e->request->to->url->username, "34020000002000000001");
    EXPECT_EQ(std::atoi(e->request->to->url->port), peer.Port());
    osip_route_t* route = nullptr;
    // The result is the position found, so 0 means that a first Route exists. Both it and the To
    // header must name the port the peer's packets came from.
    ASSERT_EQ(osip_message_get_route(e->request, 0, &route), 0);
    EXPECT_EQ(std::atoi(route->url->port), peer.Port());
    EXPECT_STREQ(e->request->from->url->username, kServerName);
    Answer(peer, *e, 200, nullptr);
    // Waits until the peer's 200 has been reported, so the exchange is complete before the server
    // is taken down.
    ASSERT_TRUE(server.Notifier().WaitFor("message"));
}

TEST_P(SipSessionTest, AckWithoutBodyStillNamesItsContentType) {
    SipTestServer server(Tcp());
    TestStack peer(Tcp());
    auto session = server.PeerSession("SipServer", peer.Port());
    long callId = session->Invite("a:0,b:0", kSdp, 0, 0);
    ASSERT_GT(callId, 0);
    EventPtr invite = peer.WaitFor(EXOSIP_CALL_INVITE);
    ASSERT_TRUE(invite);
    // The INVITE writes the type in lower case and the ACK below with a capital. The comparison
    // respects case, so both spellings are pinned.
    EXPECT_EQ(ContentType(invite->request), "application/sdp");
    EXPECT_EQ(kvsiptest::Header(invite->request, "subject"), "a:0,b:0");
    Answer(peer, *invite, 200, kSdp);
    // The ACK belongs to an answered call, so the 200 has to have reached our side first.
    ASSERT_TRUE(server.Notifier().WaitFor("invite"));
    EXPECT_EQ(session->Ack(callId, nullptr, 0, 0), 0);
    EventPtr ack = peer.WaitFor(EXOSIP_CALL_ACK);
    ASSERT_TRUE(ack);
    // The event carries the ACK in a field of its own, apart from the INVITE's request and
    // response.
    ASSERT_NE(ack->ack, nullptr);
    EXPECT_EQ(ContentType(ack->ack), "Application/sdp");
    EXPECT_EQ(kvsiptest::Body(ack->ack), "");
}

// Sent from the peer stack's own port over UDP, so that the session knows its address.
TEST(SipSessionUdpTest, RefusedInviteIsAnswered421) {
    SipTestServer server(false);
    TestStack peer(false);
    auto session = server.PeerSession("34020000001320000001", peer.Port());
    // The hook runs on the listen thread. A result of 1 refuses the call, and AnswerInvite
    // returning 0 says that the refusal itself was sent.
    server.Notifier().SetHook([](const NotifierCall& c) {
        if (c.op == "invite") {
            EXPECT_EQ(c.session->AnswerInvite(c.id, 1, nullptr, 0), 0);
        }
    });
    std::string to =
        "sip:" + std::string(kServerName) + "@127.0.0.1:" + std::to_string(server.Port());
    std::string from = peer.Uri("34020000001320000001");
    eXosip_lock(peer.Context());
    osip_message_t* invite = nullptr;
    // The null is the route, which is not needed on loopback; the last argument becomes the
    // Subject.
    ASSERT_EQ(eXosip_call_build_initial_invite(peer.Context(), &invite, to.c_str(), from.c_str(),
                                               nullptr, "34020000001320000001:0,x:0"),
              0);
    osip_message_set_body(invite, kSdp, std::strlen(kSdp));
    osip_message_set_content_type(invite, "application/sdp");
    EXPECT_GT(eXosip_call_send_initial_invite(peer.Context(), invite), 0);
    eXosip_unlock(peer.Context());
    // A status in the 400 range reaches the caller as a request failure.
    EventPtr refused = peer.WaitFor(EXOSIP_CALL_REQUESTFAILURE);
    ASSERT_TRUE(refused) << peer.Pending();
    ASSERT_NE(refused->response, nullptr);
    EXPECT_EQ(refused->response->status_code, 421);
}

TEST_P(SipSessionTest, SessionHeldPastItsServerRefusesEverything) {
    // Declared outside the block, so that it survives the server destroyed at the block's end.
    std::shared_ptr<SipSession> session;
    {
        SipTestServer server(Tcp());
        session = server.Shared()->CreateSession();
        EXPECT_NE(session->GetContext(), nullptr);
    }
    // The id is the session's own and stays readable, while the context belonged to the server's
    // stack and is now null.
    EXPECT_GT(session->GetSessionID(), 0);
    EXPECT_EQ(session->GetContext(), nullptr);
    EXPECT_EQ(session->Register("u", kLocalIp, 5060, "pw", 3600, 0), -1);
    EXPECT_EQ(session->SendMessage("MESSAGE", "<x/>", 0), -1);
    // The ids here belong to no real transaction or call; the refusal has to come before any of
    // them is looked up in a stack that is gone.
    EXPECT_EQ(session->AnswerMessage(1, 0, nullptr, 0), -1);
    EXPECT_EQ(session->Invite("s", kSdp, 0, 0), -1);
    EXPECT_EQ(session->Bye(1, 0), -1);
    EXPECT_EQ(session->AnswerCallRequest(1, 0, nullptr, 0), -1);
    // No digest can be computed, so there is no string for the caller to free.
    EXPECT_EQ(session->CheckAuthorization("pw"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Transports, SipSessionTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tcp" : "Udp";
                         });

}  // namespace
}  // namespace kvsession
