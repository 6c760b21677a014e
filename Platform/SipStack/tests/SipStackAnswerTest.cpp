// What the stack answers by itself: requests it refuses before the application sees them,
// and its answers inside calls (BYE, INVITE and CANCEL that match no call).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/SipStack/eXosip2.h"
#include "Platform/SipStack/tests/RawPeer.h"
#include "Platform/SipStack/tests/TestStack.h"

namespace kvsiptest {
namespace sip_stack_answer_test {

class SipStackAnswerTest : public ::testing::TestWithParam<bool> {
protected:
    SipStackAnswerTest() : stack_(GetParam()), peer_(GetParam(), stack_.Port()) {}

    std::string Request(const std::string& method, const std::string& branch,
                        const std::string& extra = "", const std::string& body = "") {
        return RawRequest(method, stack_.Port(), peer_.LocalPort(), GetParam(), branch, extra,
                          body);
    }
    // The application answers the next out-of-dialog request with the status.
    EventPtr AnswerNext(int status) {
        EventPtr e = stack_.WaitFor(EXOSIP_MESSAGE_NEW);
        if (!e) return e;
        eXosip_lock(stack_.Context());
        eXosip_message_send_answer(stack_.Context(), e->tid, status, nullptr);
        eXosip_unlock(stack_.Context());
        return e;
    }
    // Nothing of the refused requests reached the application: the next request's event
    // comes first.
    void ExpectNextEventIsFor(const std::string& branch) {
        ASSERT_TRUE(peer_.Send(Request("MESSAGE", branch)));
        EventPtr e = stack_.Next(std::chrono::seconds(5));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->type, EXOSIP_MESSAGE_NEW);
        EXPECT_EQ(e->request->call_id->number, branch);
    }

    TestStack stack_;
    RawPeer peer_;
};

struct Refusal {
    const char* name;
    std::string method;
    std::string extra;
    int status;
    const char* header;  // a header the answer must carry, with its value
    const char* value;
};

TEST_P(SipStackAnswerTest, RefusesRequestsItCannotServeWithTheirStatus) {
    const std::vector<Refusal> cases = {
        {"negative Expires", "REGISTER", "Expires: -1\r\n", 400, nullptr, nullptr},
        {"Expires past 2^32-1", "REGISTER", "Expires: 4294967296\r\n", 400, nullptr, nullptr},
        {"100-digit Expires", "REGISTER", "Expires: " + std::string(100, '9') + "\r\n", 400,
         nullptr, nullptr},
        {"negative Contact expires", "REGISTER", "Contact: <sip:peer@127.0.0.1>;expires=-1\r\n",
         400, nullptr, nullptr},
        {"unknown method", "FROBNICATE", "", 501, "allow", nullptr},
        {"unsupported extension", "MESSAGE", "Require: 100rel\r\n", 420, "unsupported", "100rel"},
    };
    int n = 0;
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(peer_.Send(Request(c.method, "refused" + std::to_string(++n), c.extra)));
        std::string answer = peer_.Receive();
        EXPECT_EQ(StatusOf(answer), c.status) << answer;
        if (c.header != nullptr) {
            std::string value = AnswerHeader(answer, c.header);
            if (c.value != nullptr) {
                EXPECT_EQ(value, c.value);
            } else {
                EXPECT_NE(value.find("MESSAGE"), std::string::npos) << value;
            }
        }
    }
    ExpectNextEventIsFor("after-refusals");
}

TEST_P(SipStackAnswerTest, TakesTheLargestExpiresOfThirtyTwoBits) {
    ASSERT_TRUE(peer_.Send(Request("REGISTER", "maxexpires", "Expires: 4294967295\r\n")));
    EventPtr e = stack_.WaitFor(EXOSIP_MESSAGE_NEW);
    ASSERT_TRUE(e);
    EXPECT_STREQ(e->request->sip_method, "REGISTER");
}

