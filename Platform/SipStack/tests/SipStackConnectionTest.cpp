// The TCP connections peers open with us: how many one address may hold, whose slot a new
// one takes when the table is full, and when one that does not serve a session, or holds a
// message that never completes, is closed.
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

// Addresses of 127.0.0.0/8 other than 127.0.0.1, one for each of the table's slots.
std::string PeerAddress(size_t i) {
    return "127.0." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250);
}

// A table of connections as peers that never log in leave it: the first one carries a
// session, every other slot is held by a connection from an address of its own that never
// sends a thing.
class FullConnectionTable {
public:
    explicit FullConnectionTable(TestStack& stack) {
        for (size_t i = 0; i < kvsip::SipTransport::kMaxConnections; ++i) {
            peers_.push_back(std::make_unique<RawPeer>(true, stack.Port(), PeerAddress(i)));
        }
    }
    bool Connected() const {
        for (const auto& peer : peers_) {
            if (!peer->Connected()) return false;
        }
        return true;
    }
    RawPeer& Session() { return *peers_[0]; }
    RawPeer& OldestWithoutSession() { return *peers_[1]; }
    RawPeer& NewestWithoutSession() { return *peers_.back(); }

private:
    std::vector<std::unique_ptr<RawPeer>> peers_;
};

// The peer of the session is served, and it is no connection's to take.
void ExpectSessionServed(TestStack& stack, RawPeer& session, const std::string& branch) {
    ASSERT_TRUE(session.Send(Message(session, stack.Port(), branch)));
    AnswerNext(stack, 200);
    EXPECT_EQ(StatusOf(session.Receive()), 200) << branch;
}

TEST(SipStackConnectionTest, ANewPeerTakesTheSlotOfTheIdlestConnectionWithoutSession) {
    TestStack stack(true, 100);  // limits of 32 s: nothing here closes for time
    FullConnectionTable table(stack);
    ASSERT_TRUE(table.Connected());
    ExpectSessionServed(stack, table.Session(), "session");

    RawPeer newcomer(true, stack.Port());
    ASSERT_TRUE(newcomer.Send(Message(newcomer, stack.Port(), "newcomer")));
    AnswerNext(stack, 200);
    EXPECT_EQ(StatusOf(newcomer.Receive()), 200);
    EXPECT_TRUE(table.OldestWithoutSession().ClosedWithin(kWellPastTheLimit));
    ExpectSessionServed(stack, table.Session(), "session-again");
    ASSERT_TRUE(table.NewestWithoutSession().Send(
        Message(table.NewestWithoutSession(), stack.Port(), "newest")));
    AnswerNext(stack, 421);
    EXPECT_EQ(StatusOf(table.NewestWithoutSession().Receive()), 421);
}

// Our own request to a peer still finds a slot for its connection.
TEST(SipStackConnectionTest, ARequestOfOursGoesOutThroughATableFullOfIdlePeers) {
    TestStack stack(true, 100);
    TestStack destination(true, 100);
    FullConnectionTable table(stack);
    ASSERT_TRUE(table.Connected());
    ExpectSessionServed(stack, table.Session(), "session");

    eXosip_lock(stack.Context());
    osip_message_t* m = nullptr;
    int built = eXosip_message_build_request(stack.Context(), &m, "MESSAGE",
                                             destination.Uri("peer").c_str(),
                                             stack.Uri("server").c_str(), nullptr);
    if (built == 0) eXosip_message_send_request(stack.Context(), m);
    eXosip_unlock(stack.Context());
    ASSERT_EQ(built, 0);
    EventPtr arrived = destination.WaitFor(EXOSIP_MESSAGE_NEW);
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(table.OldestWithoutSession().ClosedWithin(kWellPastTheLimit));
    ExpectSessionServed(stack, table.Session(), "session-again");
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

}  // namespace sip_stack_connection_test
}  // namespace kvsiptest
