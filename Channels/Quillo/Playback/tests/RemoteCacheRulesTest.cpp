// The throttle's table: which request each backlog and mode lead to.
#include <gtest/gtest.h>

#include "Channels/Quillo/Playback/RemoteCacheRules.h"

namespace remote_cache_rules_test {

// 64 bits wide, so that 3 * 1024 * kMiB gives 3221225472 instead of overflowing a 32-bit int.
constexpr int64_t kMiB = 1024 * 1024;

TEST(RemoteCacheRules, EachBacklogAndModeGiveTheirRequest) {
    struct Case {
        int64_t backlog;
        int mode;
        int command;  // 0: nothing is sent
        float value;
        // Not compared when command is 0, as there is no request to read it from; those rows hold
        // 0 as a filler.
        int nextMode;
    };
    // Rows sit on a bound and next to it: at 300 MiB kRemoteNormal goes to kRemoteHalf, while one
    // byte less takes kRemoteHalf back to kRemoteNormal. The mode matters as much as the backlog:
    // 400 MiB resumes a paused remote but sends nothing to a normal one.
    const Case cases[] = {
        {600 * kMiB, kRemoteNormal, 2, 0.0f, kRemotePaused},
        {524288000, kRemoteSixteenTimes, 2, 0.0f, kRemotePaused},  // 500 MiB: over the bound
        {524287999, kRemoteNormal, 0, 0, 0},                       // 500 MiB less a byte
        {600 * kMiB, kRemotePaused, 0, 0, 0},
        {450 * kMiB, kRemoteNormal, 0, 0, 0},
        {450 * kMiB, kRemotePaused, 0, 0, 0},
        {400 * kMiB, kRemotePaused, 3, 1.0f, kRemoteNormal},
        {400 * kMiB, kRemoteNormal, 0, 0, 0},  // between the rules: nothing
        {350 * kMiB, kRemotePaused, 3, 1.0f, kRemoteNormal},
        {350 * kMiB, kRemoteNormal, 6, 0.5f, kRemoteHalf},
        {350 * kMiB, kRemoteHalf, 0, 0, 0},
        {300 * kMiB - 1, kRemoteHalf, 6, 1.0f, kRemoteNormal},
        {300 * kMiB, kRemoteNormal, 6, 0.5f, kRemoteHalf},
        {250 * kMiB, kRemoteNormal, 0, 0, 0},
        {250 * kMiB, kRemoteFourTimes, 6, 1.0f, kRemoteNormal},
        {150 * kMiB, kRemoteNormal, 5, 4.0f, kRemoteFourTimes},
        {75 * kMiB, kRemoteFourTimes, 5, 8.0f, kRemoteEightTimes},
        {50 * kMiB - 1, kRemoteEightTimes, 5, 16.0f, kRemoteSixteenTimes},
        {0, kRemoteNormal, 5, 16.0f, kRemoteSixteenTimes},
        {-5, kRemoteNormal, 5, 16.0f, kRemoteSixteenTimes},
        {0, kRemoteSixteenTimes, 0, 0, 0},
        {3 * 1024 * kMiB, kRemoteNormal, 2, 0.0f, kRemotePaused},  // past 32 bits
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the rows share the same assertions.
        SCOPED_TRACE(std::to_string(c.backlog) + " mode " + std::to_string(c.mode));
        const RemoteCacheRequest* request = NextRemoteCacheRequest(c.backlog, c.mode);
        if (c.command == 0) {
            EXPECT_EQ(request, nullptr);
            continue;
        }
        // Ends the test before a null request is read below; the rows after it are then not run.
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->command, c.command);
        // Exact comparison works here because 0, 0.5, 1, 4, 8 and 16 have exact float values.
        EXPECT_EQ(request->value, c.value);
        EXPECT_EQ(request->mode, c.nextMode);
    }
}

}  // namespace remote_cache_rules_test
