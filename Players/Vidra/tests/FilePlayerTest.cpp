// The file player through the exported functions, and its seek and sound rules.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>

#include "Platform/Audio/SoundOutput.h"
#include "Platform/Win/CodePage.h"
#include "Platform/Win/DebugOutput.h"
#include "Players/Vidra/CBaseRender.h"
#include "Players/Vidra/CFilePlayer.h"
#include "Players/Vidra/Vidra.h"
#include "Players/Vidra/tests/MediaFixture.h"

using namespace vidratest;
using namespace std::chrono_literals;

namespace file_player_test {

// Closes the port at the end of a test, whatever happened.
struct PortGuard {
    explicit PortGuard(int p) : port(p) {}
    // Closing an empty port returns 0, so a test may also close the port itself. Declare the guard
    // after the objects that callbacks write to: it is then destroyed first, and the player's
    // threads end while those objects still exist.
    ~PortGuard() { Spoolet_CloseFile(port); }
    int port;
};

TEST(FilePlayer, HandsOnEveryPictureAsFfmpegDecodesIt) {
    const struct {
        std::string file;
        int port;
    } cases[] = {{Mp4(160, 120, 1, true), 11}, {ProgramStream(160, 120, 1), 12}};
    for (const auto& c : cases) {
        const std::vector<Bytes> reference = ReferenceFrames(c.file, 160, 120);
        // Keeps an empty or very short reference from making the comparison below pass with little
        // proved.
        ASSERT_GE(reference.size(), 20u) << c.file;
        FrameCollector collector;
        PortGuard guard(c.port);
        ASSERT_EQ(Spoolet_OpenFile(c.port, c.file.c_str()), 0) << c.file;
        // Set between open and play: before the open there is no player to take it, and after the
        // play the first pictures could pass unseen.
        ASSERT_EQ(Spoolet_SetDecodeCB(c.port, &FrameCollector::Callback, &collector), 0);
        ASSERT_EQ(Spoolet_PlayFile(c.port, 0), 0);
        ASSERT_TRUE(collector.WaitForCount(reference.size())) << c.file;
        int size[2] = {};
        EXPECT_EQ(Spoolet_GetResolution(c.port, size), 0);
        EXPECT_EQ(size[0], 160);
        EXPECT_EQ(size[1], 120);
        EXPECT_EQ(Spoolet_CloseFile(c.port), 0);
        std::lock_guard<std::mutex> lock(collector.lock);
        // Counted after the close, when no thread can add a picture any more, so a surplus picture
        // would show as well.
        ASSERT_EQ(collector.frames.size(), reference.size()) << c.file;
        EXPECT_EQ(collector.width, 160);
        EXPECT_EQ(collector.height, 120);
        for (size_t i = 0; i < reference.size(); ++i) {
            ASSERT_EQ(collector.frames[i], reference[i]) << c.file << " picture " << i;
        }
    }
}

TEST(FilePlayer, RefusesWhatItCannotPlay) {
    const std::string video = Mp4(160, 120, 1, false);
    // Ports 0 and below are refused by the player's own Open, hence -6 and not the -1 of a taken
    // port.
    EXPECT_EQ(Spoolet_OpenFile(0, video.c_str()), -6);
    EXPECT_EQ(Spoolet_OpenFile(-3, video.c_str()), -6);
    EXPECT_EQ(Spoolet_OpenFile(21, nullptr), -6);
    EXPECT_EQ(Spoolet_OpenFile(21, "/nonexistent/file.mp4"), -6);
    EXPECT_EQ(Spoolet_OpenFile(21, SoundOnly(1).c_str()), -6);
    // The failed opens left nothing at port 21, so the play finds no player.
    EXPECT_EQ(Spoolet_PlayFile(21, 0), -1);

    PortGuard guard(21);
    ASSERT_EQ(Spoolet_OpenFile(21, video.c_str()), 0);
    // The port is taken now, for either kind of open.
    EXPECT_EQ(Spoolet_OpenFile(21, video.c_str()), -1);
    EXPECT_EQ(Spoolet_OpenStream(21), -1);
    int seconds = -1;
    EXPECT_EQ(Spoolet_GetFileTime(21, &seconds), 0);  // the first player is still there
    EXPECT_EQ(seconds, 1);
}

TEST(FilePlayer, PortsKeepTheirKind) {
    const std::string video = Mp4(160, 120, 2, false);
    PortGuard file(31);
    ASSERT_EQ(Spoolet_OpenFile(31, video.c_str()), 0);
    ASSERT_EQ(Spoolet_PlayFile(31, 0), 0);
    // Closing a stream on a file port leaves the file player playing.
    EXPECT_EQ(Spoolet_CloseStream(31), 0);
    int seconds = 0;
    EXPECT_EQ(Spoolet_GetFileTime(31, &seconds), 0);
    EXPECT_EQ(seconds, 2);
    // The lookup asks for a stream player, so on a file port the input is refused as if the port
    // were empty.
    EXPECT_EQ(Spoolet_InputSteam(31, "x", 1, 0), -1);

    ASSERT_EQ(Spoolet_OpenStream(32), 0);
    EXPECT_EQ(Spoolet_GetFileTime(32, &seconds), -1);
    EXPECT_EQ(Spoolet_SetPlayPos(32, 0.5f), -1);
    EXPECT_EQ(Spoolet_SetFileEndCB(32, nullptr, nullptr), -1);
    EXPECT_EQ(Spoolet_CloseStream(32), 0);

    for (int empty : {33, 34}) {
        // On an empty port closing succeeds, playing commands give -1, and the volume and rate
        // functions give -5.
        EXPECT_EQ(Spoolet_CloseFile(empty), 0);
        EXPECT_EQ(Spoolet_StopPlay(empty), 0);
        EXPECT_EQ(Spoolet_CloseStream(empty), 0);
        EXPECT_EQ(Spoolet_PausePlay(empty, 1), -1);
        EXPECT_EQ(Spoolet_GetVolume(empty), -5);
        float fps = 1;
        EXPECT_EQ(Spoolet_GetPlayFPS(empty, &fps), -5);
    }
}

TEST(FilePlayer, ReportsTheEndOfTheFileOnce) {
    struct Ends {
        static void Callback(int port, void* user) {
            auto* self = static_cast<Ends*>(user);
            self->signal.Notify([&] {
                self->port = port;
                ++self->count;
            });
        }
        Signal signal;
        int count = 0;
        int port = 0;
    } ends;
    PortGuard guard(41);
    ASSERT_EQ(Spoolet_OpenFile(41, Mp4(160, 120, 1, false).c_str()), 0);
    ASSERT_EQ(Spoolet_SetFileEndCB(41, &Ends::Callback, &ends), 0);
    ASSERT_EQ(Spoolet_PlayFile(41, 0), 0);
    ASSERT_TRUE(ends.signal.WaitFor([&] { return ends.count > 0; }));
    EXPECT_EQ(ends.port, 41);
    // The reading thread meets the end every 100 ms; the callback stays silent.
    EXPECT_FALSE(ends.signal.WaitFor([&] { return ends.count > 1; }, 350ms));
}

// A stop from one of the player's own threads would wait for itself: it is refused and the
// player goes on, until a close from outside.
TEST(FilePlayer, ACallbackThatStopsItsOwnPortIsRefused) {
    struct Stopper {
        static void Results(Stopper* self, int port) {
            // A braced list is evaluated from left to right, so stop, close and play are tried in
            // this order.
            const std::vector<int> results = {Spoolet_StopPlay(port), Spoolet_CloseFile(port),
                                              Spoolet_PlayFile(port, 0)};
            self->signal.Notify([&] { self->results.push_back(results); });
        }
        static void OnPicture(int port, unsigned char*, int, int, int, void* user) {
            auto* self = static_cast<Stopper*>(user);
            // Only the first picture asks, so results gets one entry from this callback and one
            // from OnEnd.
            if (self->pictures++ == 0) Results(self, port);
        }
        static void OnEnd(int port, void* user) { Results(static_cast<Stopper*>(user), port); }
        Signal signal;
        std::atomic<int> pictures{0};
        std::vector<std::vector<int>> results;  // guarded by signal
    } stopper;
    PortGuard guard(43);
    ASSERT_EQ(Spoolet_OpenFile(43, Mp4(160, 120, 1, false).c_str()), 0);
    ASSERT_EQ(Spoolet_SetDecodeCB(43, &Stopper::OnPicture, &stopper), 0);
    ASSERT_EQ(Spoolet_SetFileEndCB(43, &Stopper::OnEnd, &stopper), 0);
    ASSERT_EQ(Spoolet_PlayFile(43, 0), 0);
    // From the decoding thread, then from the reading thread at the end of the file: the
    // player played on.
    ASSERT_TRUE(stopper.signal.WaitFor([&] { return stopper.results.size() == 2; }));
    // Three refusals are expected from each callback, one for each call in Results.
    const std::vector<int> refused(3, kSpooletErrOwnThread);
    EXPECT_EQ(stopper.results[0], refused);
    EXPECT_EQ(stopper.results[1], refused);
    // The test's thread is not one of the player's, so here the close goes through.
    EXPECT_EQ(Spoolet_CloseFile(43), 0);
    EXPECT_EQ(Spoolet_CloseFile(43), 0);  // nothing left at the port
}

TEST(FilePlayer, StopJoinsEveryThread) {
    // Starts before the player does, so that the exit lines of its threads are captured.
    kvwin::DebugOutputCapture capture;
    {
        PortGuard guard(51);
        ASSERT_EQ(Spoolet_OpenFile(51, Mp4(160, 120, 2, true).c_str()), 0);
        ASSERT_EQ(Spoolet_PlayFile(51, 0), 0);
        ASSERT_EQ(Spoolet_PlayAudio(51), 0);
        ASSERT_EQ(Spoolet_StopPlay(51), 0);
        // Every thread has ended before the stop returned.
        for (const char* line :
             {"端口:51 Exit ReadPktThread\n", "端口:51 Exit VideoDecThread\n",
              "端口:51 Exit AudioRenderThread\n", "\n 端口:51 RemovePlayer*****"}) {
            // The conversion serves the failure message only; the search uses the line as it
            // stands.
            EXPECT_TRUE(capture.Contains(line)) << kvwin::AnsiToUtf8Lossy(line);
        }
        // Stopping also removes the player, so the port now answers as an empty one.
        EXPECT_EQ(Spoolet_PausePlay(51, 1), -1);
    }
}

// With many players on few cores, the GUI thread that paints their pictures must not wait its
// turn behind all of their threads: the picture threads run at a lower priority.
TEST(FilePlayer, ItsPictureThreadsGiveWayToTheCallersThread) {
    struct Niceness {
        static void Callback(int, unsigned char*, int, int, int, void* user) {
            auto* self = static_cast<Niceness*>(user);
            // On Linux each thread has its own nice value; gettid names the thread that runs this
            // callback, so the value read is the decoding thread's.
            self->decoding.store(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())));
            self->signal.Notify();
        }
        // -100 lies outside the nice range of -20 to 19, so it can stand for no picture yet.
        std::atomic<int> decoding{-100};
        Signal signal;
    } niceness;
    // The expectation is relative to the test's own thread, as the whole test may run at a raised
    // nice value.
    const int caller = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    PortGuard guard(52);
    ASSERT_EQ(Spoolet_OpenFile(52, Mp4(160, 120, 1, false).c_str()), 0);
    ASSERT_EQ(Spoolet_SetDecodeCB(52, &Niceness::Callback, &niceness), 0);
    ASSERT_EQ(Spoolet_PlayFile(52, 0), 0);
    ASSERT_TRUE(niceness.signal.WaitFor([&] { return niceness.decoding.load() != -100; }));
    // A higher nice value means a lower priority, and 19 is the end of the range: a caller at 0
    // gives 5, one at 16 gives 19 and not 21.
    EXPECT_EQ(niceness.decoding.load(), std::min(caller + 5, 19));
}

