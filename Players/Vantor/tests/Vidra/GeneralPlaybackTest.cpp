// The general player over the real common player, loaded from the program folder as the
// adaptor loads it in the client.
#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <future>

#include "Platform/Ui/tests/UiTestSupport.h"
#include "Platform/VendorPlayers/tests/StandInMedia.h"
#include "Platform/Win/DebugOutput.h"
#include "Players/Vantor/Vantor.h"
#include "Players/Vantor/tests/VantorTestSupport.h"
#include "UiKit/VideoWnd.h"

using namespace vantortest;
using standin::Bytes;

namespace {

constexpr int kGeneral = 98;

class GeneralPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvwin::DebugOutputCapture capture;
        // An empty root: the folder of the adaptor itself, the program folder.
        ASSERT_EQ(Init(""), 0);
        EXPECT_TRUE(capture.Contains("CP_Init success"));
        handle_ = Player_CreatePlayer(kGeneral);
        ASSERT_EQ(handle_, 1);
    }
    void TearDown() override {
        Player_Stop(handle_);
        Player_CloseStream(handle_);
        Player_CloseFile(handle_);
        Player_DestoryPlayer(handle_);
    }

    // Plays an opened stream as the net interface does: the play waits for input on its own
    // thread while the stream is fed on this one.
    void PlayStream(const Bytes& stream, HWND window) {
        auto play =
            std::async(std::launch::async, [&] { return Player_PlayStream(handle_, window); });
        for (const Bytes& piece : standin::Split(stream, 4096)) {
            int code;
            ASSERT_TRUE(PollUntil([&] {
                code = Player_InputData(handle_, piece.data(), static_cast<int>(piece.size()), 0);
                return code != kPlayerInputFull;
            }));
            ASSERT_EQ(code, 0);
        }
        ASSERT_EQ(play.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        ASSERT_EQ(play.get(), 0);
    }

    int handle_ = 0;
};

TEST_F(GeneralPlaybackTest, AStreamPlaysThroughTheCommonPlayer) {
    PictureCollector collector;
    // Before the open there is no port to hold the callback.
    EXPECT_EQ(Player_SetDecCallback(handle_, &PictureCollector::Callback, &collector), -6);
    ASSERT_EQ(Player_OpenStream(handle_, nullptr, 0, 0), 0);
    ASSERT_EQ(Player_SetDecCallback(handle_, &PictureCollector::Callback, &collector), 0);
    PlayStream(standin::ReadFile(standin::ProgramStreamFile({"red", 160, 120, 2.0, false, true})),
               0);
    ASSERT_TRUE(collector.WaitForCount(3));
    {
        std::lock_guard<std::mutex> guard(collector.lock);
        EXPECT_EQ(collector.port, handle_);
        EXPECT_EQ(collector.width, 160);
        EXPECT_EQ(collector.height, 120);
        ASSERT_EQ(collector.pictures[0].size(), 160u * 120u * 3u / 2u);
        EXPECT_NEAR(standin::PlaneMean(collector.pictures[0], 160, 120, 2), 240, 12);
    }
    int size[2] = {};
    EXPECT_EQ(Player_GetResolution(handle_, size), 0);
    EXPECT_EQ(size[0], 160);
    EXPECT_EQ(size[1], 120);
    // No sound in the stream: the common player's -1 as a 16-bit volume.
    EXPECT_EQ(Player_GetVolume(handle_), 65535);
    int seconds = -1;
    EXPECT_EQ(Player_GetFileTime(handle_, &seconds), 0);
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(Player_SetFileEndMsg(handle_, 0, WM_USER), -6);

    ASSERT_EQ(Player_Stop(handle_), 0);
    const Bytes more(100, 0);
    EXPECT_EQ(Player_InputData(handle_, more.data(), 100, 1), -5);
}

TEST_F(GeneralPlaybackTest, AFilePlaysIntoAVideoWindow) {
    uitest::RecordingWnd parent;
    ASSERT_TRUE(parent.CreatePopup(CRect(0, 0, 340, 260)));
    parent.ShowWindow(SW_SHOW);
    CVideoWnd video;
    ASSERT_TRUE(video.Create(CRect(10, 10, 330, 250), &parent, 7));
    const std::string file = standin::TransportStreamFile({"blue", 160, 120, 2.0, false, true});
    ASSERT_EQ(Player_OpenFile(handle_, file.c_str()), 0);
    ASSERT_EQ(Player_PlayFile(handle_, video.GetSafeHwnd()), 0);
    EXPECT_TRUE(uitest::WaitFor([&] {
        const QRgb p = uitest::Grab(video).pixel(160, 120);
        return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
    }));
    int seconds = -1;
    EXPECT_EQ(Player_GetFileTime(handle_, &seconds), 0);
    EXPECT_EQ(seconds, 2);
    EXPECT_EQ(Player_CloseFile(handle_), 0);
    video.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(GeneralPlaybackTest, DestroyingThePlayerLeavesTheCommonPlayersPortPlaying) {
    ASSERT_EQ(Player_OpenStream(handle_, nullptr, 0, 0), 0);
    PlayStream(standin::ReadFile(standin::ProgramStreamFile({"red", 160, 120, 2.0, false, true})),
               0);
    ASSERT_EQ(Player_DestoryPlayer(handle_), 0);
    // The next general player gets the handle back, and with it the port as it was.
    ASSERT_EQ(Player_CreatePlayer(kGeneral), handle_);
    int size[2] = {};
    EXPECT_TRUE(PollUntil([&] { return Player_GetResolution(handle_, size) == 0; }));
    EXPECT_EQ(size[0], 160);
}

// Destroys its player from the first decoded picture and keeps the answer.
struct DestroyFromCallback {
    static void Callback(int port, unsigned char*, int, int, int, void* user) {
        auto* self = static_cast<DestroyFromCallback*>(user);
        if (self->tried.exchange(true)) return;
        self->answer.set_value(Player_DestoryPlayer(port));
    }
    std::atomic<bool> tried{false};
    std::promise<int> answer;
};

TEST_F(GeneralPlaybackTest, ADestroyFromItsOwnDecodeCallbackIsRefusedAndTheNextPlayerOpens) {
    const std::string file = standin::TransportStreamFile({"blue", 160, 120, 2.0, false, true});
    DestroyFromCallback destroyer;
    std::future<int> answer = destroyer.answer.get_future();
    ASSERT_EQ(Player_OpenFile(handle_, file.c_str()), 0);
    ASSERT_EQ(Player_SetDecCallback(handle_, &DestroyFromCallback::Callback, &destroyer), 0);
    ASSERT_EQ(Player_PlayFile(handle_, 0), 0);
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(answer.get(), -6);
    // The player is still there to be ended from this thread, as a caller does after a refusal.
    EXPECT_EQ(Player_Stop(handle_), 0);
    EXPECT_EQ(Player_CloseFile(handle_), 0);
    ASSERT_EQ(Player_DestoryPlayer(handle_), 0);
    handle_ = Player_CreatePlayer(kGeneral);
    ASSERT_GT(handle_, 0);
    EXPECT_EQ(Player_OpenFile(handle_, file.c_str()), 0);
}

}  // namespace
