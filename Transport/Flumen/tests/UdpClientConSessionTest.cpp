#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "Platform/Win/DebugOutput.h"
#include "Transport/Flumen/UdpClientConSession.h"
#include "Transport/Flumen/tests/RecordingNotifier.h"
#include "Transport/Flumen/tests/RtpTestPacket.h"

using KvDOMAIN::InetAddress;

namespace udp_client_con_session_test {

class ConSessionTest : public ::testing::Test {
protected:
    std::shared_ptr<UdpClientConSession> Make(bool frameMode) {
        auto s = UdpClientConSession::Create(&notifier, 7, frameMode, &user,
                                             InetAddress("127.0.0.1", 9));
        s->SetExpectedSsrc(42);
        made.push_back(s);
        return s;
    }
    // As the owners do: a connection's thread may still hold it for the batch it works
    // through, so letting go alone does not keep notifications off the notifier below.
    void TearDown() override {
        for (const auto& weak : made) {
            if (auto s = weak.lock()) s->Close();
        }
    }
    static void Push(UdpClientConSession& s, const std::string& d) {
        s.PushData(d.data(), static_cast<int>(d.size()));
    }
    size_t Count(const std::string& text) {
        size_t n = 0;
        for (const std::string& t : capture.Texts()) n += t == text;
        return n;
    }

    kvwin::DebugOutputCapture capture;
    RecordingNotifier notifier;
    int user = 0;
    std::vector<std::weak_ptr<UdpClientConSession>> made;
};

TEST_F(ConSessionTest, FrameModeJoinsPayloadsUpToTheMarkedPacket) {
    auto s = Make(true);
    Push(*s, RtpTestPacket(42, 1, false, "one,"));
    Push(*s, RtpTestPacket(42, 2, false, "two,"));
    Push(*s, RtpTestPacket(42, 3, true, "three", 98));
    // Another SSRC's packets, marked or not, never join a frame.
    Push(*s, RtpTestPacket(42, 4, false, "four,"));
    Push(*s, RtpTestPacket(43, 5, false, "other"));
    Push(*s, RtpTestPacket(43, 6, true, "other"));
    Push(*s, RtpTestPacket(42, 5, true, "five"));
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == 2; }));
    const auto frames = notifier.Get(notifier.frames);
    EXPECT_EQ(frames[0].payload, "one,two,three");
    EXPECT_EQ(frames[0].payloadType, 98);
    EXPECT_EQ(frames[0].handle, 7);
    EXPECT_EQ(frames[0].user, &user);
    EXPECT_EQ(frames[1].payload, "four,five");
    EXPECT_EQ(Count("[UDP]RTP包SSRC不符.\n"), 1u);
}

// A refused datagram leaves its frame short: the frame is dropped and counted, the next one
// is whole.
TEST_F(ConSessionTest, FrameModeDropsAFrameThatLostAPacketToARefusal) {
    auto dropped = std::make_shared<std::atomic<long>>(0);
    auto s = UdpClientConSession::Create(&notifier, 7, true, &user, InetAddress("127.0.0.1", 9),
                                         dropped);
    s->SetExpectedSsrc(42);
    made.push_back(s);
    uint16_t sequence = 1;
    Push(*s, RtpTestPacket(42, sequence++, false, "a"));
    Push(*s, RtpTestPacket(42, sequence++, false, std::string(1700, 'o')));  // over the buffer
    Push(*s, RtpTestPacket(42, sequence++, true, "b"));
    // Enough of the next frames to show that the refused packet will not come.
    for (int frame = 0; frame < 4; ++frame) {
        const std::string part = std::to_string(frame);
        Push(*s, RtpTestPacket(42, sequence++, false, part + ","));
        Push(*s, RtpTestPacket(42, sequence++, true, part));
    }
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == 4; }));
    EXPECT_EQ(notifier.Get(notifier.frames)[0].payload, "0,0");
    EXPECT_EQ(*dropped, 1);
    EXPECT_EQ(Count("RTP包超出传输包最大值\n"), 1u);
}