TEST(FilePlayer, VolumeOnlyWithSound) {
    PortGuard guard(61);
    ASSERT_EQ(Spoolet_OpenFile(61, Mp4(160, 120, 2, true).c_str()), 0);
    EXPECT_EQ(Spoolet_PlayAudio(61), -1);  // no sound output before the play start
    ASSERT_EQ(Spoolet_PlayFile(61, 0), 0);
    // Playing, but sound has not been switched on yet, so the -1 that Spoolet_GetVolume starts
    // from stays.
    EXPECT_EQ(Spoolet_GetVolume(61), -1);
    ASSERT_EQ(Spoolet_PlayAudio(61), 0);
    EXPECT_EQ(Spoolet_GetVolume(61), 10000);
    EXPECT_EQ(Spoolet_SetVolume(61, 5000), 0);  // out of range: refused
    EXPECT_EQ(Spoolet_GetVolume(61), 10000);
    // The volume is set as a distance below full and read as what remains: 10000 - 2500 = 7500.
    // This is why the positive 5000 above is out of range.
    EXPECT_EQ(Spoolet_SetVolume(61, -2500), 0);
    EXPECT_EQ(Spoolet_GetVolume(61), 7500);
    EXPECT_EQ(Spoolet_StopAudio(61), 0);
    // Sound that was switched off reads as 0, not -1. Switching it on again brings back the full
    // 10000, not the 7500 set before.
    EXPECT_EQ(Spoolet_GetVolume(61), 0);
    EXPECT_EQ(Spoolet_PlayAudio(61), 0);
    EXPECT_EQ(Spoolet_GetVolume(61), 10000);

    // This file has no sound, so its play succeeds and only the sound calls fail.
    PortGuard silent(62);
    ASSERT_EQ(Spoolet_OpenFile(62, Mp4(160, 120, 1, false).c_str()), 0);
    ASSERT_EQ(Spoolet_PlayFile(62, 0), 0);
    EXPECT_EQ(Spoolet_PlayAudio(62), -1);
    EXPECT_EQ(Spoolet_GetVolume(62), -1);
}

