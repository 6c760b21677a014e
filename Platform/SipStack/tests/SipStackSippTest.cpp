// The stack against SIPp on loopback, over UDP and over TCP.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <osipparser2/osip_port.h>
#include <sys/socket.h>

#include <cstring>
#include <string>

#include "Platform/SipStack/eXosip2.h"
#include "Platform/SipStack/tests/SippRunner.h"
#include "Platform/SipStack/tests/TestStack.h"
#include "Platform/SipStack/tests/UdpDropRelay.h"

namespace kvsiptest {
namespace sip_stack_sipp_test {

// The device's user part in the From URIs, and also both the user and the digest user name in the
// registration test.
constexpr const char* kDevice = "34020000001320000001";
// The realm given to the registrar scenario. The registration test hands the same digits to the
// stack in quotes as a literal, so the two have to change together.
constexpr const char* kRealm = "3402000000";
constexpr const char* kKeepalive =
    "<?xml version=\"1.0\"?>\r\n<Notify><CmdType>Keepalive</CmdType><SN>1</SN></Notify>\r\n";

// The stack's timers at their real lengths, which a busy SIPp does not overrun.
class SipStackSippTest : public ::testing::TestWithParam<bool> {
protected:
    // The suite's bool picks the transport, true for TCP. gtest builds a new fixture for every
    // test and parameter, so each test gets its own stack and may expect the first id to be 1.
    explicit SipStackSippTest(int timerPercent = 100) : stack_(GetParam(), timerPercent) {}

    bool Tcp() const { return GetParam(); }
    // UDP and TCP number their ports separately, so the probe has to use the socket type that SIPp
    // will bind.
    int SippPort() const { return SippRunner::FreePort(Tcp() ? SOCK_STREAM : SOCK_DGRAM); }
    std::string SippUri(const std::string& user, int port) const {
        return "sip:" + user + "@127.0.0.1:" + std::to_string(port);
    }
    // Fills in what every scenario needs. Tests in which SIPp makes the first move also set
    // remotePort before they construct the runner.
    SippRunner::Options Options(const std::string& scenario, int sippPort) const {
        SippRunner::Options o;
        o.scenario = scenario;
        o.tcp = Tcp();
        o.localPort = sippPort;
        return o;
    }

    // Sends a MESSAGE with the keepalive body to SIPp; the transaction id.
    int SendKeepalive(int sippPort) {
        // The lock spans both building and sending, as the stack's context is shared with its own
        // event handling.
        eXosip_lock(stack_.Context());
        osip_message_t* m = nullptr;
        std::string to = SippUri("SipServer", sippPort);
        int r = eXosip_message_build_request(stack_.Context(), &m, "MESSAGE", to.c_str(),
                                             stack_.Uri(kDevice).c_str(), to.c_str());
        // Here r is the build's result, where 0 means success. It is then replaced by the send's
        // result, so a caller sees either the build error or a transaction id above 0.
        if (r == 0) {
            osip_message_set_body(m, kKeepalive, std::strlen(kKeepalive));
            osip_message_set_content_type(m, "Application/MANSCDP+xml");
            // The stack takes the message over here, so m must not be freed or used afterwards.
            r = eXosip_message_send_request(stack_.Context(), m);
        }
        eXosip_unlock(stack_.Context());
        return r;
    }

