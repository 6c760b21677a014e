// Pictures in a real window of the window layer, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>

#include "Platform/Ui/Static.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/WindowRegistry.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Platform/Win/DebugOutput.h"
#include "Players/Vidra/BmpWriter.h"
#include "Players/Vidra/CVideoSurfaceRender.h"
#include "Players/Vidra/Vidra.h"
#include "Players/Vidra/tests/MediaFixture.h"
#include "Players/Vidra/tests/TestPicture.h"

using namespace vidratest;

namespace video_window_test {

class VideoWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::StartOffscreenApplication("VidraTests"); }
    void SetUp() override {
        ASSERT_TRUE(window.Create("", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr));
    }
    void TearDown() override { window.DestroyWindow(); }

    // Until the window's surface holds a picture from the player.
    bool WaitForPicture() {
        return PollUntil([this] {
            QCoreApplication::processEvents();
            auto surface = WindowRegistry::Instance().Surface(window.GetSafeHwnd(), false);
            return surface && surface->ReadFrame([](const uint8_t*, int, int, int, const RECT*) {});
        });
    }

    // Until the window's surface holds an opaque picture of that size.
    bool WaitForPictureOfSize(int width, int height) {
        return uitest::WaitFor(
            [&] { return uitest::HasOpaqueVideoFrame(window.GetSafeHwnd(), width, height); },
            20000);
    }

    CStatic window;
};

// Long enough that a loaded machine still has pictures to show after a test resizes the window.
constexpr double kClipSeconds = 10;

bool Near(QRgb pixel, int r, int g, int b) {
    const int tolerance = 24;
    return std::abs(qRed(pixel) - r) < tolerance && std::abs(qGreen(pixel) - g) < tolerance &&
           std::abs(qBlue(pixel) - b) < tolerance;
}

TEST_F(VideoWindowTest, ThePictureFillsTheWindow) {
    for (int type : {0, 1, 2}) EXPECT_NE(CVideoSurfaceRender::Create(type), nullptr);
    EXPECT_EQ(CVideoSurfaceRender::Create(3), nullptr);

    kvwin::DebugOutputCapture capture;
    ASSERT_EQ(Spoolet_OpenFile(91, TwoColours(kClipSeconds).c_str()), 0);
    ASSERT_EQ(Spoolet_PlayFile(91, window.GetSafeHwnd()), 0);
    ASSERT_TRUE(WaitForPicture());
    const QImage grab = window.GetQWidget()->grab().toImage();
    ASSERT_EQ(grab.width(), 320);
    EXPECT_TRUE(Near(grab.pixel(60, 120), 255, 0, 0)) << std::hex << grab.pixel(60, 120);
    EXPECT_TRUE(Near(grab.pixel(260, 120), 0, 0, 255)) << std::hex << grab.pixel(260, 120);
    EXPECT_EQ(Spoolet_CloseFile(91), 0);
    EXPECT_TRUE(capture.Contains("端口:91 Exit VideoRenderThread\n"));
}

// The renderer scales while it converts, so the window paints its pictures 1:1, and follows
// the window's size as it changes.
TEST_F(VideoWindowTest, PicturesReachTheSurfaceAtTheWindowsSizeAsItChanges) {
    ASSERT_EQ(Spoolet_OpenFile(94, TwoColours(kClipSeconds).c_str()), 0);
    ASSERT_EQ(Spoolet_PlayFile(94, window.GetSafeHwnd()), 0);
    EXPECT_TRUE(WaitForPictureOfSize(320, 240));
    window.MoveWindow(0, 0, 200, 90);
    EXPECT_TRUE(WaitForPictureOfSize(200, 90));
    const QImage grab = window.GetQWidget()->grab().toImage();
    ASSERT_EQ(grab.width(), 200);
    EXPECT_TRUE(Near(grab.pixel(40, 45), 255, 0, 0)) << std::hex << grab.pixel(40, 45);
    EXPECT_TRUE(Near(grab.pixel(160, 45), 0, 0, 255)) << std::hex << grab.pixel(160, 45);
    EXPECT_EQ(Spoolet_CloseFile(94), 0);
}

