// The facade's talkback operations over the recording net interface: the sound devices of the
// talkback area (the fake backend, or ALSA's null device), the handle the net interface gives,
// the captured blocks it is sent and the blocks it plays back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Business/BusinessManager.h"
#include "Business/ITalkbackControl.h"
#include "Business/tests/FakeNetFactory.h"
#include "Platform/Audio/FakePcmBackend.h"
#include "Platform/Audio/PcmBackend.h"
#include "Testing/Support/Polling.h"

namespace facade_talkback_test {

// The handle the fake net interface is scripted to give. It has to come back in each send and in
// the stop.
constexpr long kHandle = 5;
constexpr const char* kDevice = "34020000001320000001";

// One audio block: 1280 bytes are 640 samples of 16 bits, or 40 ms of mono sound at 16000 Hz.
std::string Block(char c) { return std::string(1280, c); }

// Counts the recorded calls with exactly this name, so a test can also prove that a call was not
// made.
size_t CountCalls(const FakeNetInterface& net, const std::string& name) {
    size_t count = 0;
    for (const auto& call : net.Calls()) count += call.Name == name ? 1 : 0;
    return count;
}

// Puts a talkback area with a fake sound backend into the manager. CreateServer is left to the
// tests, because one of them needs the manager without a net interface.
class FacadeTalkbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        business = BusinessManager::GetInstance();
        auto fake = std::make_unique<kvaudio::FakePcmBackend>();
        // The raw pointer is taken before the move hands ownership over. It is valid only as long
        // as the talkback area that holds the backend.
        audio = fake.get();
        business->SetTalkbackControl(business->MakeTalkbackControl(std::move(fake)));
    }
    void TearDown() override { BusinessManager::UnInstance(); }
    FakeNetInterface& Net() { return *factory.Last; }
    void CreateServer() {
        ASSERT_EQ(0, business->CreateServer(1, 0, "127.0.0.1", 0));
        Net().SetResult("StartTalkBack", kHandle);
    }

    FakeNetFactory factory;
    BusinessManager* business = nullptr;
    kvaudio::FakePcmBackend* audio = nullptr;  // owned by the talkback area
};

TEST_F(FacadeTalkbackTest, StartOpensBothDevicesAndSendsEachCapturedBlockWithTheHandle) {
    CreateServer();
    ASSERT_EQ(kHandle, business->StartTalkBack(kDevice));
    // Capture and playback must both be opened with the same format: 16000 Hz, one channel, 16
    // bits.
    for (auto format : {audio->CaptureFormat(), audio->PlaybackFormat()}) {
        ASSERT_TRUE(format.has_value());
        EXPECT_EQ(format->sampleRate, 16000);
        EXPECT_EQ(format->channels, 1);
        EXPECT_EQ(format->bitsPerSample, 16);
    }
    const auto calls = Net().Calls();
    ASSERT_EQ("StartTalkBack", calls.back().Name);
    // The recorder keeps arguments as text and puts strings in quotes, so the expected value needs
    // them too.
    EXPECT_EQ(std::string("\"") + kDevice + "\"", calls.back().Args[0]);
    char id[32] = {};
    ASSERT_TRUE(business->IsStartTalkBack(id, sizeof id));
    EXPECT_STREQ(kDevice, id);

    // All 3840 bytes are pushed in one piece, and the facade has to cut them into three blocks of
    // 1280 in their order.
    audio->PushCapture((Block('a') + Block('b') + Block('c')).data(), 3 * 1280);
    // Sending need not be finished when PushCapture returns, so the test polls until three blocks
    // have arrived.
    ASSERT_TRUE(kvtest::Eventually([&] { return Net().TalkbackSent().size() >= 3; }));
    EXPECT_EQ((std::vector<std::string>{Block('a'), Block('b'), Block('c')}), Net().TalkbackSent());
    for (const auto& call : Net().Calls()) {
        if (call.Name != "SendTalkBackData") continue;
        EXPECT_EQ(std::to_string(kHandle), call.Args[0]);
        // The third recorded argument is the length of the block, kept as text.
        EXPECT_EQ("1280", call.Args[2]);
    }
    EXPECT_EQ(0, business->StopTalkBack());
}

TEST_F(FacadeTalkbackTest, TheDevicesVoiceFromTheNetInterfacePlaysOnTheSpeakers) {
    CreateServer();
    ASSERT_EQ(kHandle, business->StartTalkBack(kDevice));
    // Plays the part of the net interface: it calls the function the facade registered, together
    // with the user pointer registered beside it.
    const TalkbackAudioCallback play = Net().TalkbackCallback();
    ASSERT_NE(nullptr, play);
    for (char c : {'x', 'y'}) {
        std::string block = Block(c);
        play(kHandle, block.data(), static_cast<int>(block.size()), Net().TalkbackUser());
    }
    ASSERT_TRUE(audio->WaitPlayed(2 * 1280));
    // Compares the first 2560 bytes alone, so anything played after the two blocks does not
    // matter.
    EXPECT_EQ(Block('x') + Block('y'), audio->Played().substr(0, 2 * 1280));
    EXPECT_EQ(0, business->StopTalkBack());
    // A late block after the stop finds the speakers closed.
    std::string late = Block('z');
    // The function pointer was copied before the stop, so it can still be called. The call must
    // return normally and play nothing.
    play(kHandle, late.data(), static_cast<int>(late.size()), Net().TalkbackUser());
    EXPECT_EQ(std::string::npos, audio->Played().find('z'));
}