    // Lives longer than the locals of a test body, so each SippRunner is destroyed, and its child
    // ended, while the stack still exists.
    TestStack stack_;
};

// For the tests whose event is one of the stack's own limits: at 5 percent 64*T1 is 1.6 s.
class SipStackSippLimitTest : public SipStackSippTest {
protected:
    // With the usual T1 of 500 ms, 5 percent gives 25 ms, and 64 * 25 ms = 1600 ms. At 100 percent
    // the same limit would take 32 s.
    SipStackSippLimitTest() : SipStackSippTest(5) {}
};

TEST_P(SipStackSippTest, ListensOnTheFreePortItBound) {
    EXPECT_GT(stack_.Port(), 0);
    char ip[16] = {0};
    EXPECT_EQ(eXosip_guess_localip(stack_.Context(), AF_INET, ip, sizeof(ip)), 0);
    EXPECT_GT(std::strlen(ip), 6u);
}

// Each round sends a REGISTER without credentials, takes the 401 as an event, adds a password and
// sends the second REGISTER from the test. The right password must end in 200 and the wrong one in
// 403.
TEST_P(SipStackSippTest, RegistersThroughDigestChallengeWithoutRetryingByItself) {
    struct Case {
        const char* password;
        int finalStatus;
        bool sippPasses;
    } cases[] = {{"12345678", 200, true}, {"wrong", 403, false}};
    // Both rounds share one stack but get their own SIPp and port, so what one round leaves in the
    // stack is visible to the next.
    for (const Case& c : cases) {
        int port = SippPort();
        SippRunner::Options o = Options("registrar.xml", port);
        o.keys = {{"realm", kRealm},
                  {"nonce", "0a1b2c3d4e5f6789"},
                  {"user", kDevice},
                  {"password", "12345678"}};
        SippRunner sipp(o);
        ASSERT_TRUE(sipp.Start()) << sipp.Diagnostics();

        eXosip_t* ctx = stack_.Context();
        std::string from = stack_.Uri(kDevice);
        std::string proxy = SippUri("SipServer", port);
        eXosip_lock(ctx);
        osip_message_t* reg = nullptr;
        int rid = eXosip_register_build_initial_register(ctx, from.c_str(), proxy.c_str(),
                                                         from.c_str(), 3600, &reg);
        // The address comparison holds only for the first array element. Registration ids keep
        // counting within the stack, so the rounds expect 1 and then 2.
        EXPECT_EQ(rid, &c == cases ? 1 : 2);
        EXPECT_EQ(Header(reg, "expires"), "3600");
        EXPECT_EQ(eXosip_register_send_register(ctx, rid, reg), 0);
        eXosip_unlock(ctx);

        // The challenge arrives as a registration failure, the same event type as the final 403,
        // so the status code has to be checked to tell them apart.
        EventPtr challenge = stack_.WaitFor(EXOSIP_REGISTRATION_FAILURE);
        ASSERT_TRUE(challenge) << sipp.Diagnostics();
        ASSERT_NE(challenge->response, nullptr);
        EXPECT_EQ(challenge->response->status_code, 401);
        EXPECT_EQ(challenge->rid, rid);

        eXosip_lock(ctx);
        // Drops the credentials of the round before. Otherwise the second round could still answer
        // with the right password and be accepted.
        EXPECT_EQ(eXosip_clear_authentication_info(ctx), 0);
        // The realm is passed with its quotes, the form in which it stands in the challenge
        // header.
        EXPECT_EQ(eXosip_add_authentication_info(ctx, kDevice, kDevice, c.password, nullptr,
                                                 "\"3402000000\""),
                  0);
        // Passing the same rid continues the registration that was challenged. The pointer can be
        // reused because the first send took its message over.
        ASSERT_EQ(eXosip_register_build_register(ctx, rid, 3600, &reg), 0);
        osip_authorization_t* auth = nullptr;
        // Index 0 is the first Authorization header. Finding it proves that the credentials were
        // added while building, before anything is sent.
        EXPECT_EQ(osip_message_get_authorization(reg, 0, &auth), 0);
        EXPECT_EQ(eXosip_register_send_register(ctx, rid, reg), 0);
        eXosip_unlock(ctx);

        eXosip_event_type_t expected =
            c.finalStatus == 200 ? EXOSIP_REGISTRATION_SUCCESS : EXOSIP_REGISTRATION_FAILURE;
        EventPtr answer = stack_.WaitFor(expected);
        ASSERT_TRUE(answer) << stack_.Pending() << sipp.Diagnostics();
        ASSERT_NE(answer->response, nullptr);
        EXPECT_EQ(answer->response->status_code, c.finalStatus);
        EXPECT_EQ(answer->rid, rid);
        // Both sides are reduced to pass or fail: any result other than 0 satisfies the wrong
        // password case, where SIPp's scenario is not expected to pass.
        EXPECT_EQ(sipp.Wait() == 0, c.sippPasses) << sipp.Diagnostics();
    }
}

TEST_P(SipStackSippTest, SendsMessageAndReportsItsAnswer) {
    int port = SippPort();
    SippRunner sipp(Options("message_answer.xml", port));
    ASSERT_TRUE(sipp.Start()) << sipp.Diagnostics();

    int tid = SendKeepalive(port);
    EXPECT_EQ(tid, 1);  // ids start at 1
    EventPtr answered = stack_.WaitFor(EXOSIP_MESSAGE_ANSWERED);
    ASSERT_TRUE(answered) << stack_.Pending() << sipp.Diagnostics();
    EXPECT_EQ(answered->tid, tid);
    ASSERT_NE(answered->response, nullptr);
    EXPECT_EQ(answered->response->status_code, 200);
    // Compares the whole body, line end included, so a body cut short or read too far would show
    // up.
    EXPECT_EQ(Body(answered->response), "done\r\n");
    // The event brings the original request along with the answer, which lets a caller match the
    // two without keeping a copy.
    ASSERT_NE(answered->request, nullptr);
    EXPECT_NE(Body(answered->request).find("Keepalive"), std::string::npos);
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
}

TEST_P(SipStackSippTest, ReportsPeerMessageWithItsSourceAndAnswersIt) {
    SippRunner::Options o = Options("message_send.xml", SippPort());
    // Setting the remote port makes SIPp the caller. Start() then returns without waiting for
    // SIPp's port, and the event below is the first sign of life.
    o.remotePort = stack_.Port();
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start());