// A null output that remembers the frequencies asked of it.
class FrequencyProbe : public kvaudio::SoundOutput {
public:
    explicit FrequencyProbe(std::atomic<int>* hertz)
        : inner_(kvaudio::CreateNullSoundOutput()), hertz_(hertz) {}
    int Open(int c, int b, int r) override { return inner_->Open(c, b, r); }
    int Write(const void* d, int n) override { return inner_->Write(d, n); }
    bool SetVolume(int v) override { return inner_->SetVolume(v); }
    int GetVolume() const override { return inner_->GetVolume(); }
    bool SetFrequency(int h) override {
        // Noted before the inner output can refuse it, so the test sees what was asked, not what
        // was accepted.
        hertz_->store(h);
        return inner_->SetFrequency(h);
    }
    void Stop() override { inner_->Stop(); }
    void Close() override { inner_->Close(); }
    int BufferBytes() const override { return inner_->BufferBytes(); }

private:
    std::unique_ptr<kvaudio::SoundOutput> inner_;
    // Belongs to the test and must outlive this output.
    std::atomic<int>* hertz_;
};

TEST(FilePlayer, SpeedAndPauseChangeOnlyWhilePlaying) {
    std::atomic<int> hertz{0};
    // Used directly and not through a port, since the exported functions offer no way to set a
    // sound factory or to read the speed factor.
    CFilePlayer player;
    player.SetSoundFactory([&hertz] { return std::make_unique<FrequencyProbe>(&hertz); });
    ASSERT_EQ(player.Open(71, Mp4(160, 120, 2, true).c_str()), 1);
    player.FastPlay();  // not playing yet
    EXPECT_EQ(player.SpeedFactor(), 1.0);
    ASSERT_EQ(player.Play(0), 1);
    ASSERT_EQ(player.EnableAudio(true), 0);

    EXPECT_EQ(player.Pause(false), 0);  // already playing
    // Pause returns 1 when it changed the state and 0 when the player was already in the state
    // asked for.
    EXPECT_EQ(player.Pause(true), 1);
    EXPECT_EQ(player.Pause(true), 0);
    player.FastPlay();
    // The player is paused, so the request was dropped and the factor is unchanged.
    EXPECT_EQ(player.SpeedFactor(), 1.0);
    float fps = 1;
    EXPECT_EQ(player.GetPlayFPS(&fps), 0);
    EXPECT_EQ(fps, 0.0f);
    EXPECT_EQ(player.Pause(false), 1);

    // Each step halves the factor: 1, 0.5, 0.25, 0.125. A smaller factor means faster play, and
    // the sound frequency is divided by it: 8000 / 0.125 = 64000.
    for (int i = 0; i < 3; ++i) player.FastPlay();
    EXPECT_EQ(player.SpeedFactor(), 0.125);
    EXPECT_EQ(hertz.load(), 64000);  // 8 kHz sound at eight times the speed
    player.SlowPlay();
    // One step back doubles the factor to 0.25, so 8000 / 0.25 = 32000.
    EXPECT_EQ(hertz.load(), 32000);
    player.Stop();
    EXPECT_EQ(player.GetState(), IBasePlayer::kStopped);
}

