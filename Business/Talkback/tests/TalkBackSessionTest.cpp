/*
 * Checks the whole talkback path between a recording channel, which stands for the net interface,
 * and a fake or ALSA sound backend. Captured blocks are pushed into the fake and looked for in the
 * channel's sends; received blocks are fed through the callback the channel was given at the start
 * and looked for in the fake's playback. Sends arrive on the capture thread, so the channel guards
 * them with a lock and a condition variable. The remaining cases cover failed starts, repeated
 * starts and stops, and the end of the session.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Business/Talkback/TalkBackSession.h"
#include "Platform/Audio/FakePcmBackend.h"

namespace talk_back_session_test {

// The net interface's talkback side, recording what it is asked.
class RecordingChannel : public ITalkBackChannel {
public:
    long StartTalkBack(const char* deviceId, TalkbackDataCallback callback, void* user) override {
        {
            std::lock_guard<std::mutex> guard(lock_);
            // Builds a string from the id, so tests using this channel must pass a non-null one.
            starts.emplace_back(deviceId);
            play = callback;
            playUser = user;
        }
        // Called after the lock is released: the hook waits for the capture side to drain, and a
        // block sent meanwhile would need the same lock in SendTalkBackData.
        if (beforeAnswer) beforeAnswer();
        return startResult;
    }
    long StopTalkBack(long handle) override {
        std::lock_guard<std::mutex> guard(lock_);
        stops.push_back(handle);
        return 0;
    }
    long SendTalkBackData(long handle, unsigned char* data, int length) override {
        std::lock_guard<std::mutex> guard(lock_);
        sends.emplace_back(handle, std::string(reinterpret_cast<char*>(data), length));
        sent_.notify_all();
        return 0;
    }
    bool WaitSends(size_t count) {
        std::unique_lock<std::mutex> lock(lock_);
        return sent_.wait_for(lock, std::chrono::seconds(10),
                              [&] { return sends.size() >= count; });
    }
    // Returns a copy made under the lock, so a test can go through it while the capture thread may
    // still be adding sends.
    std::vector<std::pair<long, std::string>> Sends() {
        std::lock_guard<std::mutex> guard(lock_);
        return sends;
    }

    // Any value of 0 or more acts as a handle; a test sets a negative one to play a refusal.
    long startResult = 7;
    std::function<void()> beforeAnswer;  // runs inside StartTalkBack, before the handle is given
    std::vector<std::string> starts;
    std::vector<long> stops;
    TalkbackDataCallback play = nullptr;
    void* playUser = nullptr;

private:
    std::mutex lock_;
    std::condition_variable sent_;
    std::vector<std::pair<long, std::string>> sends;  // guarded by lock_
};

class TalkBackSessionTest : public ::testing::Test {
protected:
    TalkBackSessionTest() {
        auto fake = std::make_unique<kvaudio::FakePcmBackend>();
        // The session owns the fake from the next line on, so this pointer is valid only until the
        // session is reset.
        backend = fake.get();
        session = std::make_unique<TalkBackSession>(channel, std::move(fake));
    }
    // A block from the device, as the net interface hands it over.
    void Receive(const std::string& block) {
        ASSERT_NE(channel.play, nullptr);
        // Goes through the stored callback and user pointer, so the static callback's way back to
        // the session is tested as well. The cast is needed because the callback takes a plain
        // void pointer.
        channel.play(channel.startResult, const_cast<char*>(block.data()),
                     static_cast<int>(block.size()), channel.playUser);
    }

    // Comes before the session so that it is destroyed after it: the session's destructor may
    // still call StopTalkBack on the channel.
    RecordingChannel channel;
    kvaudio::FakePcmBackend* backend = nullptr;
    std::unique_ptr<TalkBackSession> session;
};

std::string Block(char c) { return std::string(1280, c); }

TEST_F(TalkBackSessionTest, StartOpensBothSidesAsMono16Bit16kHz) {
    EXPECT_EQ(session->StartTalkBack("34020000001320000001"), 7);
    for (auto format : {backend->CaptureFormat(), backend->PlaybackFormat()}) {
        ASSERT_TRUE(format.has_value());
        EXPECT_EQ(format->sampleRate, 16000);
        EXPECT_EQ(format->channels, 1);
        EXPECT_EQ(format->bitsPerSample, 16);
    }
    // One capture stream and one playback stream.
    EXPECT_EQ(backend->OpenStreams(), 2);
    ASSERT_EQ(channel.starts, std::vector<std::string>{"34020000001320000001"});
    char id[32] = {};
    ASSERT_TRUE(session->IsStartTalkBack(id, sizeof id));
    EXPECT_STREQ(id, "34020000001320000001");
}

TEST_F(TalkBackSessionTest, CapturedBlocksReachTheNetInterfaceWithTheCurrentHandle) {
    ASSERT_EQ(session->StartTalkBack("dev"), 7);
    // One push of 3840 bytes has to come out as three sends of 1280, in order and each with handle
    // 7.
    backend->PushCapture((Block('a') + Block('b') + Block('c')).data(), 3 * 1280);
    ASSERT_TRUE(channel.WaitSends(3));
    const auto sends = channel.Sends();
    ASSERT_EQ(sends.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sends[i].first, 7);
        EXPECT_EQ(sends[i].second, Block(static_cast<char>('a' + i)));
    }
}

TEST_F(TalkBackSessionTest, BlocksCapturedBeforeTheHandleIsGivenAreNotSent) {
    // The hook runs while the start is still waiting for its answer: the microphone is already
    // open but handle_ is still -1, so block e is read and discarded.
    channel.beforeAnswer = [this] {
        backend->PushCapture(Block('e').data(), 1280);
        ASSERT_TRUE(backend->WaitCaptureDrained());
    };
    ASSERT_EQ(session->StartTalkBack("dev"), 7);
    backend->PushCapture(Block('l').data(), 1280);
    ASSERT_TRUE(channel.WaitSends(1));
    // Waiting until the capture is drained gives a wrongly sent extra block the chance to show up
    // before the sends are counted.
    ASSERT_TRUE(backend->WaitCaptureDrained());
    const auto sends = channel.Sends();
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].first, 7);
    EXPECT_EQ(sends[0].second, Block('l'));
}

TEST_F(TalkBackSessionTest, ReceivedBlocksPlayThroughSixSlotsAndTheSeventhIsDropped) {
    backend->StallPlayback(true);
    ASSERT_EQ(session->StartTalkBack("dev"), 7);
    Receive(Block('0'));
    // Block 0 must be on the stalled device before the others are pushed, so that it is known to
    // occupy the first slot.
    ASSERT_TRUE(backend->WaitPlaybackStalled());
    for (char c = '1'; c <= '5'; ++c)
        EXPECT_EQ(session->PushDataToAudioMedia(
                      reinterpret_cast<const unsigned char*>(Block(c).data()), 1280),
                  0)
            << c;
    // Six slots are taken by blocks 0 to 5, so Play returns false, which becomes -1 here.
    EXPECT_EQ(session->PushDataToAudioMedia(
                  reinterpret_cast<const unsigned char*>(Block('6').data()), 1280),
              -1);
    backend->StallPlayback(false);
    ASSERT_TRUE(backend->WaitPlayed(6 * 1280));
    EXPECT_EQ(backend->Played(),
              Block('0') + Block('1') + Block('2') + Block('3') + Block('4') + Block('5'));
}

TEST_F(TalkBackSessionTest, MissingSoundDeviceGives1353WithBothSidesClosed) {
    // With the microphone missing, the speakers have already been opened and must be closed again.
    // With the speakers missing, the start fails before the microphone is tried.
    for (bool captureMissing : {true, false}) {
        SCOPED_TRACE(captureMissing ? "microphone missing" : "speakers missing");
        backend->SetCaptureMissing(captureMissing);
        backend->SetPlaybackMissing(!captureMissing);
        EXPECT_EQ(session->StartTalkBack("dev"), TalkBackSession::kErrAudioDevice);
        EXPECT_EQ(backend->OpenStreams(), 0);
        EXPECT_FALSE(session->IsStartTalkBack(nullptr, 0));
        EXPECT_EQ(session->TalkBackHandle(), -1);
    }
    // The devices are opened before the channel is asked, so neither a start nor a stop may reach
    // it.
    EXPECT_TRUE(channel.starts.empty());
    EXPECT_TRUE(channel.stops.empty());
}

TEST_F(TalkBackSessionTest, NetInterfaceRefusalIsReturnedWithBothSidesClosed) {
    channel.startResult = -20;
    EXPECT_EQ(session->StartTalkBack("dev"), -20);
    EXPECT_EQ(backend->OpenStreams(), 0);
    EXPECT_FALSE(session->IsStartTalkBack(nullptr, 0));
    // A refused start gave no handle, so there is nothing to stop at the net interface.
    EXPECT_TRUE(channel.stops.empty());
}

TEST_F(TalkBackSessionTest, StopIsIdempotentAndTellsTheNetInterfaceOnlyWhileRunning) {
    EXPECT_EQ(session->StopTalkBack(), 0);
    EXPECT_TRUE(channel.stops.empty());
    ASSERT_EQ(session->StartTalkBack("dev"), 7);
    EXPECT_EQ(session->StopTalkBack(), 0);
    EXPECT_EQ(session->StopTalkBack(), 0);
    // Three stops were made but one handle was held: the first finds none yet, the second passes
    // on 7, and the third finds -1 again.
    EXPECT_EQ(channel.stops, std::vector<long>{7});
    EXPECT_EQ(backend->OpenStreams(), 0);
    EXPECT_EQ(session->TalkBackHandle(), -1);
    EXPECT_FALSE(session->IsStartTalkBack(nullptr, 0));
}

// Else the net interface would go on handing the device's voice to the freed session.
TEST_F(TalkBackSessionTest, EndingTheSessionStopsItsRunningTalkbackAtTheNetInterface) {
    ASSERT_EQ(channel.startResult, session->StartTalkBack("34020000001320000001"));
    // Destroys the session, and with it the fake backend, so the check below looks at the channel
    // alone.
    session.reset();
    EXPECT_EQ((std::vector<long>{channel.startResult}), channel.stops);
}

TEST_F(TalkBackSessionTest, EndingAnIdleSessionTellsTheNetInterfaceNothing) {
    session.reset();
    EXPECT_TRUE(channel.stops.empty());
}

TEST_F(TalkBackSessionTest, SecondStartEndsTheRunningTalkbackAndFails) {
    ASSERT_EQ(session->StartTalkBack("first"), 7);
    // The speakers are still open from the first talkback, so opening them again fails. The
    // cleanup for that failure then ends the first talkback, which is why handle 7 is stopped and
    // the next start succeeds.
    EXPECT_EQ(session->StartTalkBack("second"), TalkBackSession::kErrAudioDevice);
    EXPECT_EQ(channel.stops, std::vector<long>{7});
    EXPECT_EQ(backend->OpenStreams(), 0);
    EXPECT_FALSE(session->IsStartTalkBack(nullptr, 0));
    EXPECT_EQ(session->StartTalkBack("second"), 7);
}

TEST_F(TalkBackSessionTest, BlockDeliveredAfterStopIsIgnored) {
    ASSERT_EQ(session->StartTalkBack("dev"), 7);
    session->StopTalkBack();
    // The channel still holds the callback and the session still exists, so the block does reach
    // ProcTalkbackData; the closed speakers refuse it.
    Receive(Block('z'));
    EXPECT_EQ(backend->Played(), "");
    EXPECT_EQ(session->PushDataToAudioMedia(
                  reinterpret_cast<const unsigned char*>(Block('z').data()), 1280),
              -1);
}

TEST_F(TalkBackSessionTest, DeviceIdIsCutTo31AndCopiedWithinTheBuffer) {
    char untouched[8] = "keep";
    // No talkback runs yet, so the buffer must keep its content.
    EXPECT_FALSE(session->IsStartTalkBack(untouched, sizeof untouched));
    EXPECT_STREQ(untouched, "keep");

    const std::string longId(40, 'x');
    ASSERT_EQ(session->StartTalkBack(longId.c_str()), 7);
    char full[64];
    std::memset(full, '#', sizeof full);
    ASSERT_TRUE(session->IsStartTalkBack(full, sizeof full));
    // The session keeps 32 bytes, NUL included, so 40 characters are cut to 31 even though the
    // buffer has room for 63.
    EXPECT_EQ(std::string(full), std::string(31, 'x'));
    char small[8];
    ASSERT_TRUE(session->IsStartTalkBack(small, sizeof small));
    // Eight bytes hold seven characters and the NUL.
    EXPECT_EQ(std::string(small), std::string(7, 'x'));
}

// ALSA's null device discards what is played and supplies capture data without a sound card, so
// the real backend can run on any machine with ALSA. How many blocks arrive before the stop
// varies, so three are awaited and every one received is checked.
TEST(TalkBackSessionAlsa, NullDeviceCarriesCapturedBlocksWithTheHandle) {
    RecordingChannel channel;
    TalkBackSession session(channel, kvaudio::CreateAlsaPcmBackend("null", "null"));
    ASSERT_EQ(session.StartTalkBack("dev"), 7);
    ASSERT_TRUE(channel.WaitSends(3));
    session.StopTalkBack();
    for (const auto& [handle, block] : channel.Sends()) {
        EXPECT_EQ(handle, 7);
        EXPECT_EQ(block.size(), 1280u);
    }
}

TEST(TalkBackSessionAlsa, MissingSoundCardGives1353) {
    RecordingChannel channel;
    // Card 97 is taken not to exist. The first pair fails at the microphone, after the speakers
    // have opened; the second fails at the speakers.
    for (auto [playback, capture] : {std::pair{"null", "hw:97"}, std::pair{"hw:97", "null"}}) {
        TalkBackSession session(channel, kvaudio::CreateAlsaPcmBackend(playback, capture));
        EXPECT_EQ(session.StartTalkBack("dev"), TalkBackSession::kErrAudioDevice) << playback;
        EXPECT_FALSE(session.IsStartTalkBack(nullptr, 0));
    }
    EXPECT_TRUE(channel.starts.empty());
}

}  // namespace talk_back_session_test
