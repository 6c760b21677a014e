// The stand-ins' core drawing into a real window of the window layer on Qt's offscreen
// platform: pictures are scaled to the window while they are converted, so the window paints
// them 1:1; still pictures and decoded-frame callbacks keep the picture's own size.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "Platform/Ui/Static.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Platform/VendorPlayers/Core/CorePlayer.h"
#include "Platform/VendorPlayers/tests/StandInMedia.h"

namespace core_player_window_test {

class Pictures final : public vpcore::CoreSink {
public:
    void OnPicture(const vpcore::Picture& picture) override {
        std::lock_guard<std::mutex> guard(lock);
        width = picture.width;
        height = picture.height;
    }
    void OnSound(const vpcore::Sound&) override {}
    void OnPresented() override {}
    void OnFileEnd() override {}

    std::mutex lock;
    int width = 0;   // guarded by lock
    int height = 0;  // guarded by lock
};

class CorePlayerWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::StartOffscreenApplication("VendorPlayersTests"); }
    void SetUp() override {
        ASSERT_TRUE(window_.Create("", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr));
    }
    void TearDown() override { window_.DestroyWindow(); }

    bool WaitForSurfaceOfSize(int width, int height) {
        return uitest::WaitFor(
            [&] { return uitest::HasOpaqueVideoFrame(window_.GetSafeHwnd(), width, height); },
            20000);
    }

    CStatic window_;
};

TEST_F(CorePlayerWindowTest, PicturesReachTheWindowAtItsSizeAndStillsKeepThePicturesOwn) {
    Pictures pictures;
    vpcore::CorePlayer player(pictures);
    const standin::Clip clip{"testsrc", 150, 90, 4.0, false};
    ASSERT_TRUE(player.OpenFile(standin::ProgramStreamFile(clip).c_str()));
    ASSERT_TRUE(player.Play(window_.GetSafeHwnd()));
    EXPECT_TRUE(WaitForSurfaceOfSize(320, 240));
    window_.MoveWindow(0, 0, 200, 100);
    EXPECT_TRUE(WaitForSurfaceOfSize(200, 100));
    {
        std::lock_guard<std::mutex> guard(pictures.lock);
        EXPECT_EQ(pictures.width, 150);
        EXPECT_EQ(pictures.height, 90);
    }
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(player.CaptureBmp(bmp));
    EXPECT_EQ(bmp.size(), 54u + 452u * 90u);  // rows of 150 x 3 bytes padded to 452
    player.Close();
}

}  // namespace core_player_window_test
