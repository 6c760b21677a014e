// When a recording's end notice may be acted on: after a quiet spell, or at the latest after
// the longest wait.
#include <gtest/gtest.h>

#include <cstdint>

#include "Channels/Quillo/RecordingEnd.h"

namespace recording_end_test {

constexpr int64_t kNotice = 10000;  // process clock, milliseconds

TEST(RecordingEnd, WaitsForAQuietSpellOrAtMostTheLongestWait) {
    constexpr int64_t kQuiet = static_cast<int64_t>(RecordingEnd::kQuietMs);
    constexpr int64_t kWait = static_cast<int64_t>(RecordingEnd::kWaitMs);
    struct Case {
        const char* what;
        int64_t at;        // the look after the first one, relative to the notice (0: none)
        int64_t lastData;  // the last packet then, relative to the notice
        bool reached;
    };
    const Case cases[] = {
        {"the last packet came a quiet spell before the notice", 0, -kQuiet, true},
        {"quiet not yet long enough", kQuiet - 1, 0, false},
        {"quiet long enough", kQuiet, 0, true},
        {"packets keep coming, before the longest wait", kWait - 1, kWait - 2, false},
        {"packets keep coming, at the longest wait", kWait, kWait - 1, true},
    };
    for (const Case& c : cases) {
        RecordingEnd end;
        const auto at = [](int64_t offset) { return static_cast<uint64_t>(kNotice + offset); };
        // The first look after the notice starts the wait.
        if (c.at == 0) {
            EXPECT_EQ(end.Reached(at(0), at(c.lastData)), c.reached) << c.what;
            continue;
        }
        EXPECT_FALSE(end.Reached(at(0), at(0))) << c.what;
        EXPECT_EQ(end.Reached(at(c.at), at(c.lastData)), c.reached) << c.what;
    }
}

TEST(RecordingEnd, EachNoticeWaitsAfresh) {
    constexpr uint64_t kNoticeAt = kNotice;
    constexpr uint64_t kWait = RecordingEnd::kWaitMs;
    RecordingEnd end;
    EXPECT_FALSE(end.Reached(kNoticeAt, kNoticeAt));
    EXPECT_TRUE(end.Reached(kNoticeAt + kWait, kNoticeAt + kWait - 1));
    // Taken: a later notice's wait starts at its own first look, not at the first notice's.
    const uint64_t later = kNoticeAt + 5 * kWait;
    EXPECT_FALSE(end.Reached(later, later));
    EXPECT_FALSE(end.Reached(later + kWait - 1, later + kWait - 2));
    // A notice that comes again while its wait runs starts it again.
    end.Restart();
    const uint64_t again = later + kWait - 1;
    EXPECT_FALSE(end.Reached(again, again));
    EXPECT_FALSE(end.Reached(again + kWait - 1, again + kWait - 2));
    EXPECT_TRUE(end.Reached(again + kWait, again + kWait - 1));
}

}  // namespace recording_end_test
