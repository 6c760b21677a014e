// Talkback channels against the test platform: the operator's PCM goes out coded, the
// platform's coded voice comes back as PCM, one talkback at a time, errors with kind 4.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "Channels/Quillo/tests/QuilloFixture.h"
#include "Platform/HCNetSDK/HCNetSDK.h"
#include "Testing/Support/AudioMetrics.h"
#include "Testing/Support/TalkbackCoding.h"

namespace talkback_test {

using namespace std::chrono_literals;
using quillotest::kCamera;

constexpr int kSampleRate = 16000;

// The decoded voice blocks of one channel.
struct Heard {
    std::mutex lock;
    std::vector<int> lengths;
    std::vector<int16_t> pcm;
    std::atomic<long> channel{0};
    // Takes the lock itself, so it must not be called by a thread that already holds it.
    size_t Blocks() {
        std::lock_guard<std::mutex> guard(lock);
        return lengths.size();
    }
};

// Runs on a codec thread while the test reads. The channel is stored before the block is added, so
// a test that has seen a block also sees its channel. The length is in bytes, hence len / 2
// samples of 16 bits.
void OnVoice(long channel, void* pcm, int len, void* user) {
    auto* heard = static_cast<Heard*>(user);
    heard->channel.store(channel);
    std::lock_guard<std::mutex> guard(heard->lock);
    heard->lengths.push_back(len);
    const auto* samples = static_cast<const int16_t*>(pcm);
    heard->pcm.insert(heard->pcm.end(), samples, samples + len / 2);
}

class TalkbackChannelTest : public quillotest::QuilloFixture,
                            public ::testing::WithParamInterface<int> {
protected:
    // The parameter is the media transport handed to the fixture: 1 runs over UDP and 2 over TCP.
    TalkbackChannelTest() : QuilloFixture(GetParam()) {}
    // Outlives the interface, whose codec threads call back into it until it is destroyed.
    Heard heard_;
};

TEST_P(TalkbackChannelTest, SendsCodedFramesOfTheOperatorsVoiceAndHandsBackDecodedBlocks) {
    Heard& heard = heard_;
    const long channel = Quillo().StartTalkBack(kCamera, &OnVoice, &heard);
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(Probe().WaitFor([&] { return heard.Blocks() >= 25; }));
    EXPECT_EQ(heard.channel.load(), channel);
    {
        // The block limits how long the lock is held; voice keeps arriving, and OnVoice would
        // otherwise be stuck for the rest of the test.
        std::lock_guard<std::mutex> guard(heard.lock);
        for (int len : heard.lengths) ASSERT_EQ(len, kG722PcmFrameBytes);
        const std::vector<int16_t> tone =
            kvtest::SineWave(1000, kSampleRate, 0.5, heard.pcm.size());
        int lag = -1;
        // Coding and buffering shift the voice, so it is aligned before comparing. 20 dB allows
        // noise of a hundredth of the signal's power. The platform's tone is 1000 Hz and the
        // operator's 500 Hz, so an echo of the wrong direction would not pass.
        EXPECT_GE(kvtest::AlignedSnrDb(tone, heard.pcm, 3200, 80, &lag), 20.0) << "lag " << lag;
    }

    // A second of the operator's voice, pushed in pieces that are not whole frames.
    std::vector<int16_t> voice = kvtest::SineWave(500, kSampleRate, 0.5, kSampleRate);
    auto* bytes = reinterpret_cast<unsigned char*>(voice.data());
    const int total = static_cast<int>(voice.size() * 2);
    // One second is 16000 samples or 32000 bytes, sent as 32 pieces of 1000. The channel has to
    // join pieces into frames itself.
    for (int at = 0; at < total; at += 1000) {
        ASSERT_EQ(Quillo().SendTalkBackData(channel, bytes + at, std::min(1000, total - at)), 0);
    }
    // The division rounds down: a trailing part of a frame would not be expected to go out.
    const uint64_t frames = static_cast<uint64_t>(total / kG722PcmFrameBytes);
    ASSERT_TRUE(Platform().WaitForStreams(
        [&](const std::vector<kvtest::StreamInfo>& s) {
            // Sending returns before the platform has received everything, so the count is
            // awaited; the exact size is checked afterwards.
            return s.size() == 1 && s[0].voicePackets >= frames;
        },
        20s));
    const kvtest::StreamInfo stream = Platform().Streams().front();
    EXPECT_EQ(stream.voiceData.size(), frames * kG722CodedFrameBytes);  // 80-byte frames
    const std::vector<int16_t> played = kvtest::DecodeTalkbackFrames(stream.voiceData);
    int lag = -1;
    EXPECT_GE(kvtest::AlignedSnrDb(voice, played, 3200, 80, &lag), 20.0) << "lag " << lag;
    EXPECT_EQ(Quillo().StopTalkBack(channel), 0);
    // The first stop removed the channel, so a second one finds nothing to stop.
    EXPECT_EQ(Quillo().StopTalkBack(channel), -1);
}

INSTANTIATE_TEST_SUITE_P(Media, TalkbackChannelTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("Tcp") : std::string("Udp");
                         });

class TalkbackChannelRulesTest : public quillotest::QuilloFixture {};

TEST_F(TalkbackChannelRulesTest, OneTalkbackAtATimeAndNoVoiceBeforeTheStreamIsReady) {
    // With its invite unanswered the channel exists but its stream never becomes ready, which is
    // the state the refused sends below need.
    Platform().AnswerInvites(false);
    const long channel = Quillo().StartTalkBack(kCamera, &OnVoice, nullptr);
    ASSERT_GT(channel, 0);
    unsigned char pcm[kG722PcmFrameBytes] = {};
    EXPECT_EQ(Quillo().SendTalkBackData(channel, pcm, sizeof pcm), -1);
    EXPECT_EQ(Quillo().SendTalkBackData(channel, nullptr, 1), -1);
    // A number that belongs to no channel is refused in the same way as a channel that is not
    // ready.
    EXPECT_EQ(Quillo().SendTalkBackData(channel + 1000, pcm, sizeof pcm), -1);
    // The place is taken from the start call on, even though the first stream has not been
    // answered.
    EXPECT_EQ(Quillo().StartTalkBack(kCamera, &OnVoice, nullptr), -1352);
    EXPECT_EQ(Quillo().StopTalkBack(channel), 0);
    Platform().AnswerInvites(true);
    const long next = Quillo().StartTalkBack(kCamera, &OnVoice, nullptr);
    // Numbers run on by one, so the start refused with -1352 did not use one up.
    EXPECT_EQ(next, channel + 1);
    EXPECT_EQ(Quillo().StopTalkBack(next), 0);
}

TEST_F(TalkbackChannelRulesTest, ARefusalPostsItsCodeWithTheTalkbackKindAndEndsTheStream) {
    // Set before the start, since the invite may go out as soon as the channel exists.
    Platform().RefuseInvites(400, -1201);
    const long channel = Quillo().StartTalkBack(kCamera, &OnVoice, nullptr);
    ASSERT_GT(channel, 0);
    // The match begins at the first status, so the refusal must come with no earlier stage posted,
    // unlike real play, which posts 100 first.
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {-1201}));
    EXPECT_EQ(Probe().All().front().kind, 4);
    // The one talkback stays taken until it is stopped.
    EXPECT_EQ(Quillo().StartTalkBack(kCamera, &OnVoice, nullptr), -1352);
    EXPECT_EQ(Quillo().StopTalkBack(channel), 0);
}

}  // namespace talkback_test