    EventPtr request = stack_.WaitFor(EXOSIP_MESSAGE_NEW);
    ASSERT_TRUE(request) << sipp.Diagnostics();
    ASSERT_NE(request->request, nullptr);
    EXPECT_STREQ(request->request->sip_method, "MESSAGE");
    EXPECT_NE(Body(request->request).find("<CmdType>Keepalive</CmdType>"), std::string::npos);
    EXPECT_GT(request->tid, 0);
    // The topmost Via must tell where the message really came from: the loopback address in
    // received, and in rport the port that SIPp was told to use.
    osip_via_t* via = nullptr;
    ASSERT_EQ(osip_message_get_via(request->request, 0, &via), 0);
    osip_generic_param_t* received = nullptr;
    osip_generic_param_t* rport = nullptr;
    ASSERT_EQ(osip_via_param_get_byname(via, const_cast<char*>("received"), &received), 0);
    ASSERT_EQ(osip_via_param_get_byname(via, const_cast<char*>("rport"), &rport), 0);
    EXPECT_STREQ(received->gvalue, "127.0.0.1");
    EXPECT_EQ(std::atoi(rport->gvalue), o.localPort);

    eXosip_lock(stack_.Context());
    osip_message_t* answer = nullptr;
    // The answer is tied to the request by its tid, so it has to be built from the event's id and
    // sent with the same one.
    ASSERT_EQ(eXosip_message_build_answer(stack_.Context(), request->tid, 200, &answer), 0);
    // 8 is the length of "accepted" without its terminating zero.
    osip_message_set_body(answer, "accepted", 8);
    osip_message_set_content_type(answer, "Application/text");
    EXPECT_EQ(eXosip_message_send_answer(stack_.Context(), request->tid, 200, answer), 0);
    eXosip_unlock(stack_.Context());
    // Exit status 0 is the proof that the answer reached SIPp; the stack's side alone would not
    // show it.
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
}

TEST_P(SipStackSippLimitTest, RequestNeverAnsweredEndsInFailureWithoutResponse) {
    int port = SippPort();
    SippRunner::Options o = Options("message_silent.xml", port);
    // SIPp's pause of 2500 ms outlasts the 1600 ms limit, so its socket is still open when the
    // stack gives up. A shorter pause could end SIPp first and change how the request fails.
    o.extra = {"-d", "2500"};
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start()) << sipp.Diagnostics();

