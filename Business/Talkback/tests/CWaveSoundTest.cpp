/*
 * Checks speaker playback against a fake backend that records what was played and can be stalled
 * on demand. The fixture opens the sound and restarts it, since it opens paused and would
 * otherwise play nothing. Stalling the fake keeps slots queued, which makes the dropping of blocks
 * and the closing of a busy device repeatable.
 */
#include <gtest/gtest.h>

#include <string>

#include "Business/Talkback/CWaveSound.h"
#include "Platform/Audio/FakePcmBackend.h"

namespace c_wave_sound_test {

std::string Block(char c, size_t length = talkback::kBlockBytes) { return std::string(length, c); }

class CWaveSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sound.Open(talkback::VoiceFormat()));
        sound.Restart();
    }
    bool Play(const std::string& block) { return sound.Play(block.data(), block.size()); }

    kvaudio::FakePcmBackend backend;
    // Declared after the backend it refers to, so it is destroyed first.
    CWaveSound sound{backend};
};

TEST_F(CWaveSoundTest, ShortBlockIsZeroFilledAndLongBlockSplit) {
    EXPECT_TRUE(Play(Block('a', 1000)));
    EXPECT_TRUE(Play(Block('b', 2000)));
    EXPECT_TRUE(Play(Block('c')));  // exactly one block
    // Four slots are used: 1000 bytes plus 280 zeroes, 1280 of the 2000, the other 720 plus 560
    // zeroes, and the full block.
    ASSERT_TRUE(backend.WaitPlayed(4 * 1280));
    const std::string expected = Block('a', 1000) + std::string(280, '\0') + Block('b', 2000) +
                                 std::string(560, '\0') + Block('c');
    EXPECT_EQ(backend.Played(), expected);
    EXPECT_EQ(sound.BlocksWritten(), 4u);
}

TEST_F(CWaveSoundTest, SeventhBlockWhileTheDeviceStallsIsDropped) {
    backend.StallPlayback(true);
    ASSERT_TRUE(Play(Block('0')));
    ASSERT_TRUE(backend.WaitPlaybackStalled());  // the first slot is on the device
    // The stalled block still holds its slot, so five more fill all six and the next one finds
    // none free.
    for (char c = '1'; c <= '5'; ++c) EXPECT_TRUE(Play(Block(c))) << c;
    EXPECT_FALSE(Play(Block('6')));
    EXPECT_EQ(sound.BlocksWritten(), 6u);
    backend.StallPlayback(false);
    ASSERT_TRUE(backend.WaitPlayed(6 * 1280));
    EXPECT_EQ(backend.Played(),
              Block('0') + Block('1') + Block('2') + Block('3') + Block('4') + Block('5'));
}

TEST_F(CWaveSoundTest, PlayAfterCloseIsRefusedAndOpenTwiceFails) {
    EXPECT_FALSE(sound.Open(talkback::VoiceFormat()));
    backend.StallPlayback(true);
    ASSERT_TRUE(Play(Block('x')));
    ASSERT_TRUE(backend.WaitPlaybackStalled());
    sound.Close();  // wakes the player stalled on the device
    EXPECT_FALSE(sound.IsOpen());
    EXPECT_FALSE(Play(Block('y')));
    EXPECT_EQ(backend.OpenStreams(), 0);
    // Block x had been accepted, so zero here shows that the count does not outlive the close.
    EXPECT_EQ(sound.BlocksWritten(), 0u);
    sound.Close();
}

TEST_F(CWaveSoundTest, EmptyBlockIsRefused) {
    EXPECT_FALSE(sound.Play(nullptr, 1280));
    EXPECT_FALSE(sound.Play("x", 0));
    EXPECT_EQ(sound.BlocksWritten(), 0u);
}

}  // namespace c_wave_sound_test
