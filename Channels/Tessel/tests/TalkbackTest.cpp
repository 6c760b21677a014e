// Talkback against the test platform: the audio offer, the voice frames both ways.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Channels/Tessel/tests/TesselFixture.h"
#include "Testing/Support/AudioMetrics.h"
#include "Testing/Support/TalkbackCoding.h"

namespace kvtesseltest {
namespace talkback_test {

// Every wait in these tests is given this same limit.
constexpr auto kDeadline = std::chrono::seconds(20);

// Logged in, with a talkback stream opened.
class TalkbackTest : public ::testing::TestWithParam<int> {
protected:
    // StartTalkBack hands back a handle before the call is connected, so a test has to wait for
    // status 0 before it counts on voice. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(fixture.Start(&error)) << error;
        ASSERT_GE(fixture.Login(), 0);
        handle = fixture.Tessel().StartTalkBack(kCamera, false);
        ASSERT_GT(handle, 0);
    }

    // Built anew for each test with the transport parameter. Its destructor destroys the CTessel,
    // so a test that leaves early through an ASSERT may leave its stream open.
    TesselFixture fixture{GetParam()};
    long handle = -1;
};

TEST_P(TalkbackTest, AnAudioOfferConnectsTheVoiceOfThePlatformAndTakesOurs) {
    CTessel& tessel = fixture.Tessel();
    kvtest::ReceivedRequest invite;
    ASSERT_TRUE(fixture.Platform().WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "INVITE"; }, kDeadline, &invite));
    EXPECT_NE(invite.body.find("m=audio"), std::string::npos) << invite.body;
    // This has to be an ASSERT: the next line takes front() of the statuses, which needs at least
    // one entry. The value that comes with the first status is 96, the same payload type the voice
    // frames carry below.
    ASSERT_TRUE(fixture.Probe().WaitForStatus(handle, 0, kDeadline));
    EXPECT_EQ(fixture.Probe().Statuses(handle).front().value, 96);
    ASSERT_TRUE(fixture.Probe().WaitFor([&] { return fixture.Probe().VoiceFrames(handle) >= 3; },
                                        kDeadline));
    // Voice is counted by VoiceFrames alone; the Frames count of a talkback handle stays at zero.
    EXPECT_EQ(fixture.Probe().Frames(handle), 0);
    EXPECT_EQ(fixture.Probe().LastPayloadType(handle), 96);

    char voice[80] = {1, 2, 3};
    EXPECT_EQ(tessel.SendTalkBackData(handle, voice, sizeof voice), 0);
    // The handle is live here, so the missing buffer alone causes this error. The next line turns
    // it round: a good buffer, but a handle no stream was given.
    EXPECT_EQ(tessel.SendTalkBackData(handle, nullptr, 1), kTesselErrFailed);
    EXPECT_EQ(tessel.SendTalkBackData(handle + 1000, voice, 1), kTesselErrNoStream);
    EXPECT_EQ(tessel.StopTalkBack(handle), 0);
    // The first stop removed the stream, so the same handle is now unknown.
    EXPECT_EQ(tessel.StopTalkBack(handle), kTesselErrNoStream);
}

TEST_P(TalkbackTest, SendsVoiceFramesWithPayloadType96AndReceivesThePlatformsTone) {
    CTessel& tessel = fixture.Tessel();
    ASSERT_TRUE(fixture.Probe().WaitForStatus(handle, 0, kDeadline));

    // Ten frames of distinct bytes: the platform must keep them whole and in order.
    constexpr int kSent = 10;
    // Each frame repeats one byte, 0x10 for the first up to 0x19 for the tenth, so a lost, doubled
    // or swapped frame shows when the 800 bytes are compared.
    std::vector<unsigned char> sent;
    for (int i = 0; i < kSent; ++i) {
        std::vector<char> frame(kG722CodedFrameBytes, static_cast<char>(0x10 + i));
        ASSERT_EQ(tessel.SendTalkBackData(handle, frame.data(), static_cast<int>(frame.size())), 0);
        sent.insert(sent.end(), frame.begin(), frame.end());
    }
    ASSERT_TRUE(fixture.Platform().WaitForStreams(
        [](const std::vector<kvtest::StreamInfo>& streams) {
            // The wait accepts more than ten packets, so that a surplus one fails the exact count
            // below instead of running into the deadline.
            return streams.size() == 1 && streams[0].voicePackets >= kSent;
        },
        kDeadline));
    const kvtest::StreamInfo stream = fixture.Platform().Streams().front();
    EXPECT_TRUE(stream.talkback);
    EXPECT_EQ(stream.voicePackets, static_cast<uint64_t>(kSent));
    EXPECT_EQ(stream.voicePayloadType, 96);
    EXPECT_EQ(stream.voiceData, sent);

    // A second of the platform's tone, decoded by the client's coder.
    constexpr int kFrames = 25;
    ASSERT_TRUE(fixture.Probe().WaitFor(
        [&] { return fixture.Probe().VoiceFrames(handle) >= kFrames; }, kDeadline));
    EXPECT_EQ(fixture.Probe().LastPayloadType(handle), 96);
    const std::vector<unsigned char> voice = fixture.Probe().VoiceData(handle);
    // At least 25 * 80 = 2000 bytes; more frames may have arrived since the wait ended, so the
    // size is only bounded from below.
    ASSERT_GE(voice.size(), static_cast<size_t>(kFrames * kG722CodedFrameBytes));
    ASSERT_EQ(voice.size() % kG722CodedFrameBytes, 0u) << "whole 80-byte frames";
    const std::vector<int16_t> played = kvtest::DecodeTalkbackFrames(voice);
    // The reference is made as long as the decoded voice, however many frames came in. At 16000
    // samples a second, the 3200 passed below are the 0.2 s of adapting.
    const std::vector<int16_t> tone = kvtest::SineWave(1000, 16000, 0.5, played.size());
    int lag = -1;
    // The codec's own round trip gives about 23 dB; the first 0.2 s are the coder adapting.
    EXPECT_GE(kvtest::AlignedSnrDb(tone, played, 3200, 80, &lag), 20.0) << "at lag " << lag;
    EXPECT_EQ(tessel.StopTalkBack(handle), 0);
}