    int tid = SendKeepalive(port);
    ASSERT_GT(tid, 0);
    // 64*T1 at 5 percent: 1.6 s.
    EventPtr failure = stack_.WaitFor(EXOSIP_MESSAGE_REQUESTFAILURE, std::chrono::seconds(5));
    ASSERT_TRUE(failure) << stack_.Pending() << sipp.Diagnostics();
    EXPECT_EQ(failure->tid, tid);
    // A null response is what sets a timeout apart from a refusal, which would carry a status
    // code.
    EXPECT_EQ(failure->response, nullptr);
    EXPECT_NE(failure->request, nullptr);
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
}

// Payload type 96 in the m line and in rtpmap have to agree. The body only travels in the
// signalling: no test here opens the media port.
constexpr const char* kOfferSdp =
    "v=0\r\no=novu 0 0 IN IP4 127.0.0.1\r\ns=Play\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
    "m=video 20000 RTP/AVP 96\r\na=recvonly\r\na=rtpmap:96 PS/90000\r\n";
constexpr const char* kAnswerSdp =
    "v=0\r\no=novu 0 0 IN IP4 127.0.0.1\r\ns=Play\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
    "m=audio 20002 RTP/AVP 8\r\na=recvonly\r\na=rtpmap:8 PCMA/8000\r\n";

// Takes the length from strlen, so it suits text bodies only; a zero byte would cut the body off.
// The message must already be built and not yet sent.
void SetBody(osip_message_t* m, const char* body, const char* type) {
    osip_message_set_body(m, body, std::strlen(body));
    osip_message_set_content_type(m, type);
}

