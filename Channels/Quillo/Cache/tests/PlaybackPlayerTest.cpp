// The cached player over a real record cache: the common player decodes a real program
// stream from it; the Dahua stand-in of the program folder answers as a full or failing
// player on demand.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Channels/Quillo/Cache/PlaybackPlayer.h"
#include "Channels/Quillo/Cache/RecordCacheList.h"
#include "Platform/VendorPlayers/tests/StandInMedia.h"
#include "Players/Vantor/Vantor.h"
#include "Players/Vantor/tests/VantorTestSupport.h"
#include "Testing/Support/TempFolder.h"

namespace playback_player_test {

constexpr int kCommonPlayer = 96;  // the platform's payload type for a program stream
constexpr int kDahua = 'd';

// The statuses the player reports to its channel, in order.
class StatusLog {
public:
    PlaybackPlayer::StatusReport Report() {
        return [this](int status) {
            std::lock_guard<std::mutex> guard(lock_);
            statuses_.push_back(status);
            changed_.notify_all();
        };
    }
    bool WaitFor(int status) {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(20), [&] {
            return std::find(statuses_.begin(), statuses_.end(), status) != statuses_.end();
        });
    }
    std::vector<int> Statuses() {
        std::lock_guard<std::mutex> guard(lock_);
        return statuses_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<int> statuses_;
};

class PlaybackPlayerTest : public ::testing::Test {
protected:
    PlaybackPlayerTest() : xdg_("XDG_CACHE_HOME", home_.Path()) {}
    void SetUp() override {
        ASSERT_EQ(vantortest::Init(""), 0);  // the program folder's players
        ASSERT_EQ(cache_.SetFolder("cam1"), 1);
        ASSERT_EQ(cache_.AddFile(), 0);
        player_.SetStatusReport(statuses_.Report());
    }
    void WriteToCache(const standin::Bytes& bytes) {
        for (const standin::Bytes& piece : standin::Split(bytes, 1400))
            ASSERT_EQ(cache_.Write(reinterpret_cast<const char*>(piece.data()),
                                   static_cast<int>(piece.size())),
                      0);
    }
    // Feeds the dhplay stand-in three blocks of junk, the first refused as `answers` say.
    int InputCalls(const vantortest::StandInLog& log) {
        int calls = 0;
        for (const std::string& call : log.Calls())
            if (call.rfind("PLAY_InputData(", 0) == 0) ++calls;
        return calls;
    }

