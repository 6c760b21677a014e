// Streams opened and closed from several threads while media flow, then the CTessel is
// destroyed with streams still open: nothing reaches the notifier afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Channels/Tessel/tests/TesselFixture.h"

namespace kvtesseltest {
namespace stress_test {

constexpr int kThreads = 4;
constexpr int kStreams = 50;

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
            for (int i = next++; i < kStreams; i = next++) {
                const long handle = (i % 2 == 0) ? tessel.OpenRealStream(kCamera, false)
                                                 : tessel.OpenPlaybackStream(&info, 0, false);
                if (handle <= 0) continue;
                ++opened;
                // Every third stream stays open for the destruction.
                if (i % 3 == t % 3) continue;
                const long closed = (i % 2 == 0) ? tessel.CloseRealStream(handle)
                                                 : tessel.ClosePlaybackStream(handle);
                if (closed != 0) ++closeFailures;
            }
        });
    }
    // Meanwhile the platform drops and resumes the media of whatever calls run.
    std::atomic<bool> opening{true};
    std::thread dropper([&] {
        bool drop = true;
        while (opening.load()) {
            for (const auto& stream : fixture->Platform().Streams()) {
                fixture->Platform().DropMedia(stream.callId, drop);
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

}  // namespace kvtesseltest

}  // namespace stress_test