// A method of every token character, a Request-URI, display name and header name of
// unusual but valid characters, and control characters escaped in a quoted string: a
// valid request of an unknown method.
TEST_P(SipStackAnswerTest, AnswersUnusualButValidRequestOfUnknownMethodWith501) {
    const std::string method = "!interesting-Method0123456789_*+`.%indeed'~";
    std::string via = std::string("SIP/2.0/") + (GetParam() ? "TCP" : "UDP") +
                      " 127.0.0.1:" + std::to_string(peer_.LocalPort()) +
                      ";rport;branch=z9hG4bK-.!%66*_+`'~";
    std::string request =
        method +
        " sip:1_unusual.URI~(to-be!sure)&isn't+it$/crazy?,/;;*:&it+has=1,weird!*pas$wo~d_too."
        "(doesn't-it)@example.com SIP/2.0\r\n"
        "Via: " +
        via + "\r\n" + "To: \"BEL:\\\x07 NUL:\\" + std::string(1, '\0') +
        " DEL:\\\x7f\" <sip:1_unusual.URI~(to-be!sure)&isn't+it$/crazy?,/;;*@example.com>\r\n"
        "From: token1~` token2'+_ token3*%!.- <sip:mundane@example.com>;fromParam''~+*_!.-%="
        "\"\xd1\x80\xd0\xb0\xd0\xb1\xd0\xbe\xd1\x82\xd0\xb0\xd1\x8e\xd1\x89\xd0\xb8\xd0\xb9\";"
        "tag=_token~1'+`*%!-.\r\n"
        "Call-ID: intmeth.word%ZK-!.*_+'@word`~)(><:\\/\"][?}{\r\n"
        "CSeq: 139122385 " +
        method +
        "\r\n"
        "Max-Forwards: 255\r\n"
        "extensionHeader-!.%*+_`'~: \xef\xbb\xbf\xe5\xa4\xa7\xe5\x81\x9c\xe9\x9b\xbb\r\n"
        "Content-Length: 0\r\n\r\n";
    ASSERT_TRUE(peer_.Send(request));
    std::string answer = peer_.Receive();
    EXPECT_EQ(StatusOf(answer), 501) << answer;
    EXPECT_NE(answer.find("CSeq: 139122385 " + method), std::string::npos) << answer;
    ExpectNextEventIsFor("after-intmeth");
}

TEST_P(SipStackAnswerTest, AnswersOtherSipVersionWith505) {
    std::string request = Request("MESSAGE", "version7");
    request.replace(request.find("SIP/2.0\r\n"), 7, "SIP/7.0");
    ASSERT_TRUE(peer_.Send(request));
    EXPECT_EQ(StatusOf(peer_.Receive()), 505);
    ExpectNextEventIsFor("after-version");
}

TEST_P(SipStackAnswerTest, ReadsMessagesWithBareLineFeeds) {
    std::string request =
        Request("MESSAGE", "barelf", "Content-Type: Application/MANSCDP+xml\r\n", "<Notify/>");
    std::string lf;
    for (size_t i = 0; i < request.size(); ++i) {
        if (request[i] != '\r') lf += request[i];
    }
    // The Content-Length counts the body, which has no line ends.
    ASSERT_TRUE(peer_.Send(lf));
    EventPtr e = stack_.WaitFor(EXOSIP_MESSAGE_NEW);
    ASSERT_TRUE(e);
    EXPECT_EQ(Body(e->request), "<Notify/>");
}

// The thread that waits for events reads the sockets itself; once it has stopped waiting,
// the stack thread takes over and the peers are still served.
TEST_P(SipStackAnswerTest, AStackNobodyWaitsOnAnswersItsPeersAfterAWait) {
    EXPECT_EQ(EventPtr(eXosip_event_wait(stack_.Context(), 0, 50)), nullptr);
    ASSERT_TRUE(peer_.Send(Request("REGISTER", "unwatched", "Expires: -1\r\n")));
    EXPECT_EQ(StatusOf(peer_.Receive()), 400);
    ASSERT_TRUE(peer_.Send(Request("MESSAGE", "watched")));
    EventPtr e = AnswerNext(200);
    ASSERT_TRUE(e);
    EXPECT_EQ(StatusOf(peer_.Receive()), 200);
}