// The picture is converted straight into the image the window is painted into: pixel for pixel
// what the surface's own buffer holds of it.
TEST_F(VideoWindowTest, ThePaintedWindowIsThePictureConverted) {
    ASSERT_EQ(Spoolet_OpenFile(95, TwoColours(kClipSeconds).c_str()), 0);
    ASSERT_EQ(Spoolet_PlayFile(95, window.GetSafeHwnd()), 0);
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            const QImage painted = uitest::Painted(window);
            return painted.width() == 320 && Near(painted.pixel(60, 120), 255, 0, 0) &&
                   Near(painted.pixel(260, 120), 0, 0, 255);
        },
        20000));
    const QImage painted = uitest::Painted(window);
    QImage converted;
    auto surface = WindowRegistry::Instance().Surface(window.GetSafeHwnd(), false);
    ASSERT_TRUE(surface);
    // The clip's pictures are all alike, so any of them is the one painted.
    surface->ReadFrame([&](const uint8_t* pixels, int width, int height, int stride, const RECT*) {
        converted = QImage(pixels, width, height, stride, QImage::Format_RGB32).copy();
    });
    EXPECT_EQ(Spoolet_CloseFile(95), 0);
    EXPECT_EQ(painted, converted);
}

// swscale's vector converter writes whole groups of 16 pixels: at a width 8-15 past a multiple
// of 16 the last group ends past the row, at 1-7 past it the last pixels were left unwritten.
// Every pixel of the frame is written and opaque, by the picture's own converter at its size and
// by the two passes a scaled picture takes (the sanitizer run sees any write outside the
// surface's buffer).
TEST_F(VideoWindowTest, EveryPixelOfAFrameIsWrittenWithinTheSurface) {
    struct Case {
        int sourceWidth, width;
    };
    for (const Case c : {Case{1688, 1688}, Case{422, 422}, Case{704, 1688}, Case{704, 422}}) {
        window.MoveWindow(0, 0, c.width, 96);
        for (AVPixelFormat format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P}) {
            TestPicture picture(c.sourceWidth, 96, format);
            CVideoSurfaceRender render;
            ASSERT_TRUE(render.InitRender(window.GetSafeHwnd(), c.sourceWidth, 96, format));
            ASSERT_TRUE(render.Render(picture.frame));
            EXPECT_TRUE(uitest::HasOpaqueVideoFrame(window.GetSafeHwnd(), c.width, 96))
                << c.sourceWidth << " to " << c.width;
            render.Release();
        }
    }
}

TEST_F(VideoWindowTest, TheRendererRefusesAnEmptySizeAndAnUnknownWindow) {
    kvwin::DebugOutputCapture capture;
    CVideoSurfaceRender render;
    EXPECT_FALSE(render.InitRender(window.GetSafeHwnd(), 0, 120, 0));
    // The line goes out as it stands, its format marks included.
    EXPECT_TRUE(capture.Contains("d3d_render::InitRender failed w = %d And h = %d\n"));
    EXPECT_FALSE(render.InitRender(0x7FFFFFF0, 160, 120, 0));
    EXPECT_TRUE(render.InitRender(window.GetSafeHwnd(), 160, 120, 0));
    render.Release();
}

TEST_F(VideoWindowTest, StillPicturesAreBmpFilesOfThePictureSize) {
    TempFolder folder;
    const struct {
        int width;
        int height;
    } sizes[] = {{352, 288}, {350, 288}};
    for (const auto& size : sizes) {
        const std::string path = folder.File(std::to_string(size.width) + "/still.bmp");
        ASSERT_EQ(Spoolet_OpenFile(92, Mp4(size.width, size.height, 1, false).c_str()), 0);
        ASSERT_EQ(Spoolet_PlayFile(92, window.GetSafeHwnd()), 0);
        ASSERT_TRUE(WaitForPicture());
        EXPECT_EQ(Spoolet_CapturePicture(92, path.c_str()), 0);
        EXPECT_EQ(Spoolet_CapturePicture(92, "still.bmp"), -1);  // not an absolute path
        EXPECT_EQ(Spoolet_CloseFile(92), 0);
        EXPECT_EQ(std::filesystem::file_size(path),
                  static_cast<uintmax_t>(54 + bmp::ImageBytes(size.width, size.height)));
        const ProbedPicture probed = ProbePicture(path);
        EXPECT_EQ(probed.codec, "bmp");
        EXPECT_EQ(probed.width, size.width);
        EXPECT_EQ(probed.height, size.height);
    }
}

TEST_F(VideoWindowTest, WithoutAWindowThereIsNoPictureToCapture) {
    TempFolder folder;
    FrameCollector collector;
    ASSERT_EQ(Spoolet_OpenFile(93, Mp4(160, 120, 1, false).c_str()), 0);
    ASSERT_EQ(Spoolet_SetDecodeCB(93, &FrameCollector::Callback, &collector), 0);
    ASSERT_EQ(Spoolet_PlayFile(93, 0), 0);
    ASSERT_TRUE(collector.WaitForCount(1));
    EXPECT_EQ(Spoolet_CapturePicture(93, folder.File("none.bmp").c_str()), -1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("none.bmp")));
    EXPECT_EQ(Spoolet_CloseFile(93), 0);
}

}  // namespace video_window_test