// Walks one outgoing call through INVITE, ACK, INFO, MESSAGE and BYE. The answers to the last
// three share one event type, so each is awaited before the next request goes out.
TEST_P(SipStackSippTest, CallsPeerThroughAckInfoMessageAndOurBye) {
    int port = SippPort();
    SippRunner sipp(Options("callee.xml", port));
    ASSERT_TRUE(sipp.Start()) << sipp.Diagnostics();
    eXosip_t* ctx = stack_.Context();
    // Only the address of this variable matters. It serves as a token that the stack must hand
    // back unchanged in its events.
    int marker = 0;

    std::string to = SippUri("34020000002000000001", port);
    eXosip_lock(ctx);
    osip_message_t* invite = nullptr;
    ASSERT_EQ(eXosip_call_build_initial_invite(ctx, &invite, to.c_str(),
                                               stack_.Uri(kDevice).c_str(), to.c_str(),
                                               "34020000001320000001:0,34020000002000000001:0"),
              0);
    SetBody(invite, kOfferSdp, "application/sdp");
    int cid = eXosip_call_send_initial_invite(ctx, invite);
    EXPECT_EQ(cid, 1);
    // Set before the lock is released, so that no event of this call can be produced without the
    // reference.
    EXPECT_EQ(eXosip_call_set_reference(ctx, cid, &marker), 0);
    eXosip_unlock(ctx);

    EventPtr answered = stack_.WaitFor(EXOSIP_CALL_ANSWERED);
    ASSERT_TRUE(answered) << stack_.Pending() << sipp.Diagnostics();
    EXPECT_EQ(answered->cid, cid);
    EXPECT_EQ(answered->did, 1);
    EXPECT_EQ(answered->external_reference, &marker);
    ASSERT_NE(answered->response, nullptr);
    EXPECT_EQ(answered->response->status_code, 200);
    EXPECT_NE(Body(answered->response).find("m=video 30000"), std::string::npos);
    EXPECT_EQ(Header(answered->request, "subject"),
              "34020000001320000001:0,34020000002000000001:0");
    // Requests inside the call are addressed by this dialog id, while the call as a whole goes by
    // cid.
    int did = answered->did;

    eXosip_lock(ctx);
    osip_message_t* ack = nullptr;
    // A 2xx answer to an INVITE is acknowledged by the application, so the test builds the ACK
    // itself, unlike in the refused call.
    ASSERT_EQ(eXosip_call_build_ack(ctx, did, &ack), 0);
    osip_message_set_content_type(ack, "Application/sdp");
    EXPECT_EQ(eXosip_call_send_ack(ctx, did, ack), 0);
    osip_message_t* info = nullptr;
    ASSERT_EQ(eXosip_call_build_info(ctx, did, &info), 0);
    SetBody(info, "PLAY RTSP/1.0\r\nCSeq: 1\r\nSession: 1\r\n", "Application/MANSRTSP");
    int infoTid = eXosip_call_send_request(ctx, did, info);
    eXosip_unlock(ctx);
    ASSERT_GT(infoTid, 0);
    EventPtr infoAnswer = stack_.WaitFor(EXOSIP_CALL_MESSAGE_ANSWERED);
    ASSERT_TRUE(infoAnswer) << stack_.Pending() << sipp.Diagnostics();
    EXPECT_EQ(infoAnswer->tid, infoTid);
    EXPECT_EQ(infoAnswer->cid, cid);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the body open.
    EXPECT_EQ(Body(infoAnswer->response).rfind("RTSP/1.0 200 OK", 0), 0u);

    eXosip_lock(ctx);
    osip_message_t* message = nullptr;
    ASSERT_EQ(eXosip_call_build_request(ctx, did, "MESSAGE", &message), 0);
    SetBody(message, kKeepalive, "Application/MANSCDP+xml");
    int messageTid = eXosip_call_send_request(ctx, did, message);
    eXosip_unlock(ctx);
    EventPtr messageAnswer = stack_.WaitFor(EXOSIP_CALL_MESSAGE_ANSWERED);
    ASSERT_TRUE(messageAnswer) << stack_.Pending() << sipp.Diagnostics();
    EXPECT_EQ(messageAnswer->tid, messageTid);

    eXosip_lock(ctx);
    // The dialog is established, so ending the call sends a BYE. Its answer comes as one more call
    // message answer, recognised by the method in CSeq.
    EXPECT_EQ(eXosip_call_terminate(ctx, cid, did), 0);
    eXosip_unlock(ctx);
    EventPtr byeAnswer = stack_.WaitFor(EXOSIP_CALL_MESSAGE_ANSWERED);
    ASSERT_TRUE(byeAnswer) << stack_.Pending() << sipp.Diagnostics();
    EXPECT_STREQ(byeAnswer->request->cseq->method, "BYE");
    EXPECT_EQ(byeAnswer->response->status_code, 200);

    EventPtr released = stack_.WaitFor(EXOSIP_CALL_RELEASED);
    ASSERT_TRUE(released) << stack_.Pending();
    EXPECT_EQ(released->cid, cid);
    EXPECT_EQ(released->external_reference, &marker);
    eXosip_lock(ctx);
    // The id can still be looked up after the release event, and the reference stays until it is
    // cleared. Code that frees the referenced object should clear it first, as the next line does.
    EXPECT_EQ(eXosip_call_get_reference(ctx, cid), &marker);
    EXPECT_EQ(eXosip_call_set_reference(ctx, cid, nullptr), 0);
    EXPECT_EQ(eXosip_call_get_reference(ctx, cid), nullptr);
    eXosip_unlock(ctx);
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
}

