#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/tests/UiTestSupport.h"

using uitest::PixelAt;
using uitest::WaitFor;

namespace {

constexpr COLORREF kBackground = RGB(10, 20, 30);

// A pane that paints a plain background, as video panes do between frames.
class Pane : public uitest::RecordingWnd {
protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect rect;
        GetClientRect(&rect);
        dc.FillSolidRect(&rect, kBackground);
        ++paints;
    }

public:
    std::atomic<int> paints{0};
};

// A frame of four quadrants: red, green / blue, white (bytes blue, green, red, unused).
std::vector<uint8_t> Quadrants(int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            const bool right = x >= w / 2, bottom = y >= h / 2;
            const int r = (!bottom && !right) || (bottom && right) ? 255 : 0;
            const int g = (!bottom && right) || (bottom && right) ? 255 : 0;
            const int b = bottom ? 255 : 0;
            p[0] = static_cast<uint8_t>(b);
            p[1] = static_cast<uint8_t>(g);
            p[2] = static_cast<uint8_t>(r);
            p[3] = 0;  // BGR0, as FFmpeg leaves the fourth byte
        }
    }
    return pixels;
}

class VideoSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        pane_ = std::make_unique<Pane>();
        ASSERT_TRUE(pane_->CreatePopup(CRect(0, 0, 64, 48)));
        pane_->ShowWindow(SW_SHOW);
        hwnd_ = pane_->GetSafeHwnd();
    }
    std::unique_ptr<Pane> pane_;
    HWND hwnd_ = 0;
};

TEST_F(VideoSurfaceTest, FramesFromAWorkerArePaintedStretchedOnTheGuiThread) {
    const auto pixels = Quadrants(8, 8);
    std::thread player([&] {
        KvVideoFrame frame{pixels.data(), 8, 8, 32};
        EXPECT_TRUE(PresentVideoFrame(hwnd_, frame));
    });
    player.join();
    ASSERT_TRUE(WaitFor([&] { return PixelAt(uitest::Grab(*pane_), 8, 8) == RGB(255, 0, 0); }));
    const QImage shot = uitest::Grab(*pane_);
    EXPECT_EQ(PixelAt(shot, 56, 8), RGB(0, 255, 0));
    EXPECT_EQ(PixelAt(shot, 8, 40), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(shot, 56, 40), RGB(255, 255, 255));
    // A frame over the whole client area hides the pane: its own painting is skipped.
    const int ownPaints = pane_->paints;
    uitest::Grab(*pane_);
    EXPECT_EQ(pane_->paints, ownPaints);

    // Into a target rectangle; the rest shows the pane's own painting.
    KvVideoFrame frame{pixels.data(), 8, 8, 32};
    const CRect target(32, 0, 64, 24);
    ASSERT_TRUE(PresentVideoFrame(hwnd_, frame, &target));
    ASSERT_TRUE(WaitFor([&] { return PixelAt(uitest::Grab(*pane_), 8, 40) == kBackground; }));
    EXPECT_EQ(PixelAt(uitest::Grab(*pane_), 36, 2), RGB(255, 0, 0));

    ReleaseVideoSurface(hwnd_);
    EXPECT_TRUE(WaitFor([&] { return PixelAt(uitest::Grab(*pane_), 36, 2) == kBackground; }));
}

// A frame over the whole pane paints all of it, so the window beneath is not painted under the
// pane first; once the frame is smaller or gone, it is again.
TEST_F(VideoSurfaceTest, TheWindowBeneathACoveringFrameIsNotPaintedUnderIt) {
    Pane child;
    ASSERT_TRUE(child.CreateChild(pane_.get(), CRect(8, 8, 40, 40)));
    const HWND childHwnd = child.GetSafeHwnd();
    const auto pixels = Quadrants(8, 8);
    const KvVideoFrame frame{pixels.data(), 8, 8, 32};
    auto parentPaintsForAChildRepaint = [&] {
        QCoreApplication::processEvents();  // the repaint the frame asked for
        const int before = pane_->paints;
        child.GetQWidget()->repaint();
        return pane_->paints - before;
    };
    ASSERT_TRUE(PresentVideoFrame(childHwnd, frame));
    ASSERT_TRUE(WaitFor([&] { return PixelAt(uitest::Grab(child), 2, 2) == RGB(255, 0, 0); }));
    EXPECT_EQ(parentPaintsForAChildRepaint(), 0);

    const CRect target(0, 0, 16, 16);
    ASSERT_TRUE(PresentVideoFrame(childHwnd, frame, &target));
    ASSERT_TRUE(WaitFor([&] { return PixelAt(uitest::Grab(child), 20, 20) == kBackground; }));
    EXPECT_GT(parentPaintsForAChildRepaint(), 0);

    ASSERT_TRUE(PresentVideoFrame(childHwnd, frame));
    ASSERT_TRUE(WaitFor([&] { return PixelAt(uitest::Grab(child), 20, 20) != kBackground; }));
    ReleaseVideoSurface(childHwnd);
    ASSERT_TRUE(WaitFor([&] { return PixelAt(uitest::Grab(child), 2, 2) == kBackground; }));
    EXPECT_GT(parentPaintsForAChildRepaint(), 0);
}