// An application that only looks whether an event is there, without waiting, reads no
// socket itself: the stack thread keeps serving the peers however often it looks.
TEST_P(SipStackAnswerTest, AStackLookedAtWithoutWaitingStillAnswersItsPeers) {
    std::atomic<bool> done{false};
    std::atomic<int> looks{0};
    std::thread looker([this, &done, &looks] {
        while (!done) {
            EventPtr e(eXosip_event_wait(stack_.Context(), 0, 0));
            ++looks;
            std::this_thread::yield();
        }
    });
    // The request comes while the application keeps looking. It is sent once the looking has
    // begun: the peer's connection, idle since the set-up, is closed after the scaled idle
    // limit (1.6 s), which a loaded machine overran while a thousand looks were awaited.
    while (looks == 0) std::this_thread::yield();
    bool sent = peer_.Send(Request("REGISTER", "looked", "Expires: -1\r\n"));
    std::string answer = sent ? peer_.Receive() : std::string();
    done = true;
    looker.join();
    ASSERT_TRUE(sent);
    EXPECT_EQ(StatusOf(answer), 400) << answer;
}

// The documented form: the application builds each answer, changes it and sends it; the
// transaction takes one final answer only.
TEST_P(SipStackAnswerTest, AnswersTheApplicationBuiltGoOutAsBuilt) {
    ASSERT_TRUE(peer_.Send(Request("MESSAGE", "built")));
    EventPtr e = stack_.WaitFor(EXOSIP_MESSAGE_NEW);
    ASSERT_TRUE(e);
    eXosip_t* ctx = stack_.Context();
    eXosip_lock(ctx);
    osip_message_t* trying = nullptr;
    ASSERT_EQ(eXosip_message_build_answer(ctx, e->tid, 100, &trying), 0);
    EXPECT_EQ(eXosip_message_send_answer(ctx, e->tid, 100, trying), 0);
    osip_message_t* ok = nullptr;
    ASSERT_EQ(eXosip_message_build_answer(ctx, e->tid, 200, &ok), 0);
    osip_message_set_body(ok, "accepted", 8);
    osip_message_set_content_type(ok, "Application/text");
    EXPECT_EQ(eXosip_message_send_answer(ctx, e->tid, 200, ok), 0);
    EXPECT_LT(eXosip_message_send_answer(ctx, e->tid, 486, nullptr), 0);
    eXosip_unlock(ctx);

    EXPECT_EQ(StatusOf(peer_.Receive()), 100);
    std::string answer = peer_.Receive();
    EXPECT_EQ(StatusOf(answer), 200);
    EXPECT_NE(answer.find("\r\nContent-Type: Application/text\r\n"), std::string::npos) << answer;
    EXPECT_EQ(answer.substr(answer.size() - 8), "accepted") << answer;
    EXPECT_EQ(peer_.Receive(std::chrono::milliseconds(200)), "");
}

// The branches of an answer's Vias, top first, and its To tag.
struct AnswerFields {
    std::vector<std::string> branches;
    std::string toTag;
    std::string callId;
    std::string cseq;
};

AnswerFields FieldsOf(const std::string& answer) {
    AnswerFields f;
    osip_message_t* m = nullptr;
    if (osip_message_init(&m) != 0) return f;
    if (osip_message_parse(m, answer.data(), answer.size()) == 0) {
        for (int i = 0; i < osip_list_size(&m->vias); ++i) {
            auto* via = static_cast<osip_via_t*>(osip_list_get(&m->vias, i));
            osip_generic_param_t* branch = nullptr;
            osip_via_param_get_byname(via, const_cast<char*>("branch"), &branch);
            f.branches.push_back(branch != nullptr && branch->gvalue != nullptr ? branch->gvalue
                                                                                : "");
        }
        osip_generic_param_t* tag = nullptr;
        if (m->to != nullptr) osip_to_get_tag(m->to, &tag);
        if (tag != nullptr && tag->gvalue != nullptr) f.toTag = tag->gvalue;
        if (m->call_id != nullptr && m->call_id->number != nullptr) f.callId = m->call_id->number;
        if (m->cseq != nullptr && m->cseq->number != nullptr && m->cseq->method != nullptr) {
            f.cseq = std::string(m->cseq->number) + " " + m->cseq->method;
        }
    }
    osip_message_free(m);
    return f;
}

