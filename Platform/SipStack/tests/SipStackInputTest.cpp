// What a peer may send that is no proper SIP: the stack drops it and keeps serving.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>

#include "Platform/SipStack/eXosip2.h"
#include "Platform/SipStack/tests/TestStack.h"
#include "Testing/Support/Polling.h"

namespace kvsiptest {
namespace sip_stack_input_test {

std::string Message(const std::string& branch, int port, bool tcp) {
    std::string body = "<Notify><CmdType>Keepalive</CmdType></Notify>";
    return "MESSAGE sip:server@127.0.0.1:" + std::to_string(port) + " SIP/2.0\r\n" +
           "Via: SIP/2.0/" + (tcp ? "TCP" : "UDP") + " 127.0.0.1:5999;rport;branch=z9hG4bK" +
           branch + "\r\n" +
           "From: <sip:peer@127.0.0.1:5999>;tag=1\r\n"
           "To: <sip:server@127.0.0.1>\r\n"
           "Call-ID: " +
           branch +
           "@127.0.0.1\r\n"
           "CSeq: 1 MESSAGE\r\n"
           "Content-Type: Application/MANSCDP+xml\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

class Peer {
public:
    Peer(bool tcp, int port) : tcp_(tcp) {
        sockaddr_in a;
        std::memset(&a, 0, sizeof(a));
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        to_ = a;
        Reconnect();
    }
    ~Peer() { close(fd_); }
    void Reconnect() {
        if (fd_ >= 0) close(fd_);
        fd_ = socket(AF_INET, tcp_ ? SOCK_STREAM : SOCK_DGRAM, 0);
        if (tcp_) connect(fd_, reinterpret_cast<sockaddr*>(&to_), sizeof(to_));
    }
    void Send(const std::string& data) {
        ssize_t n = tcp_ ? send(fd_, data.data(), data.size(), MSG_NOSIGNAL)
                         : sendto(fd_, data.data(), data.size(), 0,
                                  reinterpret_cast<sockaddr*>(&to_), sizeof(to_));
        (void)n;
    }

private:
    bool tcp_;
    int fd_ = -1;
    sockaddr_in to_;
};

class SipStackInputTest : public ::testing::TestWithParam<bool> {};

TEST_P(SipStackInputTest, DropsMalformedInputAndStillServesTheNextRequest) {
    bool tcp = GetParam();
    TestStack stack(tcp);
    Peer peer(tcp, stack.Port());
    const std::string garbage[] = {
        std::string("\x01\x02\x03 not sip at all\r\n\r\n"),
        "MESSAGE sip:a@127.0.0.1 SIP/2.0\r\nContent-Length: 0\r\n\r\n",  // no Via, no Call-ID
        "MESSAGE sip:a@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP 1.2.3.4\r\nFrom: <sip:x@y>;tag=1\r\n"
        "To: <sip:a@b>\r\nCall-ID: c\r\nCSeq: 1 INVITE\r\nContent-Length: 0\r\n\r\n",  // CSeq lies
        "SIP/2.0 200 OK\r\nVia: SIP/2.0/UDP 127.0.0.1:1;branch=z9hG4bKnone\r\nFrom: "
        "<sip:x@y>;tag=1\r\n"
        "To: <sip:a@b>\r\nCall-ID: stray\r\nCSeq: 1 MESSAGE\r\nContent-Length: 0\r\n\r\n",
    };
    for (const std::string& g : garbage) peer.Send(g);
    if (tcp) {
        // A length the stream never delivers is refused; the connection goes, a new one works.
        peer.Send("MESSAGE sip:a@127.0.0.1 SIP/2.0\r\nContent-Length: 99999999\r\n\r\n");
        peer.Reconnect();
    }
    peer.Send(Message("good1", stack.Port(), tcp));
    EventPtr e = stack.WaitFor(EXOSIP_MESSAGE_NEW);
    ASSERT_TRUE(e) << stack.Pending();
    EXPECT_EQ(Body(e->request), "<Notify><CmdType>Keepalive</CmdType></Notify>");
    EXPECT_EQ(e->tid, 1);
    EXPECT_EQ(stack.Pending(), "");
}

INSTANTIATE_TEST_SUITE_P(Transports, SipStackInputTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tcp" : "Udp";
                         });

TEST(SipStackApiTest, RefusesWhatCannotBeBuiltOrFound) {
    TestStack stack(false);
    eXosip_t* ctx = stack.Context();
    osip_message_t* m = nullptr;
    eXosip_lock(ctx);
    EXPECT_LT(
        eXosip_message_build_request(ctx, &m, "MESSAGE", "not a uri", "sip:a@127.0.0.1", nullptr),
        0);
    EXPECT_EQ(m, nullptr);
    EXPECT_LT(eXosip_message_build_request(ctx, &m, "INVITE", "sip:a@127.0.0.1", "sip:b@127.0.0.1",
                                           nullptr),
              0);
    EXPECT_LT(eXosip_message_build_answer(ctx, 42, 200, &m), 0);
    EXPECT_LT(eXosip_message_send_answer(ctx, 42, 200, nullptr), 0);
    EXPECT_LT(eXosip_register_build_register(ctx, 7, 3600, &m), 0);
    EXPECT_LT(eXosip_call_build_ack(ctx, 3, &m), 0);
    EXPECT_LT(eXosip_call_build_info(ctx, -2, &m), 0);
    EXPECT_LT(eXosip_call_terminate(ctx, 9, 9), 0);
    EXPECT_EQ(eXosip_call_get_reference(ctx, 9), nullptr);
    EXPECT_LT(eXosip_add_authentication_info(ctx, nullptr, nullptr, "p", nullptr, nullptr), 0);
    int value = 1;
    EXPECT_LT(eXosip_set_option(ctx, 12345, &value), 0);
    eXosip_unlock(ctx);
}

// The stack thread takes the sockets over a fifth of T1 after the last waiter left (it may
// come back at once). That grace follows a timer scale set once the stack thread runs, as
// every other timer does: here from 10 s at the largest scale to 1 ms.
TEST(SipStackApiTest, TheStackThreadTakesOverAfterTheGraceOfTheTimerScaleSetLast) {
    int largest = 10000;
    setenv("KV_SIP_TIMER_PERCENT", "10000", 1);
    TestStack stack(false, largest);
    unsetenv("KV_SIP_TIMER_PERCENT");
    eXosip_t* ctx = stack.Context();
    Peer peer(false, stack.Port());
    // Looks only, which read no socket: what comes is what the stack thread read.
    auto looked = [ctx] {
        EventPtr e(eXosip_event_wait(ctx, 0, 0));
        return e && e->type == EXOSIP_MESSAGE_NEW;
    };
    // Nobody has waited yet: the stack thread reads at once, so it has started.
    peer.Send(Message("first", stack.Port(), false));
    ASSERT_TRUE(kvtest::Eventually(looked));

    int fast = 1;
    ASSERT_EQ(eXosip_set_option(ctx, EXOSIP_OPT_TIMER_PERCENT, &fast), 0);
    EXPECT_EQ(EventPtr(eXosip_event_wait(ctx, 0, 20)), nullptr);
    peer.Send(Message("after-a-wait", stack.Port(), false));
    EXPECT_TRUE(kvtest::Eventually(looked, std::chrono::seconds(5)));
}

// A waiter blocks without a short time-out and is still woken for work of its own: a wake
// ends the wait that runs or the next one, with no event, and leaves queued events alone.
TEST(SipStackApiTest, AWakeEndsOneWaitAtOnceAndKeepsTheEvents) {
    TestStack stack(false);
    eXosip_t* ctx = stack.Context();
    auto waitLong = [ctx] { return EventPtr(eXosip_event_wait(ctx, 600, 0)); };

    EXPECT_EQ(eXosip_wakeup_event(ctx), 0);
    std::future<EventPtr> early = std::async(std::launch::async, waitLong);
    ASSERT_EQ(early.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(early.get(), nullptr);

    std::future<EventPtr> running = std::async(std::launch::async, waitLong);
    EXPECT_EQ(eXosip_wakeup_event(ctx), 0);
    ASSERT_EQ(running.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(running.get(), nullptr);

    Peer peer(false, stack.Port());
    peer.Send(Message("wake1", stack.Port(), false));
    eXosip_wakeup_event(ctx);
    EXPECT_EQ(EventPtr(eXosip_event_wait(ctx, 600, 0)), nullptr);
    EventPtr message = stack.WaitFor(EXOSIP_MESSAGE_NEW);
    ASSERT_TRUE(message) << stack.Pending();
    EXPECT_STREQ(message->request->sip_method, "MESSAGE");
    EXPECT_LT(eXosip_wakeup_event(nullptr), 0);
}

// The waiting thread reads the sockets itself; a request another thread starts still ends
// its wait at once: the waiter is woken to send it, and its failure (too long for a datagram)
// is the event.
TEST(SipStackApiTest, AnEventOfAnotherThreadEndsTheWaitOfTheThreadThatPolls) {
    TestStack stack(false);
    eXosip_t* ctx = stack.Context();
    std::promise<void> started;
    std::future<EventPtr> waiting = std::async(std::launch::async, [ctx, &started] {
        started.set_value();
        return EventPtr(eXosip_event_wait(ctx, 600, 0));
    });
    started.get_future().wait();
    eXosip_lock(ctx);
    osip_message_t* m = nullptr;
    int built = eXosip_message_build_request(ctx, &m, "MESSAGE", "sip:peer@127.0.0.1:5999",
                                             stack.Uri("server").c_str(), nullptr);
    int tid = -1;
    if (built == 0) {
        std::string body(70000, 'x');
        osip_message_set_body(m, body.data(), body.size());
        tid = eXosip_message_send_request(ctx, m);
    }
    eXosip_unlock(ctx);
    std::future_status status = waiting.wait_for(std::chrono::seconds(5));
    // A waiter that got nothing is not left to its long wait: the test fails, it does not hang.
    if (status != std::future_status::ready) eXosip_wakeup_event(ctx);
    ASSERT_EQ(built, 0);
    ASSERT_EQ(status, std::future_status::ready);
    EventPtr failure = waiting.get();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->type, EXOSIP_MESSAGE_REQUESTFAILURE);
    if (tid > 0) {
        EXPECT_EQ(failure->tid, tid);
    }
}

TEST(SipStackApiTest, BuildsRequestsWithOurUserAgentAndTheMasqueradedContact) {
    TestStack stack(true);
    eXosip_t* ctx = stack.Context();
    eXosip_set_user_agent(ctx, "NOVU");
    osip_message_t* invite = nullptr;
    eXosip_lock(ctx);
    ASSERT_EQ(eXosip_call_build_initial_invite(ctx, &invite, "sip:cam@127.0.0.1:5999",
                                               stack.Uri("me").c_str(), nullptr, "a:1,b:2"),
              0);
    EXPECT_EQ(Header(invite, "user-agent"), "NOVU");
    EXPECT_EQ(Header(invite, "subject"), "a:1,b:2");
    osip_contact_t* contact = nullptr;
    ASSERT_EQ(osip_message_get_contact(invite, 0, &contact), 0);
    EXPECT_STREQ(contact->url->port, std::to_string(stack.Port()).c_str());
    osip_via_t* via = nullptr;
    ASSERT_EQ(osip_message_get_via(invite, 0, &via), 0);
    EXPECT_STREQ(via->protocol, "TCP");
    osip_message_free(invite);

    eXosip_masquerade_contact(ctx, "203.0.113.7", 5070);
    ASSERT_EQ(eXosip_call_build_initial_invite(ctx, &invite, "sip:cam@127.0.0.1:5999",
                                               stack.Uri("me").c_str(), nullptr, nullptr),
              0);
    ASSERT_EQ(osip_message_get_contact(invite, 0, &contact), 0);
    EXPECT_STREQ(contact->url->host, "203.0.113.7");
    EXPECT_STREQ(contact->url->port, "5070");
    EXPECT_EQ(Header(invite, "subject"), "");
    osip_message_free(invite);
    eXosip_unlock(ctx);
}

}  // namespace sip_stack_input_test

}  // namespace kvsiptest