TEST_F(VideoSurfaceTest, MalformedFramesAreRefused) {
    const auto pixels = Quadrants(8, 8);
    struct Case {
        const uint8_t* data;
        int w, h, stride;
    };
    for (const Case c :
         {Case{nullptr, 8, 8, 32}, Case{pixels.data(), 0, 8, 32}, Case{pixels.data(), 8, -1, 32},
          Case{pixels.data(), 8, 8, 31}, Case{pixels.data(), 20000, 8, 80000},
          Case{pixels.data(), 1 << 30, 8, 32}}) {
        EXPECT_FALSE(PresentVideoFrame(hwnd_, KvVideoFrame{c.data, c.w, c.h, c.stride}))
            << c.w << "x" << c.h;
    }
    EXPECT_FALSE(PresentVideoFrame(hwnd_ + 12345, KvVideoFrame{pixels.data(), 8, 8, 32}));
}

// A renderer writes its frame straight into the surface: no copy of its own frame.
TEST_F(VideoSurfaceTest, AFrameWrittenInPlaceIsPaintedAndAFailedWriteKeepsTheLastOne) {
    const auto pixels = Quadrants(64, 48);
    auto opaqueQuadrants = [&](uint8_t* rows, int stride) {
        EXPECT_EQ(stride, 64 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            std::copy(&pixels[i], &pixels[i] + 3, rows + i);
            rows[i + 3] = 0xFF;
        }
        return true;
    };
    std::thread player([&] { EXPECT_TRUE(WriteVideoFrame(hwnd_, 64, 48, opaqueQuadrants)); });
    player.join();
    ASSERT_TRUE(WaitFor([&] { return PixelAt(uitest::Grab(*pane_), 8, 8) == RGB(255, 0, 0); }));
    EXPECT_EQ(PixelAt(uitest::Grab(*pane_), 56, 40), RGB(255, 255, 255));

    int writes = 0;
    auto failing = [&](uint8_t* rows, int) {
        ++writes;
        rows[0] = 0;
        return false;
    };
    EXPECT_FALSE(WriteVideoFrame(hwnd_, 64, 48, failing));
    EXPECT_EQ(writes, 1);
    for (const auto& size : {std::pair<int, int>{0, 48}, {64, -1}, {VideoSurface::kMaxSide + 1, 8}})
        EXPECT_FALSE(WriteVideoFrame(hwnd_, size.first, size.second, failing));
    EXPECT_EQ(writes, 1);  // a size out of range is refused before anything is written
    EXPECT_FALSE(WriteVideoFrame(hwnd_ + 12345, 64, 48, failing));
    pane_->Invalidate();
    QCoreApplication::processEvents();
    EXPECT_EQ(PixelAt(uitest::Grab(*pane_), 8, 8), RGB(255, 0, 0));
}

TEST_F(VideoSurfaceTest, APlayerOutlivingItsWindowIsRefusedQuietly) {
    const auto pixels = Quadrants(16, 16);
    std::atomic<int> shown{0};
    std::atomic<bool> refused{false};
    std::thread player([&] {
        const KvVideoFrame frame{pixels.data(), 16, 16, 64};
        while (PresentVideoFrame(hwnd_, frame)) ++shown;
        refused = true;
    });
    ASSERT_TRUE(WaitFor(
        [&] { return shown > 20 && PixelAt(uitest::Grab(*pane_), 2, 2) == RGB(255, 0, 0); }));
    pane_->DestroyWindow();
    player.join();
    EXPECT_TRUE(refused);
    pane_.reset();
    QCoreApplication::processEvents();
}

}  // namespace
