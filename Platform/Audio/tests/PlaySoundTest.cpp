/*
 * Tests PlaySound with recording outputs in place of a sound device, and ParseWave on built files.
 * The fixture's factory gives the player a new RecordingOutput at each request and keeps its
 * shared Played record, so a test can read the record after the output is gone. What happens after
 * PlaySound returns is awaited on the record's condition variable. One OpenCount is shared by the
 * outputs of a test and shows whether two were ever open together.
 */
#include "Platform/Audio/PlaySound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Platform/Audio/SoundOutput.h"
#include "Platform/Audio/WaveFile.h"

namespace play_sound_test {

using namespace kvaudio;

// What the player gave one opened output.
struct Played {
    std::mutex lock;
    std::condition_variable changed;
    size_t bytes = 0;  // guarded by lock
    bool closed = false;  // guarded by lock
    int rate = 0;  // guarded by lock

    template <typename Pred>
    bool WaitFor(Pred pred) {
        // The predicate runs with the lock held, so it may read the guarded fields. A sound that
        // never gets there gives false after 5 seconds instead of a hang.
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), pred);
    }
};

// Outputs open at once, and the most there ever were.
struct OpenCount {
    std::mutex lock;
    int now = 0;   // guarded by lock
    int most = 0;  // guarded by lock
};

// Takes everything at once, as a device that never fills.
class RecordingOutput : public SoundOutput {
public:
    // The record is shared, but the count is a plain reference into the fixture, so an output must
    // not outlive the test.
    RecordingOutput(std::shared_ptr<Played> played, OpenCount& open)
        : played_(std::move(played)), open_(open) {}
    int Open(int, int, int rate) override {
        {
            std::lock_guard<std::mutex> guard(open_.lock);
            // Counts this output before comparing: opening a second one while the first is still
            // open makes most 2.
            open_.most = std::max(open_.most, ++open_.now);
        }
        std::lock_guard<std::mutex> guard(played_->lock);
        played_->rate = rate;
        return 0;
    }
    int Write(const void*, int length) override {
        std::lock_guard<std::mutex> guard(played_->lock);
        played_->bytes += static_cast<size_t>(length);
        played_->changed.notify_all();
        // Reports everything as taken, so the player never finds the device full and a test runs
        // faster than real time.
        return length;
    }
    bool SetVolume(int) override { return true; }
    int GetVolume() const override { return 0; }
    bool SetFrequency(int) override { return true; }
    void Stop() override {}
    void Close() override {
        {
            // The count goes down before closed is set, so a test that has seen closed also finds
            // the output no longer counted. The two locks are taken in turn, never one inside the
            // other.
            std::lock_guard<std::mutex> guard(open_.lock);
            --open_.now;
        }
        std::lock_guard<std::mutex> guard(played_->lock);
        played_->closed = true;
        played_->changed.notify_all();
    }
    // The size a real output has at 8000 Hz, 8000 / 8 * 4, kept the same here at other rates.
    int BufferBytes() const override { return 4000; }

private:
    std::shared_ptr<Played> played_;
    OpenCount& open_;
};

// Builds a WAVE file with a 44-byte header and dataBytes bytes of 0x11. Wave(1, 16, 8000, 1000) is
// 1044 bytes long, with 16000 bytes a second and 2 bytes a frame in its header. A format other
// than 1, PCM, makes a file the parser must refuse.
std::vector<uint8_t> Wave(int channels, int bits, int rate, size_t dataBytes, uint16_t format = 1) {
    std::vector<uint8_t> w;
    auto put32 = [&](uint32_t v) {
        // Lowest byte first, the order ReadLe32 expects.
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36.
    put32(static_cast<uint32_t>(36 + dataBytes));
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(format);
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate * channels * bits / 8));
    put16(static_cast<uint16_t>(channels * bits / 8));
    put16(static_cast<uint16_t>(bits));
    tag("data");
    put32(static_cast<uint32_t>(dataBytes));
    w.insert(w.end(), dataBytes, 0x11);
    return w;
}

class PlaySoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's files.
        dir_ = ::testing::TempDir() + "play_sound_" + std::to_string(::getpid());
        ::mkdir(dir_.c_str(), 0700);
        SetPlaySoundOutputFactory([this] {
            auto played = std::make_shared<Played>();
            {
                // PlaySound may be called from two threads at once, as one test below does, so the
                // list needs its own lock.
                std::lock_guard<std::mutex> guard(lock_);
                outputs_.push_back(played);
            }
            return std::make_unique<RecordingOutput>(played, open_);
        });
    }
    void TearDown() override {
        StopPlaySound();
        // The factory captures this fixture, so it must not stay set once the test is over.
        SetPlaySoundOutputFactory(nullptr);
        SetPlaySoundObserver(nullptr);
    }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir_ + "/" + name;
        // The stream is a temporary: it is flushed and closed at the end of the statement, before
        // the player gets the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Null when fewer outputs were made, so a test asserts on the result before using it. The
    // record comes back by shared pointer and stays valid after the lock is released.
    std::shared_ptr<Played> Output(size_t i) {
        std::lock_guard<std::mutex> guard(lock_);
        return i < outputs_.size() ? outputs_[i] : nullptr;
    }
    size_t OutputCount() {
        std::lock_guard<std::mutex> guard(lock_);
        return outputs_.size();
    }

    std::string dir_;
    OpenCount open_;
    std::mutex lock_;
    std::vector<std::shared_ptr<Played>> outputs_;  // guarded by lock_
};

TEST_F(PlaySoundTest, LoopedFileGoesOnPastItsEndUntilStopped) {
    const std::string file = WriteFile("loop.wav", Wave(1, 16, 8000, 1000));
    ASSERT_TRUE(PlaySound(file.c_str(), nullptr, SND_FILENAME | SND_LOOP | SND_ASYNC | SND_NODEFAULT));
    auto played = Output(0);
    ASSERT_TRUE(played);
    // One pass of the file is 1000 bytes, so more than 5000 means a sixth pass has begun.
    EXPECT_TRUE(played->WaitFor([&] { return played->bytes > 5000; }));
    EXPECT_FALSE(played->closed);
    // A null name stops the current sound.
    ASSERT_TRUE(PlaySound(nullptr, nullptr, 0));
    EXPECT_TRUE(played->WaitFor([&] { return played->closed; }));
    EXPECT_EQ(played->rate, 8000);
}

