#include <gtest/gtest.h>

#include <string>

#include "Transport/Birra/UdpSession.h"
#include "Transport/Birra/tests/UdpTestPeer.h"

using KvDOMAIN::InetAddress;

// The session is filled before its threads start (Open), so that nothing is sent meanwhile
// and the count is exactly what was queued.
TEST(UdpSessionSendQueue, AnswersHighFromThe8192ndAndRefusesThe10241st) {
    UdpTestPeer remote;
    UdpSession session(1, InetAddress("127.0.0.1", 0), nullptr);
    session.Start(InetAddress("127.0.0.1", remote.port()));
    const std::string datagram = "d";
    for (size_t n = 1; n < UdpSession::kSendQueueHigh; ++n) {
        ASSERT_EQ(session.Send(datagram.data(), 1), 0) << "datagram " << n;
    }
    // The 8,192nd is queued all the same, and so is every one up to the limit.
    EXPECT_EQ(session.Send(datagram.data(), 1), -109);
    for (size_t n = UdpSession::kSendQueueHigh + 1; n < UdpSession::kSendQueueLimit; ++n) {
        ASSERT_EQ(session.Send(datagram.data(), 1), -109) << "datagram " << n;
    }
    EXPECT_EQ(session.Send(datagram.data(), 1), -109);  // the 10,240th: the queue is full now
    EXPECT_EQ(session.Send(datagram.data(), 1), -108);  // the 10,241st is refused
    EXPECT_EQ(session.Send(datagram.data(), 1), -108);

    // Once the send thread runs, the queue drains and the first datagram reaches the remote.
    ASSERT_TRUE(session.Open());
    std::string bytes;
    ASSERT_TRUE(remote.Receive(bytes));
    EXPECT_EQ(bytes, datagram);
}
