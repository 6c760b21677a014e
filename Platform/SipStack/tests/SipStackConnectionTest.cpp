// The TCP connections peers open with us: how many one address may hold, and when one that
// does not serve a session, or holds a message that never completes, is closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/SipStack/SipTransport.h"
#include "Platform/SipStack/eXosip2.h"
#include "Platform/SipStack/tests/RawPeer.h"
#include "Platform/SipStack/tests/TestStack.h"

namespace kvsiptest {
namespace sip_stack_connection_test {

// At timer percent 5 the connection limits (64*T1) are 1.6 s.
constexpr int kFastPercent = 5;
const auto kWellPastTheLimit = std::chrono::seconds(8);

std::string Message(const RawPeer& peer, int stackPort, const std::string& branch) {
    return RawRequest("MESSAGE", stackPort, peer.LocalPort(), true, branch);
}

// The application answers the next request with 200, which makes the connection a session's.
void AnswerNext(TestStack& stack, int status) {
    EventPtr e = stack.WaitFor(EXOSIP_MESSAGE_NEW);
    ASSERT_TRUE(e);
    eXosip_lock(stack.Context());
    eXosip_message_send_answer(stack.Context(), e->tid, status, nullptr);
    eXosip_unlock(stack.Context());
}

TEST(SipStackConnectionTest, OneAddressHoldsNoMoreThanItsShareOfConnections) {
    TestStack stack(true, 100);  // limits of 32 s: nothing here closes for time
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (size_t i = 0; i < kvsip::SipTransport::kMaxConnectionsPerAddress; ++i) {
        peers.push_back(std::make_unique<RawPeer>(true, stack.Port()));
        ASSERT_TRUE(peers.back()->Connected());
    }
    // Each of them is served, so each has been taken in.
    for (size_t i = 0; i < peers.size(); ++i) {
        ASSERT_TRUE(peers[i]->Send(Message(*peers[i], stack.Port(), "share" + std::to_string(i))));
        AnswerNext(stack, 200);
        EXPECT_EQ(StatusOf(peers[i]->Receive()), 200) << i;
    }
    RawPeer extra(true, stack.Port());
    EXPECT_TRUE(extra.ClosedWithin(kWellPastTheLimit));
    ASSERT_TRUE(peers[0]->Send(Message(*peers[0], stack.Port(), "still-served")));
    AnswerNext(stack, 200);
    EXPECT_EQ(StatusOf(peers[0]->Receive()), 200);
}

TEST(SipStackConnectionTest, ClosesConnectionWithoutSessionThatStaysIdle) {
    TestStack stack(true, kFastPercent);
    RawPeer idle(true, stack.Port());
    RawPeer refused(true, stack.Port());
    RawPeer session(true, stack.Port());
    ASSERT_TRUE(refused.Send(Message(refused, stack.Port(), "refused")));
    AnswerNext(stack, 421);
    EXPECT_EQ(StatusOf(refused.Receive()), 421);
    ASSERT_TRUE(session.Send(Message(session, stack.Port(), "session")));
    AnswerNext(stack, 200);
    EXPECT_EQ(StatusOf(session.Receive()), 200);

    EXPECT_TRUE(idle.ClosedWithin(kWellPastTheLimit));
    EXPECT_TRUE(refused.ClosedWithin(kWellPastTheLimit));
    // The session's connection outlived both.
    ASSERT_TRUE(session.Send(Message(session, stack.Port(), "session-again")));
    AnswerNext(stack, 200);
    EXPECT_EQ(StatusOf(session.Receive()), 200);
}

TEST(SipStackConnectionTest, ClosesSessionConnectionWhoseMessageNeverCompletes) {
    TestStack stack(true, kFastPercent);
    RawPeer peer(true, stack.Port());
    ASSERT_TRUE(peer.Send(Message(peer, stack.Port(), "session")));
    AnswerNext(stack, 200);
    EXPECT_EQ(StatusOf(peer.Receive()), 200);
    std::string next = Message(peer, stack.Port(), "never-ends");
    ASSERT_TRUE(peer.Send(next.substr(0, next.size() / 2)));
    EXPECT_TRUE(peer.ClosedWithin(kWellPastTheLimit));
}

}  // namespace kvsiptest

}  // namespace sip_stack_connection_test