// Over UDP both streams share one transport session and one media server address: the SSRCs
// keep the voice and the video each on its own call.
TEST_P(TalkbackTest, VoiceKeepsToItsOwnCallWhileALiveStreamSharesTheMediaServer) {
    CTessel& tessel = fixture.Tessel();
    const long live = tessel.OpenRealStream(kCamera, false);
    ASSERT_GT(live, 0);
    // Both streams must be running before the voice is sent, or the test would not show them
    // sharing the media server.
    ASSERT_TRUE(fixture.Probe().WaitForStatus(handle, 0, kDeadline));
    ASSERT_TRUE(fixture.Probe().WaitForFrames(live, 3, kDeadline));
    ASSERT_TRUE(fixture.Probe().WaitFor([&] { return fixture.Probe().VoiceFrames(handle) >= 3; },
                                        kDeadline));
    std::vector<char> frame(kG722CodedFrameBytes, 0x5A);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(tessel.SendTalkBackData(handle, frame.data(), static_cast<int>(frame.size())), 0);
    }
    ASSERT_TRUE(fixture.Platform().WaitForStreams(
        [](const std::vector<kvtest::StreamInfo>& streams) {
            for (const auto& s : streams) {
                if (s.talkback && s.voicePackets >= 5) return true;
            }
            return false;
        },
        kDeadline));
    for (const kvtest::StreamInfo& stream : fixture.Platform().Streams()) {
        if (!stream.talkback) continue;
        // Five frames of 80 bytes give exactly 400 bytes of 0x5A, so a stray byte from elsewhere
        // or a missing frame breaks the equality.
        EXPECT_EQ(stream.voiceData, std::vector<uint8_t>(5 * kG722CodedFrameBytes, 0x5A));
    }
    // The same separation on the receiving side: no video on the talkback handle and no voice on
    // the live one.
    EXPECT_EQ(fixture.Probe().Frames(handle), 0);
    EXPECT_EQ(fixture.Probe().VoiceFrames(live), 0);
    EXPECT_EQ(tessel.CloseRealStream(live), 0);
    EXPECT_EQ(tessel.StopTalkBack(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Media, TalkbackTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("Tcp") : std::string("Udp");
                         });

// A plain TEST with its own fixture, because TalkbackTest::SetUp would open a talkback before the
// refusal is in place.
TEST(TalkbackRefusalTest, ARefusedTalkbackPassesOnlyTheRefusalCode) {
    TesselFixture fixture(1);
    std::string error;
    ASSERT_TRUE(fixture.Start(&error)) << error;
    ASSERT_GE(fixture.Login(), 0);
    struct Case {
        int returnValue;
        long status;
    };
    // The code -1312 reaches the notifier as -3, while -1201 arrives unchanged. StartTalkBack
    // still returns a positive handle, the refusal comes as a status, and the handle stays valid
    // until StopTalkBack.
    for (const Case& c : {Case{-1312, -3}, Case{-1201, -1201}}) {
        fixture.Platform().RefuseInvites(400, c.returnValue);
        const long handle = fixture.Tessel().StartTalkBack(kCamera, false);
        ASSERT_GT(handle, 0);
        EXPECT_TRUE(fixture.Probe().WaitForStatus(handle, c.status, kDeadline)) << c.returnValue;
        EXPECT_EQ(fixture.Tessel().StopTalkBack(handle), 0);
    }
}

}  // namespace talkback_test
}  // namespace kvtesseltest