    kvtest::TempFolder home_;
    kvtest::ScopedEnv xdg_;
    CRecordCacheList cache_{65536};  // a block of the player is a file of the cache
    PlaybackPlayer player_{&cache_};
    StatusLog statuses_;
};

TEST_F(PlaybackPlayerTest, PlaysTheWholeCacheReportingZeroThenOneHundredFiveOnce) {
    standin::Clip clip{"blue", 352, 288, 2.0, false, true};
    const standin::Bytes stream = standin::ReadFile(standin::ProgramStreamFile(clip));
    ASSERT_GT(stream.size(), 2u * 65536u);  // several blocks and several cache files
    vantortest::PictureCollector pictures;
    ASSERT_EQ(player_.Start("cam1", kCommonPlayer, 0), 0);
    EXPECT_EQ(player_.State(), PlaybackPlayer::kStateStarted);  // nothing cached yet
    WriteToCache(stream);
    ASSERT_TRUE(statuses_.WaitFor(0));
    // The player stream is open now: its pictures can be watched.
    EXPECT_EQ(player_.CallPlayer(
                  [&](int handle) {
                      return Player_SetDecCallback(handle, &vantortest::PictureCollector::Callback,
                                                   &pictures);
                  },
                  -1),
              0);
    EXPECT_TRUE(pictures.WaitForCount(1));
    player_.SetEndOfData();
    ASSERT_TRUE(statuses_.WaitFor(105));
    {
        // The cache was read out long before: 105 waited for the pictures the player held.
        std::lock_guard<std::mutex> guard(pictures.lock);
        EXPECT_GE(pictures.pictures.size(), 40u);  // of 50
    }
    EXPECT_EQ(statuses_.Statuses(), (std::vector<int>{0, 105}));
    EXPECT_EQ(player_.State(), PlaybackPlayer::kStateStopped);
    EXPECT_EQ(cache_.Backlog(), 0);
    EXPECT_TRUE(vantortest::PollUntil([&] { return !player_.IsRunning(); }));
    EXPECT_EQ(player_.CallPlayer([](int handle) { return handle; }, -1), -1);  // destroyed
}

TEST_F(PlaybackPlayerTest, StartWhileRunningChangesNothing) {
    ASSERT_EQ(player_.Start("cam1", kDahua, 0), 0);
    const int handle = player_.CallPlayer([](int h) { return h; }, -1);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(player_.Start("cam1", kCommonPlayer, 0), 0);
    EXPECT_EQ(player_.CallPlayer([](int h) { return h; }, -1), handle);
    EXPECT_TRUE(player_.IsRunning());
    player_.Stop();
    EXPECT_FALSE(player_.IsRunning());
    EXPECT_EQ(player_.CallPlayer([](int h) { return h; }, -1), -1);
    EXPECT_TRUE(statuses_.Statuses().empty());
}

TEST_F(PlaybackPlayerTest, RefusedBlocksAreOfferedAgainOrTheStreamReopened) {
    const vantortest::StandInLog& log = vantortest::DhplayLog();
    struct Case {
        const char* what;
        int lastError;  // of the forced PLAY_InputData refusals
        int refusals;
        int inputCalls;  // three blocks and the ones offered again
        int openStreams;
        std::vector<int> statuses;
    };
    const std::vector<Case> cases = {
        {"full: the same block again", 11, 2, 5, 1, {0, 105}},
        {"failed once: reopened, the same block again", 4, 1, 4, 2, {0, 105}},
        {"failed twice: a negative status ends it", 4, 2, 2, 2, {kPlayerErrInput}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordCacheList cache(65536);
        ASSERT_EQ(cache.SetFolder("cam2"), 1);
        ASSERT_EQ(cache.AddFile(), 0);
        const standin::Bytes junk = standin::Junk(3 * 65536);
        for (const standin::Bytes& piece : standin::Split(junk, 65536))
            ASSERT_EQ(cache.Write(reinterpret_cast<const char*>(piece.data()), 65536), 0);
        StatusLog statuses;
        PlaybackPlayer player(&cache);
        player.SetStatusReport(statuses.Report());
        log.Clear();
        log.Force("PLAY_InputData", 0, c.refusals, c.lastError);
        ASSERT_EQ(player.Start("cam2", kDahua, 0), 0);
        player.SetEndOfData();
        ASSERT_TRUE(statuses.WaitFor(c.statuses.back()));
        EXPECT_TRUE(vantortest::PollUntil([&] { return !player.IsRunning(); }));
        EXPECT_EQ(statuses.Statuses(), c.statuses);
        EXPECT_EQ(InputCalls(log), c.inputCalls);
        int opens = 0;
        for (const std::string& call : log.Calls())
            if (call.rfind("PLAY_OpenStream(", 0) == 0) ++opens;
        EXPECT_EQ(opens, c.openStreams);
        log.Force("PLAY_InputData", 0, 0, -1);
    }
}

TEST_F(PlaybackPlayerTest, ABlockThePlayerHadNoRoomForSurvivesAPause) {
    const vantortest::StandInLog& log = vantortest::DhplayLog();
    const standin::Bytes junk = standin::Junk(65536);
    log.Clear();
    log.Force("PLAY_InputData", 0, 3, 11);
    ASSERT_EQ(player_.Start("cam1", kDahua, 0), 0);
    player_.Pause(true);
    EXPECT_EQ(player_.State(), PlaybackPlayer::kStatePaused);
    WriteToCache(junk);
    player_.Pause(false);
    player_.SetEndOfData();
    ASSERT_TRUE(statuses_.WaitFor(105));
    EXPECT_EQ(statuses_.Statuses(), (std::vector<int>{0, 105}));
    // 1400-byte writes came back as one block: offered three times full, then taken.
    EXPECT_EQ(InputCalls(log), 4);
}

}  // namespace playback_player_test