// In frame mode the thread is woken only for a datagram that may end a frame, or for a
// backlog: the marker must be found behind junk bytes, and a long run without one must still
// be worked through (its junk texts show it) rather than wait for the next marker.
TEST_F(ConSessionTest, FrameModeWakesForAMarkerBehindJunkAndForABacklog) {
    auto s = Make(true);
    constexpr size_t kRun = 2 * UdpClientConSession::kWakeBacklog;
    std::string expected;
    for (size_t i = 0; i < kRun; ++i) {
        const std::string part = std::to_string(i) + ",";
        Push(*s, std::string("\x01", 1) + RtpTestPacket(42, static_cast<uint16_t>(i), false, part));
        expected += part;
    }
    // Whenever the thread sleeps, fewer than the backlog wait for it.
    const size_t atLeast = kRun - UdpClientConSession::kWakeBacklog + 1;
    // Debug texts signal nothing: checked again and again until a generous deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Count("视频数据异常\n") < atLeast && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_GE(Count("视频数据异常\n"), atLeast);
    EXPECT_TRUE(notifier.Get(notifier.frames).empty());
    Push(*s, std::string("\x00\x00\x7f", 3) +
                 RtpTestPacket(42, static_cast<uint16_t>(kRun), true, "end"));
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.frames.size() == 1; }));
    EXPECT_EQ(notifier.Get(notifier.frames)[0].payload, expected + "end");
}

TEST_F(ConSessionTest, PacketModeReportsEachPacketWithItsMarker) {
    auto s = Make(false);
    Push(*s, std::string("\x00\x00", 2) + RtpTestPacket(42, 10, false, "a"));
    Push(*s, RtpTestPacket(42, 11, true, "b"));
    Push(*s, RtpTestPacket(41, 12, true, "wrong ssrc"));
    Push(*s, RtpTestPacket(42, 13, false, ""));  // a header alone: an empty packet
    Push(*s, RtpTestPacket(42, 14, false, std::string(1700, 'o')));  // over the packet buffer
    Push(*s, RtpTestPacket(42, 15, false, "after"));
    ASSERT_TRUE(notifier.WaitFor([&] { return notifier.packets.size() == 4; }));
    const auto p = notifier.Get(notifier.packets);
    EXPECT_EQ(p[0].payload, "a");
    EXPECT_FALSE(p[0].marker);
    EXPECT_EQ(p[1].payload, "b");
    EXPECT_TRUE(p[1].marker);
    EXPECT_EQ(p[2].sequence, 13);
    EXPECT_EQ(p[2].payload, "");
    // The oversize datagram is dropped; the parser starts afresh with the next one.
    EXPECT_EQ(p[3].sequence, 15);
    EXPECT_EQ(p[3].payload, "after");
    EXPECT_EQ(Count("视频数据异常\n"), 2u);
    EXPECT_EQ(Count("RTP包超出传输包最大值\n"), 1u);
}

TEST_F(ConSessionTest, AStalledCallerHoldsUpAtMost15360Datagrams) {
    auto s = Make(false);
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> first{true};
    notifier.onPacket = [&] {
        if (first.exchange(false)) {
            entered.set_value();
            released.wait();
        }
    };
    Push(*s, RtpTestPacket(42, 0, false, "x"));
    entered.get_future().wait();
    const std::string d = RtpTestPacket(42, 1, false, "y");
    for (size_t i = 0; i < UdpClientConSession::kQueueLimit; ++i) Push(*s, d);
    Push(*s, d);  // the queue is full: dropped
    Push(*s, d);
    release.set_value();
    ASSERT_TRUE(notifier.WaitFor(
        [&] { return notifier.packets.size() == 1 + UdpClientConSession::kQueueLimit; }));
    s->Close();  // waits for the thread: nothing else was queued
    EXPECT_EQ(notifier.Get(notifier.packets).size(), 1 + UdpClientConSession::kQueueLimit);
}

TEST_F(ConSessionTest, ReleasedFromItsOwnCallbackItFinishesSafely) {
    auto s = Make(true);
    std::promise<std::shared_ptr<UdpClientConSession>> handover;
    std::future<std::shared_ptr<UdpClientConSession>> last = handover.get_future();
    std::promise<void> done;
    notifier.onPacket = [&] {
        last.get().reset();  // the last reference goes inside the notification
        done.set_value();
    };
    Push(*s, RtpTestPacket(42, 1, true, "bye"));
    handover.set_value(std::move(s));
    done.get_future().wait();
    EXPECT_EQ(notifier.Get(notifier.frames).size(), 1u);
}

}  // namespace udp_client_con_session_test