TEST_F(FacadeTalkbackTest, AMissingDeviceGivesMinus1353WithBothClosedAndNoNetCall) {
    CreateServer();
    // Exactly one device is missing in each pass: first the capture device, then the playback
    // device. The second pass also shows that a failed start does not block the next one.
    for (bool captureMissing : {true, false}) {
        audio->SetCaptureMissing(captureMissing);
        audio->SetPlaybackMissing(!captureMissing);
        EXPECT_EQ(-1353, business->StartTalkBack(kDevice)) << captureMissing;
        EXPECT_EQ(0, audio->OpenStreams()) << captureMissing;
        // The marker text shows that IsStartTalkBack leaves the caller's buffer alone when no
        // talkback runs.
        char id[32] = "untouched";
        EXPECT_FALSE(business->IsStartTalkBack(id, sizeof id));
        EXPECT_STREQ("untouched", id);
    }
    // Both counts stay at zero because the devices are opened before the net interface is asked,
    // so there is nothing to take back there.
    EXPECT_EQ(0u, CountCalls(Net(), "StartTalkBack"));
    EXPECT_EQ(0u, CountCalls(Net(), "StopTalkBack"));
}

TEST_F(FacadeTalkbackTest, ARefusedTalkbackGivesTheNetCodeAndClosesTheDevices) {
    CreateServer();
    Net().SetResult("StartTalkBack", -1352);
    EXPECT_EQ(-1352, business->StartTalkBack(kDevice));
    // The devices were already open when the net interface refused, so the failed start has to
    // close them again.
    EXPECT_EQ(0, audio->OpenStreams());
    EXPECT_FALSE(business->IsStartTalkBack(nullptr, 0));
    EXPECT_EQ(0u, CountCalls(Net(), "StopTalkBack"));  // no handle was given
}

TEST_F(FacadeTalkbackTest, StopIsIdempotentAndTellsTheNetInterfaceOnlyWhenATalkbackRuns) {
    CreateServer();
    EXPECT_EQ(0, business->StopTalkBack());
    // A stop with nothing running still gives 0 but adds no call to the record.
    EXPECT_EQ(1u, Net().Calls().size());  // SetIFNotifier only
    ASSERT_EQ(kHandle, business->StartTalkBack(kDevice));
    EXPECT_EQ(0, business->StopTalkBack());
    // The second stop finds no running talkback. It succeeds as well, and the count below stays at
    // one.
    EXPECT_EQ(0, business->StopTalkBack());
    EXPECT_EQ(1u, CountCalls(Net(), "StopTalkBack"));
    EXPECT_EQ(std::to_string(kHandle), Net().Calls().back().Args[0]);
    EXPECT_EQ(0, audio->OpenStreams());
    EXPECT_FALSE(business->IsStartTalkBack(nullptr, 0));
}

TEST_F(FacadeTalkbackTest, ReplacingTheTalkbackAreaEndsItsRunningTalkbackAtTheNetInterface) {
    CreateServer();
    ASSERT_EQ(kHandle, business->StartTalkBack(kDevice));
    // Removing the area during a talkback must send the stop with handle 5, or the net interface
    // would keep the talkback open.
    business->SetTalkbackControl(nullptr);
    audio = nullptr;  // went with the area
    EXPECT_EQ(1u, CountCalls(Net(), "StopTalkBack"));
    EXPECT_EQ(std::to_string(kHandle), Net().Calls().back().Args[0]);
}

TEST_F(FacadeTalkbackTest, WithoutANetInterfaceTheStartFailsAndClosesTheDevices) {
    // CreateServer is not called here, so the start has no net interface to ask: it gives -1 and
    // leaves no stream open.
    EXPECT_EQ(-1, business->StartTalkBack(kDevice));
    EXPECT_EQ(0, audio->OpenStreams());
    EXPECT_EQ(0, business->StopTalkBack());
}

// ALSA's null device: capture records silence, playback takes anything.
TEST_F(FacadeTalkbackTest, OnAlsasNullDeviceTheCapturedBlocksReachTheNetInterface) {
    // This replaces the area made in SetUp together with its fake backend, so audio must not be
    // used in this test.
    business->SetTalkbackControl(
        business->MakeTalkbackControl(kvaudio::CreateAlsaPcmBackend("null", "null")));
    CreateServer();
    ASSERT_EQ(kHandle, business->StartTalkBack(kDevice));
    ASSERT_TRUE(kvtest::Eventually([&] { return Net().TalkbackSent().size() >= 2; }));
    for (const std::string& block : Net().TalkbackSent()) {
        // Silence in 16-bit samples is all zero bytes, so each block must be 1280 of them.
        EXPECT_EQ(std::string(1280, '\0'), block);
    }
    EXPECT_EQ(0, business->StopTalkBack());
}

}  // namespace facade_talkback_test
