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

using uitest::Painted;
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

// Writes the frame with every fourth byte 0xFF, as a renderer does.
void WriteOpaque(const std::vector<uint8_t>& pixels, int width, uint8_t* rows, int stride) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const size_t x = (i / 4) % width;
        const size_t y = (i / 4) / width;
        uint8_t* p = rows + y * stride + x * 4;
        std::copy(&pixels[i], &pixels[i] + 3, p);
        p[3] = 0xFF;
    }
}

// The one colour of every pixel, or -1 for an empty image or one of several colours.
qint64 OneColour(const QImage& image) {
    if (image.isNull() || image.width() == 0 || image.height() == 0) return -1;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != first) return -1;
    }
    return first & 0xFFFFFF;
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

// A window of odd sides takes frames one column and one row short (odd sides cost the scaler
// several times even ones), painted 1:1 with the last column and row twice; a frame waits for
// its paint, and until then a player drops its next picture.
TEST_F(VideoSurfaceTest, OddSidesGetAnEvenFramePaintedOverTheWholeWindow) {
    Pane child;
    ASSERT_TRUE(child.CreateChild(pane_.get(), CRect(8, 8, 41, 33)));
    const HWND childHwnd = child.GetSafeHwnd();
    int w = 0;
    int h = 0;
    ASSERT_TRUE(GetVideoFrameSize(childHwnd, &w, &h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 24);
    EXPECT_FALSE(VideoFrameWaiting(childHwnd));
    const auto pixels = Quadrants(32, 24);
    std::thread player([&] {
        EXPECT_TRUE(WriteVideoFrame(childHwnd, 32, 24, [&](uint8_t* rows, int stride) {
            WriteOpaque(pixels, 32, rows, stride);
            return true;
        }));
    });
    player.join();
    EXPECT_TRUE(VideoFrameWaiting(childHwnd));  // the GUI thread has not run since
    ASSERT_TRUE(WaitFor([&] { return PixelAt(Painted(child), 4, 4) == RGB(255, 0, 0); }));
    EXPECT_FALSE(VideoFrameWaiting(childHwnd));
    const QImage painted = Painted(child);
    ASSERT_EQ(painted.width(), 33);
    ASSERT_EQ(painted.height(), 25);
    const struct {
        int x, y;
        COLORREF colour;
    } cases[] = {{0, 0, RGB(255, 0, 0)},       {31, 4, RGB(0, 255, 0)},
                 {32, 4, RGB(0, 255, 0)},      {32, 0, RGB(0, 255, 0)},
                 {4, 23, RGB(0, 0, 255)},      {4, 24, RGB(0, 0, 255)},
                 {0, 24, RGB(0, 0, 255)},      {31, 23, RGB(255, 255, 255)},
                 {32, 23, RGB(255, 255, 255)}, {32, 12, RGB(255, 255, 255)},
                 {31, 24, RGB(255, 255, 255)}, {32, 24, RGB(255, 255, 255)}};
    for (const auto& c : cases)
        EXPECT_EQ(PixelAt(painted, c.x, c.y), c.colour) << c.x << "," << c.y;
}

// A player hands over frames at the window's size while the window keeps changing size, odd
// widths among them: every painting is of one whole frame over the whole window.
TEST_F(VideoSurfaceTest, ResizingTheWindowMidStreamPaintsOnlyWholeFrames) {
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread player([&] {
        for (uint32_t n = 0; !stop; ++n) {
            int w = 0;
            int h = 0;
            if (!GetVideoFrameSize(hwnd_, &w, &h)) break;
            const uint32_t colour = n % 2 == 0 ? 0xFFFF8000u : 0xFF0080FFu;
            auto fill = [w, h, colour](uint8_t* rows, int stride) {
                for (int y = 0; y < h; ++y)
                    std::fill_n(reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(stride) * y),
                                w, colour);
                return true;
            };
            if (!WriteVideoFrame(hwnd_, w, h, fill)) break;
            ++frames;
            std::this_thread::yield();
        }
    });
    for (int step = 0; step < 12; ++step) {
        pane_->MoveWindow(0, 0, 40 + step * 7, 30 + step * 5);
        const int before = frames;
        ASSERT_TRUE(WaitFor([&] {
            const qint64 colour = OneColour(Painted(*pane_));
            return frames > before + 2 && (colour == 0xFF8000 || colour == 0x0080FF);
        })) << "step "
            << step << ": " << std::hex << OneColour(Painted(*pane_));
    }
    stop = true;
    player.join();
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
