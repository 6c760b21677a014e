// The rendering thread's pacing on a clock that only moves when the thread sleeps, with a
// renderer that shows a picture only when the test lets it.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>

#include "Players/Vidra/CBaseRender.h"
#include "Players/Vidra/CFPSStatistics.h"
#include "Players/Vidra/CFilePlayer.h"
#include "Players/Vidra/FfmpegBinding.h"
#include "Players/Vidra/PlayerClock.h"
#include "Players/Vidra/tests/MediaFixture.h"

using namespace vidratest;

namespace pacing_test {

class VirtualClock : public PlayerClock {
public:
    double Now() override { return now_.load(); }
    void SleepMs(int ms) override { Advance(ms / 1000.0); }
    void Advance(double seconds) {
        double now = now_.load();
        while (!now_.compare_exchange_weak(now, now + seconds)) {
        }
    }

private:
    std::atomic<double> now_{1000.0};
};

struct Shown {
    double at;   // on the player's clock
    double pts;  // seconds
};

// Shows picture n only once the test has allowed n pictures.
class GatedRender : public CBaseRender {
public:
    GatedRender(std::shared_ptr<PlayerClock> clock, double timeBase, Signal* signal,
                std::vector<Shown>* shown, size_t* allowed)
        : clock_(std::move(clock)),
          timeBase_(timeBase),
          signal_(signal),
          shown_(shown),
          allowed_(allowed) {}

    bool InitRender(HWND, int, int, int) override { return true; }
    bool Render(const AVFrame* picture) override {
        const double pts = picture->best_effort_timestamp * timeBase_;
        signal_->WaitFor([&] { return shown_->size() < *allowed_; }, std::chrono::hours(1));
        signal_->Notify([&] { shown_->push_back({clock_->Now(), pts}); });
        return true;
    }
    void Release() override {}

private:
    std::shared_ptr<PlayerClock> clock_;
    const double timeBase_;
    Signal* signal_;
    std::vector<Shown>* shown_;
    size_t* allowed_;
};

class PacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string file = Mp4(160, 120, seconds, false);
        const double timeBase = VideoTimeBase(file);
        player.SetClock(clock);
        player.SetRenderFactory([this, timeBase](int) {
            return std::make_unique<GatedRender>(clock, timeBase, &signal, &shown, &allowed);
        });
        ASSERT_EQ(player.Open(1, file.c_str()), 1);
        if (decodeSeconds > 0) player.SetDecodeCallback(&SlowDecoding, this);
        ASSERT_EQ(player.Play(1), 1);  // any window: the renderer is the test's
    }
    // Each picture takes decodeSeconds of the player's clock to decode, and is decoded only
    // once the one before it was shown: nothing ever waits behind the picture being shown.
    static void SlowDecoding(int, unsigned char*, int, int, int, void* user) {
        auto* self = static_cast<PacingTest*>(user);
        const size_t before = self->decoded++;
        self->signal.WaitFor([&] { return self->stopping || self->shown.size() >= before; });
        self->clock->Advance(self->decodeSeconds);
    }
    void TearDown() override {
        signal.Notify([&] { stopping = true; });
        Allow(std::numeric_limits<size_t>::max() / 2);
        player.Stop();
    }

    // Lets `more` pictures be shown and waits until they were.
    void Allow(size_t more) {
        size_t target = 0;
        signal.Notify([&] { target = allowed += more; });
        if (more < 1000) {
            ASSERT_TRUE(signal.WaitFor([&] { return shown.size() >= target; }));
        }
    }
    // The spacing of the last n pictures shown.
    std::vector<double> LastIntervals(size_t n) {
        std::vector<double> intervals;
        for (size_t i = shown.size() - n; i < shown.size(); ++i) {
            intervals.push_back(shown[i].at - shown[i - 1].at);
        }
        return intervals;
    }

    double seconds = 6;  // of the file played
    double decodeSeconds = 0;
    size_t decoded = 0;     // on the decoding thread
    bool stopping = false;  // guarded by signal
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    Signal signal;
    std::vector<Shown> shown;  // guarded by signal
    size_t allowed = 0;        // guarded by signal
    CFilePlayer player;
};

TEST_F(PacingTest, SpeedChangesTheSpacingOfPictures) {
    const struct {
        void (CFilePlayer::*change)();
        int times;
        double spacing;
    } phases[] = {
        {nullptr, 0, 0.04}, {&CFilePlayer::FastPlay, 1, 0.02}, {&CFilePlayer::SlowPlay, 2, 0.08}};
    for (const auto& phase : phases) {
        for (int i = 0; i < phase.times; ++i) (player.*phase.change)();
        Allow(20);
        for (double interval : LastIntervals(5)) EXPECT_NEAR(interval, phase.spacing, 1e-6);
    }
    float fps = 0;
    player.GetPlayFPS(&fps);
    EXPECT_NEAR(fps, 12.5f, 0.1f);
}