TEST_F(PlaySoundTest, FilePlayedOnceEndsAfterItsSamples) {
    // 4004 bytes are 1001 stereo frames, 4 more than the 4000-byte buffer. A player that wrote
    // only full buffers, or filled up the last one, would miss the exact count.
    const std::string file = WriteFile("once.wav", Wave(2, 16, 16000, 4004));
    ASSERT_TRUE(PlaySound(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    auto played = Output(0);
    ASSERT_TRUE(played);
    EXPECT_TRUE(played->WaitFor([&] { return played->closed; }));
    EXPECT_EQ(played->bytes, 4004u);
}

TEST_F(PlaySoundTest, NewSoundReplacesTheLoopingOne) {
    const std::string first = WriteFile("a.wav", Wave(1, 16, 8000, 800));
    // Only the rate differs from the first file; the record of the second output is told apart by
    // its place in the list.
    const std::string second = WriteFile("b.wav", Wave(1, 16, 11025, 800));
    ASSERT_TRUE(PlaySound(first.c_str(), nullptr, SND_FILENAME | SND_LOOP | SND_ASYNC));
    ASSERT_TRUE(PlaySound(second.c_str(), nullptr, SND_FILENAME | SND_LOOP | SND_ASYNC));
    ASSERT_EQ(OutputCount(), 2u);
    auto a = Output(0);
    EXPECT_TRUE(a->WaitFor([&] { return a->closed; }));
    auto b = Output(1);
    // Two passes make 1600 bytes, so the new sound is looping and not just finishing.
    EXPECT_TRUE(b->WaitFor([&] { return b->bytes > 1600; }));
    EXPECT_FALSE(b->closed);
}

TEST_F(PlaySoundTest, UnreadableFilePlaysNothingAndStopsTheSoundBefore) {
    const std::string good = WriteFile("good.wav", Wave(1, 16, 8000, 800));
    ASSERT_TRUE(PlaySound(good.c_str(), nullptr, SND_FILENAME | SND_LOOP | SND_ASYNC));
    auto played = Output(0);
    // A well-formed file with 8-bit samples, which the parser refuses.
    const std::string bad = WriteFile("bad.wav", Wave(1, 8, 8000, 800));
    EXPECT_FALSE(PlaySound(bad.c_str(), nullptr, SND_FILENAME | SND_LOOP | SND_ASYNC));
    EXPECT_FALSE(PlaySound((dir_ + "/missing.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    // Neither refused file got as far as an output, yet the sound that was looping before them
    // must end.
    EXPECT_EQ(OutputCount(), 1u);
    EXPECT_TRUE(played->WaitFor([&] { return played->closed; }));
}

// Two threads each start 300 looping sounds and stop whatever is playing after every third, so a
// stop can also hit the other thread's sound. A start must close the old output before it opens
// the new one, or most would reach 2.
TEST_F(PlaySoundTest, CallersOnTwoThreadsStillHearOneSoundAtATime) {
    const std::string first = WriteFile("one.wav", Wave(1, 16, 8000, 800));
    const std::string second = WriteFile("two.wav", Wave(1, 16, 8000, 800));
    auto caller = [](const std::string& file) {
        for (int i = 0; i < 300; ++i) {
            EXPECT_TRUE(PlaySound(file.c_str(), nullptr, SND_FILENAME | SND_LOOP | SND_ASYNC));
            if (i % 3 == 0) PlaySound(nullptr, nullptr, 0);
        }
    };
    std::thread a(caller, first);
    std::thread b(caller, second);
    a.join();
    b.join();
    StopPlaySound();
    std::lock_guard<std::mutex> guard(open_.lock);
    // Read without waiting: StopPlaySound must have closed the last output by the time it returns.
    EXPECT_EQ(open_.now, 0);
    EXPECT_EQ(open_.most, 1);
    // Each of the 2 * 300 starts made its own output.
    EXPECT_EQ(OutputCount(), 600u);
}

// The observer is told of a request even when the file does not exist, and of a stop, which has an
// empty name. The list is checked with no wait, so the observer has to run before PlaySound
// returns.
TEST_F(PlaySoundTest, ObserverHearsEveryRequestWithItsFlags) {
    std::vector<std::pair<std::string, unsigned>> seen;
    SetPlaySoundObserver([&](const std::string& f, unsigned flags) { seen.emplace_back(f, flags); });
    PlaySound("/nowhere/x.wav", nullptr, SND_FILENAME | SND_LOOP);
    PlaySound(nullptr, nullptr, 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "/nowhere/x.wav");
    EXPECT_EQ(seen[0].second, SND_FILENAME | SND_LOOP);
    EXPECT_EQ(seen[1].first, "");
}

TEST(WaveFile, RefusesWhatIsNotSixteenBitPcm) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
    };
    std::vector<uint8_t> truncated = Wave(1, 16, 8000, 100);
    // The header still promises 100 bytes of samples, but only 90 follow.
    truncated.resize(truncated.size() - 10);
    std::vector<uint8_t> notRiff = Wave(1, 16, 8000, 100);
    notRiff[0] = 'X';
    // Each refused entry departs from a good file in one respect. The six-channel one has 120
    // bytes, ten whole 12-byte frames, so its channel count is the only ground for refusal.
    const Case cases[] = {
        {"mono 16-bit", Wave(1, 16, 8000, 100), true},
        {"stereo 48 kHz", Wave(2, 16, 48000, 400), true},
        {"8-bit", Wave(1, 8, 8000, 100), false},
        {"compressed", Wave(1, 16, 8000, 100, 2), false},
        {"six channels", Wave(6, 16, 8000, 120), false},
        {"no samples", Wave(1, 16, 8000, 0), false},
        {"4 Hz", Wave(1, 16, 4, 100), false},
        {"data longer than the file", truncated, false},
        {"not RIFF", notRiff, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        WaveSound sound;
        EXPECT_EQ(ParseWave(c.bytes, sound), c.ok) << c.what;
    }
}

}  // namespace play_sound_test
