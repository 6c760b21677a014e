// Talkback against the test platform: the audio offer, the voice frames both ways.
#include <gtest/gtest.h>

#include <string>

#include "Channels/Tessel/tests/TesselFixture.h"

namespace kvtesseltest {
namespace talkback_test {

constexpr auto kDeadline = std::chrono::seconds(20);

class TalkbackTest : public ::testing::TestWithParam<int> {};

TEST_P(TalkbackTest, AnAudioOfferConnectsTheVoiceOfThePlatformAndTakesOurs) {
    TesselFixture fixture(GetParam());
    std::string error;
    ASSERT_TRUE(fixture.Start(&error)) << error;
    ASSERT_GE(fixture.Login(), 0);
    CTessel& tessel = fixture.Tessel();
    const long handle = tessel.StartTalkBack(kCamera, false);
    ASSERT_GT(handle, 0);
    kvtest::ReceivedRequest invite;
    ASSERT_TRUE(fixture.Platform().WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "INVITE"; }, kDeadline, &invite));
    EXPECT_NE(invite.body.find("m=audio"), std::string::npos) << invite.body;
    ASSERT_TRUE(fixture.Probe().WaitForStatus(handle, 0, kDeadline));
    EXPECT_EQ(fixture.Probe().Statuses(handle).front().value, 96);
    ASSERT_TRUE(fixture.Probe().WaitFor([&] { return fixture.Probe().VoiceFrames(handle) >= 3; },
                                        kDeadline));
    EXPECT_EQ(fixture.Probe().Frames(handle), 0);
    EXPECT_EQ(fixture.Probe().LastPayloadType(handle), 96);

    char voice[80] = {1, 2, 3};
    EXPECT_EQ(tessel.SendTalkBackData(handle, voice, sizeof voice), 0);
    EXPECT_EQ(tessel.SendTalkBackData(handle, nullptr, 1), kTesselErrFailed);
    EXPECT_EQ(tessel.SendTalkBackData(handle + 1000, voice, 1), kTesselErrNoStream);
    EXPECT_EQ(tessel.StopTalkBack(handle), 0);
    EXPECT_EQ(tessel.StopTalkBack(handle), kTesselErrNoStream);
}

INSTANTIATE_TEST_SUITE_P(Media, TalkbackTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("Tcp") : std::string("Udp");
                         });

TEST(TalkbackRefusalTest, ARefusedTalkbackPassesOnlyTheRefusalCode) {
    TesselFixture fixture(1);
    std::string error;
    ASSERT_TRUE(fixture.Start(&error)) << error;
    ASSERT_GE(fixture.Login(), 0);
    struct Case {
        int returnValue;
        long status;
    };
    for (const Case& c : {Case{-1312, -3}, Case{-1201, -1201}}) {
        fixture.Platform().RefuseInvites(400, c.returnValue);
        const long handle = fixture.Tessel().StartTalkBack(kCamera, false);
        ASSERT_GT(handle, 0);
        EXPECT_TRUE(fixture.Probe().WaitForStatus(handle, c.status, kDeadline)) << c.returnValue;
        EXPECT_EQ(fixture.Tessel().StopTalkBack(handle), 0);
    }
}

}  // namespace kvtesseltest

}  // namespace talkback_test