// The test never builds an ACK. For a final answer other than 2xx the ACK belongs to the INVITE
// transaction, and SIPp's exit status shows that the stack sent it.
TEST_P(SipStackSippLimitTest, RefusedInviteIsAcknowledgedByTheStack) {
    int port = SippPort();
    SippRunner sipp(Options("callee_refuse.xml", port));
    ASSERT_TRUE(sipp.Start()) << sipp.Diagnostics();
    eXosip_t* ctx = stack_.Context();
    std::string to = SippUri("34020000002000000001", port);
    eXosip_lock(ctx);
    osip_message_t* invite = nullptr;
    ASSERT_EQ(eXosip_call_build_initial_invite(ctx, &invite, to.c_str(),
                                               stack_.Uri(kDevice).c_str(), to.c_str(), nullptr),
              0);
    SetBody(invite, kOfferSdp, "application/sdp");
    int cid = eXosip_call_send_initial_invite(ctx, invite);
    eXosip_unlock(ctx);

    EventPtr failure = stack_.WaitFor(EXOSIP_CALL_REQUESTFAILURE);
    ASSERT_TRUE(failure) << stack_.Pending() << sipp.Diagnostics();
    EXPECT_EQ(failure->cid, cid);
    ASSERT_NE(failure->response, nullptr);
    EXPECT_EQ(failure->response->status_code, 404);
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();  // SIPp got its ACK
    // The call is released after its failure was reported, so the id has to be kept until this
    // second event.
    EventPtr released = stack_.WaitFor(EXOSIP_CALL_RELEASED);
    ASSERT_TRUE(released) << stack_.Pending();
    EXPECT_EQ(released->cid, cid);
}

TEST_P(SipStackSippLimitTest, AnswersPeerCallThroughAckInfoAndPeerBye) {
    int off = 0;
    // Has to be set before the call arrives. With the option on, the stack would answer the BYE
    // itself and the last steps would test nothing.
    ASSERT_EQ(eXosip_set_option(stack_.Context(), EXOSIP_OPT_ENABLE_AUTOANSWERBYE, &off), 0);
    SippRunner::Options o = Options("caller.xml", SippPort());
    o.remotePort = stack_.Port();
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start());
    eXosip_t* ctx = stack_.Context();

    EventPtr invite = stack_.WaitFor(EXOSIP_CALL_INVITE);
    ASSERT_TRUE(invite) << sipp.Diagnostics();
    EXPECT_EQ(Header(invite->request, "subject"), "34020000002000000001:0,34020000001320000001:0");
    EXPECT_NE(Body(invite->request).find("m=audio 40000"), std::string::npos);
    EXPECT_GT(invite->cid, 0);
    EXPECT_GT(invite->did, 0);
    eXosip_lock(ctx);
    osip_message_t* answer = nullptr;
    ASSERT_EQ(eXosip_call_build_answer(ctx, invite->tid, 100, &answer), 0);
    EXPECT_EQ(eXosip_call_send_answer(ctx, invite->tid, 100, answer), 0);
    // The same tid takes a provisional 100 and then the final 200. The pointer is free for reuse
    // because each send took its message over.
    ASSERT_EQ(eXosip_call_build_answer(ctx, invite->tid, 200, &answer), 0);
    SetBody(answer, kAnswerSdp, "Application/sdp");
    EXPECT_EQ(eXosip_call_send_answer(ctx, invite->tid, 200, answer), 0);
    eXosip_unlock(ctx);

    EventPtr ack = stack_.WaitFor(EXOSIP_CALL_ACK);
    ASSERT_TRUE(ack) << stack_.Pending() << sipp.Diagnostics();
    EXPECT_EQ(ack->cid, invite->cid);
    // The ACK event describes the whole INVITE transaction: request is the INVITE, response is our
    // 200, and the ACK has a field of its own.
    ASSERT_NE(ack->response, nullptr);
    EXPECT_EQ(ack->response->status_code, 200);
    EXPECT_NE(Body(ack->request).find("m=audio 40000"), std::string::npos);  // the INVITE's
    EXPECT_NE(ack->ack, nullptr);

    EventPtr info = stack_.WaitFor(EXOSIP_CALL_MESSAGE_NEW);
    ASSERT_TRUE(info) << stack_.Pending() << sipp.Diagnostics();
    EXPECT_STREQ(info->request->sip_method, "INFO");
    EXPECT_EQ(info->cid, invite->cid);
    eXosip_lock(ctx);
    ASSERT_EQ(eXosip_call_build_answer(ctx, info->tid, 200, &answer), 0);
    SetBody(answer, "RTSP/1.0 200 OK\r\nCSeq: 1\r\nSession: 1", "Application/MANSRTSP");
    EXPECT_EQ(eXosip_call_send_answer(ctx, info->tid, 200, answer), 0);
    eXosip_unlock(ctx);

    // One BYE yields two events, first a new call message and then the closed call. Both carry the
    // same tid, so it must be answered only once.
    EventPtr bye = stack_.WaitFor(EXOSIP_CALL_MESSAGE_NEW);
    ASSERT_TRUE(bye) << stack_.Pending() << sipp.Diagnostics();
    EXPECT_STREQ(bye->request->sip_method, "BYE");
    EventPtr closed = stack_.WaitFor(EXOSIP_CALL_CLOSED);
    ASSERT_TRUE(closed) << stack_.Pending();
    EXPECT_EQ(closed->tid, bye->tid);
    EXPECT_EQ(closed->cid, invite->cid);
    // Nothing has been answered yet, so the event has no response to show.
    EXPECT_EQ(closed->response, nullptr);
    // With the automatic answer off, the BYE waits for ours.
    eXosip_lock(ctx);
    // With a null message the stack builds the plain 200 itself. SIPp waits for it, so this has to
    // come before sipp.Wait().
    EXPECT_EQ(eXosip_call_send_answer(ctx, closed->tid, 200, nullptr), 0);
    eXosip_unlock(ctx);
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
    EventPtr released = stack_.WaitFor(EXOSIP_CALL_RELEASED);
    ASSERT_TRUE(released) << stack_.Pending();
    EXPECT_EQ(released->cid, invite->cid);
}