// The event owns the whole request and the transaction what its answers need: either can
// go first.
TEST_P(SipStackAnswerTest, AnswersBuiltAfterTheEventIsFreedCarryEveryViaOfTheRequest) {
    std::string proxyVia = "Via: SIP/2.0/UDP 192.0.2.7:5070;branch=z9hG4bKproxy\r\n";
    std::string body = "<Notify><CmdType>Keepalive</CmdType></Notify>";
    ASSERT_TRUE(peer_.Send(Request("MESSAGE", "whole",
                                   proxyVia + "Content-Type: Application/MANSCDP+xml\r\n", body)));
    EventPtr e = stack_.WaitFor(EXOSIP_MESSAGE_NEW);
    ASSERT_TRUE(e);
    EXPECT_EQ(Body(e->request), body);
    EXPECT_EQ(osip_list_size(&e->request->vias), 2);
    ASSERT_NE(e->request->content_type, nullptr);
    EXPECT_STREQ(e->request->content_type->subtype, "MANSCDP+xml");
    int tid = e->tid;
    e.reset();

    eXosip_t* ctx = stack_.Context();
    eXosip_lock(ctx);
    osip_message_t* ok = nullptr;
    ASSERT_EQ(eXosip_message_build_answer(ctx, tid, 200, &ok), 0);
    EXPECT_EQ(eXosip_message_send_answer(ctx, tid, 200, ok), 0);
    eXosip_unlock(ctx);

    std::string answer = peer_.Receive();
    ASSERT_EQ(StatusOf(answer), 200) << answer;
    AnswerFields f = FieldsOf(answer);
    EXPECT_EQ(f.branches, (std::vector<std::string>{"z9hG4bKwhole", "z9hG4bKproxy"})) << answer;
    EXPECT_FALSE(f.toTag.empty()) << answer;
    EXPECT_EQ(f.callId, "whole");
    EXPECT_EQ(f.cseq, "1 MESSAGE");
}

TEST_P(SipStackAnswerTest, PassesOptionsAndSubscribeOnAndListsAllowInTheOptionsAnswer) {
    ASSERT_TRUE(peer_.Send(Request("OPTIONS", "options")));
    EventPtr e = AnswerNext(200);
    ASSERT_TRUE(e);
    EXPECT_STREQ(e->request->sip_method, "OPTIONS");
    std::string answer = peer_.Receive();
    EXPECT_EQ(StatusOf(answer), 200);
    EXPECT_NE(AnswerHeader(answer, "allow").find("SUBSCRIBE"), std::string::npos) << answer;

    ASSERT_TRUE(peer_.Send(Request("SUBSCRIBE", "subscribe", "Event: presence\r\n")));
    e = stack_.WaitFor(EXOSIP_MESSAGE_NEW);
    ASSERT_TRUE(e);
    EXPECT_STREQ(e->request->sip_method, "SUBSCRIBE");
}

TEST_P(SipStackAnswerTest, AnswersRequestsForCallsItDoesNotHaveWith481) {
    std::string bye = Request("BYE", "nobye");
    bye.replace(bye.find("To: <sip:server@127.0.0.1>"), 26, "To: <sip:server@127.0.0.1>;tag=x");
    std::string reinvite = Request("INVITE", "noreinvite");
    reinvite.replace(reinvite.find("To: <sip:server@127.0.0.1>"), 26,
                     "To: <sip:server@127.0.0.1>;tag=y");
    for (const std::string& request : {bye, reinvite, Request("CANCEL", "nocancel")}) {
        ASSERT_TRUE(peer_.Send(request));
        EXPECT_EQ(StatusOf(peer_.Receive()), 481) << request;
    }
}

