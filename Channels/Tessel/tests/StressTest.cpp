// Streams of three kinds opened and closed from several threads while media flow and voice
// goes out, then the CTessel is destroyed with streams still open: nothing reaches the
// notifier afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Channels/Tessel/tests/TesselFixture.h"

namespace kvtesseltest {
namespace stress_test {

constexpr int kThreads = 4;
constexpr int kStreams = 50;

enum class Kind { kReal, kPlayback, kTalkback };

// Real-time and playback streams in turn, every fifth a talkback.
Kind KindOf(int i) {
    if (i % 5 == 4) return Kind::kTalkback;
    return i % 2 == 0 ? Kind::kReal : Kind::kPlayback;
}

class StressTest : public ::testing::TestWithParam<int> {};

TEST_P(StressTest, FiftyStreamsFromFourThreadsThenDestructionLeavesNothingRunning) {
    auto fixture = std::make_unique<TesselFixture>(GetParam(), 0.0);
    std::string error;
    ASSERT_TRUE(fixture->Start(&error)) << error;
    ASSERT_GE(fixture->Login(), 0);
    CTessel& tessel = fixture->Tessel();

    std::atomic<int> next{0};
    std::atomic<int> opened{0};
    std::atomic<int> closeFailures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            HLV_DATA_TYPE::RECORD_INFO info;
            char voice[80] = {};
            for (int i = next++; i < kStreams; i = next++) {
                const Kind kind = KindOf(i);
                const long handle = kind == Kind::kTalkback ? tessel.StartTalkBack(kCamera, false)
                                    : kind == Kind::kReal
                                        ? tessel.OpenRealStream(kCamera, false)
                                        : tessel.OpenPlaybackStream(&info, 0, false);
                if (handle <= 0) continue;
                ++opened;
                // Voice goes out while the stream may still be setting up its media.
                if (kind == Kind::kTalkback) {
                    for (int f = 0; f < 3; ++f)
                        tessel.SendTalkBackData(handle, voice, sizeof voice);
                }
                // Every third stream stays open for the destruction.
                if (i % 3 == t % 3) continue;
                const long closed = kind == Kind::kTalkback ? tessel.StopTalkBack(handle)
                                    : kind == Kind::kReal   ? tessel.CloseRealStream(handle)
                                                            : tessel.ClosePlaybackStream(handle);
                if (closed != 0) ++closeFailures;
            }
        });
    }
    // Meanwhile the platform drops and resumes the media of whatever calls run, and hangs up
    // every fourth call once it first sees it.
    std::atomic<bool> opening{true};
    std::thread dropper([&] {
        bool drop = true;
        std::set<std::string> seen;
        while (opening.load()) {
            for (const auto& stream : fixture->Platform().Streams()) {
                if (seen.insert(stream.callId).second && seen.size() % 4 == 0) {
                    fixture->Platform().HangUp(stream.callId);
                } else {
                    fixture->Platform().DropMedia(stream.callId, drop);
                }
            }
            drop = !drop;
            std::this_thread::yield();
        }
    });
    for (auto& thread : threads) thread.join();
    opening.store(false);
    dropper.join();
    for (const auto& stream : fixture->Platform().Streams()) {
        fixture->Platform().DropMedia(stream.callId, false);
    }
    EXPECT_EQ(opened.load(), kStreams);
    EXPECT_EQ(closeFailures.load(), 0);

    NotifierProbe& probe = fixture->Probe();
    // Media flow on the streams left open.
    EXPECT_TRUE(probe.WaitFor(
        [&] {
            for (const auto& s : fixture->Platform().Streams()) {
                if (s.framesSent > 0) return true;
            }
            return false;
        },
        std::chrono::seconds(20)));
    CTessel::DestroyTessel(&tessel);
    fixture->ForgetTessel();
    probe.Close();
    // The platform keeps streaming to the closed ports; no thread of the library is left.
    EXPECT_EQ(probe.CallsAfterClose(), 0);
}

INSTANTIATE_TEST_SUITE_P(Media, StressTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("Tcp") : std::string("Udp");
                         });

}  // namespace stress_test
}  // namespace kvtesseltest