// Runs each test twice and ends its name in Udp for false or Tcp for true, matching how the
// fixture passes the value to the stack.
INSTANTIATE_TEST_SUITE_P(Transports, SipStackSippTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tcp" : "Udp";
                         });
// The derived fixture is a suite of its own and does not inherit the instantiation above; without
// this one its tests would not run.
INSTANTIATE_TEST_SUITE_P(Transports, SipStackSippLimitTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tcp" : "Udp";
                         });

// The first datagram of the MESSAGE is lost on its way to SIPp.
TEST(SipStackUdpTest, RetransmitsRequestWhoseFirstDatagramWasDropped) {
    // Fixed to UDP, because over TCP the transport itself repeats lost data and the stack has no
    // datagram to send again.
    TestStack stack(false);
    int port = SippRunner::FreePort(SOCK_DGRAM);
    SippRunner::Options o;
    o.scenario = "message_answer.xml";
    o.localPort = port;
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start()) << sipp.Diagnostics();
    // Sits between the stack and SIPp and swallows one datagram. SIPp is already listening, so the
    // loss can come only from the relay.
    UdpDropRelay relay(port, 1);

    eXosip_lock(stack.Context());
    osip_message_t* m = nullptr;
    // The request is addressed to the relay's port, not SIPp's; otherwise it would bypass the
    // drop.
    std::string to = "sip:SipServer@127.0.0.1:" + std::to_string(relay.Port());
    ASSERT_EQ(eXosip_message_build_request(stack.Context(), &m, "MESSAGE", to.c_str(),
                                           stack.Uri(kDevice).c_str(), to.c_str()),
              0);
    osip_message_set_body(m, kKeepalive, std::strlen(kKeepalive));
    osip_message_set_content_type(m, "Application/MANSCDP+xml");
    int tid = eXosip_message_send_request(stack.Context(), m);
    eXosip_unlock(stack.Context());
    ASSERT_GT(tid, 0);

    EventPtr answered = stack.WaitFor(EXOSIP_MESSAGE_ANSWERED);
    ASSERT_TRUE(answered) << stack.Pending() << sipp.Diagnostics();
    EXPECT_EQ(answered->tid, tid);
    EXPECT_EQ(relay.Dropped(), 1);
    // At least one, as further retransmissions may pass before the answer gets back.
    EXPECT_GE(relay.Passed(), 1);
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
}

}  // namespace kvsiptest

}  // namespace sip_stack_sipp_test
