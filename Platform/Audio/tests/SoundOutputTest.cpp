/*
 * Tests the null output against a clock moved by hand, so the bytes drained can be worked out
 * exactly, and the factory with the null device forced. The drain test is one running sequence:
 * each expected count depends on what the writes before it left queued.
 */
#include "Platform/Audio/SoundOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace kvaudio;

namespace {

// The function it hands out points back here, so the clock must outlive the output that uses it.
struct ManualClock {
    uint64_t now = 1000;
    Clock AsClock() {
        return [this] { return now; };
    }
};

}  // namespace

TEST(SoundOutput, BufferIsAQuarterSecondOfMono16Bit) {
    // The division comes first and drops the remainder: 44100 / 8 is 5512, times 4 is 22048, not
    // 22050.
    const std::pair<int, int> cases[] = {{8000, 4000}, {44100, 22048}, {16000, 8000}};
    for (auto [rate, bytes] : cases) {
        auto out = CreateNullSoundOutput();
        ASSERT_EQ(out->Open(1, 16, rate), 0);
        EXPECT_EQ(out->BufferBytes(), bytes) << rate;
    }
}

TEST(SoundOutput, NullDeviceTakesWhatFitsAndDrainsInRealTime) {
    ManualClock clock;
    auto out = CreateNullSoundOutput(clock.AsClock());
    ASSERT_EQ(out->Open(1, 16, 8000), 0);
    std::vector<char> pcm(10000);
    // 4000 bytes of room: a long write takes all but one block.
    EXPECT_EQ(out->Write(pcm.data(), 10000), 3998);
    // Only 2 bytes are free, the one block that is held back, so nothing is taken.
    EXPECT_EQ(out->Write(pcm.data(), 100), 0);
    clock.now += 100;  // 0.1 s of 8 kHz mono 16-bit: 1600 bytes played
    EXPECT_EQ(out->Write(pcm.data(), 100), 100);
    // With 2498 bytes queued 1502 are free, and again one 2-byte block stays unused.
    EXPECT_EQ(out->Write(pcm.data(), 10000), 1500);  // 4000 - (3998 - 1600 + 100)
    out->Stop();
    EXPECT_EQ(out->Write(pcm.data(), 1000), 1000);
    // Twice the frequency drains twice as fast.
    ASSERT_TRUE(out->SetFrequency(16000));
    out->Write(pcm.data(), 10000);
    clock.now += 50;
    EXPECT_EQ(out->Write(pcm.data(), 10000), 1600);  // 0.05 s at 32000 bytes/s
}

TEST(SoundOutput, VolumeRangeAndClosedDevice) {
    auto out = CreateNullSoundOutput();
    char b[4] = {};
    // A closed device gives -1, apart from the 0 of a full one.
    EXPECT_EQ(out->Write(b, 4), -1);
    ASSERT_EQ(out->Open(2, 16, 44100), 0);
    EXPECT_TRUE(out->SetVolume(-2500));
    EXPECT_FALSE(out->SetVolume(5000));
    EXPECT_FALSE(out->SetVolume(-10001));
    EXPECT_EQ(out->GetVolume(), -2500);
    EXPECT_EQ(out->Open(2, 8, 44100), -1);
    out->Close();
    EXPECT_EQ(out->Write(b, 4), -1);
    EXPECT_EQ(out->BufferBytes(), 0);
}

TEST(SoundOutput, FactoryFallsBackToTheNullDevice) {
    setenv("KV_AUDIO", "null", 1);
    auto out = CreateSoundOutput();
    ASSERT_EQ(out->Open(1, 16, 8000), 0);
    std::vector<char> pcm(100);
    EXPECT_EQ(out->Write(pcm.data(), 100), 100);
    unsetenv("KV_AUDIO");
}