// Holds the pictures back until released, so that the file is not read ahead to its end.
class HeldRender : public CBaseRender {
public:
    explicit HeldRender(Signal* release, bool* released) : release_(release), released_(released) {}
    bool InitRender(HWND, int, int, int) override { return true; }
    // Blocks the thread that renders until the test sets released; the outcome of the wait is the
    // result of the rendering.
    bool Render(const AVFrame*) override {
        return release_->WaitFor([this] { return *released_; });
    }
    void Release() override {}

private:
    Signal* release_;
    // Read inside WaitFor and changed inside Notify of the same signal, so it needs no atomic of
    // its own.
    bool* released_;
};

TEST(FilePlayer, PlaysTheSoundAsSixteenBitSamples) {
    // These three are declared before the player, because its factories and the objects they make
    // refer to them until it is gone.
    SoundRecorder::Heard heard;
    Signal release;
    bool released = false;
    CFilePlayer player;
    player.SetSoundFactory([&heard] { return std::make_unique<SoundRecorder>(&heard); });
    player.SetRenderFactory([&](int) { return std::make_unique<HeldRender>(&release, &released); });
    ASSERT_EQ(player.Open(72, Mp4(160, 120, 4, true).c_str()), 1);
    // Any nonzero number will do as the window, since HeldRender ignores the handle.
    ASSERT_EQ(player.Play(1), 1);
    ASSERT_EQ(player.EnableAudio(true), 0);
    // Sound is switched on while the pictures are still held; only then may the file run on.
    release.Notify([&] { released = true; });
    // A second of the 8 kHz sine, sent as mono 16-bit samples.
    ASSERT_TRUE(heard.signal.WaitFor([&] { return heard.samples.size() >= 8000; }));
    // Stopping first ends the threads that write to heard, so the fields can be read below without
    // its signal.
    player.Stop();
    EXPECT_EQ(heard.channels, 1);
    EXPECT_EQ(heard.rate, 8000);
    int16_t peak = 0;
    for (int16_t sample : heard.samples)
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(sample)));
    EXPECT_GT(peak, 2000);  // the sine, not silence
}

TEST(FilePlayer, SeekRequestsTruncateToWholeSeconds) {
    const struct {
        double current;
        bool backward;
    } cases[] = {{30.8, false}, {32.0, true}, {31.49, false}, {10.0, false}};
    for (const auto& c : cases) {
        // Half of 61 s is 30.5 s, so the target is 30500000 us whatever the current position.
        const auto request = CFilePlayer::MakeSeekRequest(61000000, 0.5f, c.current);
        EXPECT_EQ(request.targetUs, 30500000);
        // The expected directions follow from the distance cut to whole seconds. From 31.49 it is
        // -0.99, cut to 0, so not backward; from 32.0 it is -1.5, cut to -1, so backward; from
        // 10.0 it is 20.5, so forward.
        EXPECT_EQ(request.backward, c.backward) << c.current;
    }
}

}  // namespace file_player_test
