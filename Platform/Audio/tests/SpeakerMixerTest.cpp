/*
 * Opens the mixer on a card number the machine is taken not to have, then checks that the error
 * names the card and that the calls on the closed mixer fail.
 */
#include <gtest/gtest.h>

#include "Platform/Audio/SpeakerMixer.h"

using namespace kvaudio;

TEST(SpeakerMixer, MissingCardIsAClearErrorAndEveryCallFails) {
    SpeakerMixer mixer;
    ASSERT_LT(SpeakerMixer::CardCount(), 97);
    EXPECT_FALSE(mixer.Open(97));
    EXPECT_NE(mixer.Error().find("\"hw:97\""), std::string::npos) << mixer.Error();
    EXPECT_NE(mixer.Error().find("cannot be opened"), std::string::npos) << mixer.Error();
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_TRUE(mixer.LineName().empty());
    long volume = -1;
    bool muted = false;
    EXPECT_FALSE(mixer.GetVolume(volume));
    EXPECT_FALSE(mixer.SetVolume(0));
    EXPECT_FALSE(mixer.GetMute(muted));
    EXPECT_FALSE(mixer.SetMute(true));
    // The failed GetVolume left the caller's value alone.
    EXPECT_EQ(volume, -1);
}