// Decoding slower than the pictures play: every picture is late and none waits behind it, so
// dropping it would catch up nothing; each is shown as it comes.
class SlowDecodingTest : public PacingTest {
protected:
    void SetUp() override {
        decodeSeconds = 0.06;
        PacingTest::SetUp();
    }
};

TEST_F(SlowDecodingTest, LatePicturesWithNoneBehindThemAreAllShown) {
    Allow(30);
    std::vector<double> pts;
    signal.Notify([&] {
        for (const Shown& s : shown) pts.push_back(s.pts);
    });
    ASSERT_GE(pts.size(), 30u);
    for (size_t i = 1; i < 30; ++i) EXPECT_NEAR(pts[i] - pts[i - 1], 0.04, 1e-6) << i;
}

TEST_F(PacingTest, PauseRedrawsThePictureAndResumesWithoutDroppingAny) {
    Allow(10);
    ASSERT_EQ(player.Pause(true), 1);
    // The held picture is shown again every 16 ms, long after it was due.
    Allow(30);
    // The pause finds the thread showing picture 9 or already holding picture 10.
    size_t held = 9;
    while (held < 11 && shown[held].pts != shown.back().pts) ++held;
    ASSERT_LE(held, 10u);
    for (size_t i = held; i < shown.size(); ++i) EXPECT_EQ(shown[i].pts, shown[held].pts);
    for (size_t i = held + 2; i < shown.size(); ++i) {
        EXPECT_NEAR(shown[i].at - shown[i - 1].at, 0.016, 1e-6);
    }
    EXPECT_EQ(player.Statistics()->DisplayCount(), held + 1);
    ASSERT_EQ(player.Pause(false), 1);
    // The timer starts again from the resume: the next pictures follow one another.
    Allow(10);
    for (size_t i = 41; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i].pts - shown[i - 1].pts, 0.04, 1e-6);
}

TEST_F(PacingTest, PauseRightAfterPlayStillShowsAndRedrawsTheFirstPicture) {
    // Paused before the decoder has handed over a picture, the rendering thread still gets
    // one to hold instead of waiting on an empty queue for good.
    ASSERT_EQ(player.Pause(true), 1);
    Allow(5);
    for (const Shown& picture : shown) EXPECT_EQ(picture.pts, shown.front().pts);
    EXPECT_EQ(player.Statistics()->DisplayCount(), 1u);
}

TEST_F(PacingTest, SeekDropsPicturesReadBeforeIt) {
    Allow(5);
    ASSERT_EQ(player.SetPlayPos(0.5f), 0);
    ASSERT_TRUE(player.SeekPending());
    // Pictures one by one until the reading thread has taken the seek.
    while (player.SeekPending()) Allow(1);
    const size_t taken = shown.size();
    Allow(30);
    // At most the picture the rendering thread already held is from before the seek.
    for (size_t i = taken + 1; i < shown.size(); ++i) EXPECT_GE(shown[i].pts, 3.0 - 1e-6) << i;
    EXPECT_NEAR(shown.back().pts - shown[shown.size() - 2].pts, 0.04, 1e-6);
}

// A file of one second, 25 pictures: the reading thread meets its end while they still wait
// in the queues.
class FileEndTest : public PacingTest {
protected:
    FileEndTest() {
        seconds = 1;
        player.SetFileEndCallback(&FileEndTest::Told, this);
    }
    static void Told(int, void* user) {
        auto* self = static_cast<FileEndTest*>(user);
        self->signal.Notify([self] { self->shownAtEnd = static_cast<int>(self->shown.size()); });
    }
    int shownAtEnd = -1;  // guarded by signal
};

TEST_F(FileEndTest, TheEndIsToldOnceTheLastPictureWasShown) {
    // Nothing shown yet: the end stays untold however long the pictures wait.
    EXPECT_FALSE(signal.WaitFor([&] { return shownAtEnd >= 0; }, std::chrono::milliseconds(300)));
    Allow(std::numeric_limits<size_t>::max() / 2);
    ASSERT_TRUE(signal.WaitFor([&] { return shownAtEnd >= 0; }));
    signal.Notify([&] {
        EXPECT_EQ(shownAtEnd, 25);
        EXPECT_EQ(shown.size(), 25u);
    });
}

}  // namespace pacing_test