TEST_P(SipStackAnswerTest, CancelOfPendingInviteGets200AndTheInvite487) {
    std::string invite = Request("INVITE", "pending", "Contact: <sip:peer@127.0.0.1>\r\n");
    ASSERT_TRUE(peer_.Send(invite));
    ASSERT_TRUE(stack_.WaitFor(EXOSIP_CALL_INVITE));
    std::string cancel = Request("CANCEL", "pending");
    ASSERT_TRUE(peer_.Send(cancel));
    std::vector<std::string> answers = {peer_.Receive(), peer_.Receive()};
    int cancelStatus = 0;
    int inviteStatus = 0;
    for (const std::string& a : answers) {
        (a.find("CSeq: 1 CANCEL") != std::string::npos ? cancelStatus : inviteStatus) = StatusOf(a);
    }
    EXPECT_EQ(cancelStatus, 200);
    EXPECT_EQ(inviteStatus, 487);
    EXPECT_TRUE(stack_.WaitFor(EXOSIP_CALL_CANCELLED));
}

INSTANTIATE_TEST_SUITE_P(Transports, SipStackAnswerTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tcp" : "Udp";
                         });

// Over UDP the datagram is the message: its Content-Length must fit in it.
TEST(SipStackDatagramTest, RefusesContentLengthThatIsNegativeOrPastTheDatagram) {
    TestStack stack(false);
    RawPeer peer(false, stack.Port());
    const std::string negative =
        RawRequest("INVITE", stack.Port(), peer.LocalPort(), false, "negative", "", "v=0\r\n");
    std::string text = negative;
    text.replace(text.find("Content-Length: 5"), 17, "Content-Length: -999");
    ASSERT_TRUE(peer.Send(text));
    EXPECT_EQ(StatusOf(peer.Receive()), 400);

    text = RawRequest("MESSAGE", stack.Port(), peer.LocalPort(), false, "past", "", "hello");
    text.replace(text.find("Content-Length: 5"), 17, "Content-Length: 6");
    ASSERT_TRUE(peer.Send(text));
    EXPECT_EQ(StatusOf(peer.Receive()), 400);

    text = RawRequest("MESSAGE", stack.Port(), peer.LocalPort(), false, "fits", "", "hello");
    ASSERT_TRUE(peer.Send(text));
    EventPtr e = stack.Next(std::chrono::seconds(5));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, EXOSIP_MESSAGE_NEW);
    EXPECT_EQ(e->request->call_id->number, std::string("fits"));
}

// Over UDP a repeated request is the peer's retransmission: it gets the answer again from
// the transaction, however long ago the application gave it, and no second event.
TEST(SipStackDatagramTest, RepeatedRequestGetsTheSameAnswerAndNoSecondEvent) {
    TestStack stack(false);
    RawPeer peer(false, stack.Port());
    std::string request = RawRequest("MESSAGE", stack.Port(), peer.LocalPort(), false, "repeated");
    ASSERT_TRUE(peer.Send(request));
    EventPtr e = stack.WaitFor(EXOSIP_MESSAGE_NEW);
    ASSERT_TRUE(e);
    eXosip_lock(stack.Context());
    eXosip_message_send_answer(stack.Context(), e->tid, 200, nullptr);
    eXosip_unlock(stack.Context());
    std::string answer = peer.Receive();
    EXPECT_EQ(StatusOf(answer), 200);
    ASSERT_TRUE(peer.Send(request));
    EXPECT_EQ(peer.Receive(), answer);
    ASSERT_TRUE(
        peer.Send(RawRequest("MESSAGE", stack.Port(), peer.LocalPort(), false, "after-repeat")));
    e = stack.Next(std::chrono::seconds(5));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->request->call_id->number, std::string("after-repeat"));
}

}  // namespace kvsiptest

}  // namespace sip_stack_answer_test
