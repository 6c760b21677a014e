/*
 * Drives a video window that sits inside a popup parent which records its messages, and checks
 * what the window passes on, how it places its text and that a frame presented from another thread
 * shows up in it. The fixture builds both windows before each test and then empties the parent's
 * record, so messages from the set-up are not counted. Input goes in at the video window and is
 * read back from the parent, while painting is judged by grabbing the window as an image and
 * reading its pixels.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/VideoWnd.h"

using uitest::PixelAt;
using uitest::RecordingWnd;
using uitest::WaitFor;

namespace video_wnd_test {

class VideoWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.CreatePopup(CRect(100, 100, 400, 300)));
        parent_.ShowWindow(SW_SHOW);
        // The child is 200 by 100 pixels, which puts its middle at (99.5, 49.5), the point the
        // overlay test expects. It sits at (5, 5) and not in the corner, so its own coordinates
        // differ from the parent's.
        ASSERT_TRUE(video_.Create(CRect(5, 5, 205, 105), &parent_, 7));
        parent_.received.clear();
    }
    void Mouse(QEvent::Type type, Qt::MouseButton button, int x, int y) {
        kvtest::Mouse(video_, type, QPoint(x, y), button, button);
    }
    // The order matters: members are destroyed in reverse, so the child window object goes before
    // its parent.
    RecordingWnd parent_;
    CVideoWnd video_;
};

TEST_F(VideoWndTest, MouseGoesToTheParentInTheVideoWindowsOwnCoordinates) {
    struct Case {
        QEvent::Type type;
        Qt::MouseButton button;
        UINT message;
        // The key state goes with the message as it is after the event, so a left release carries
        // 0 and not MK_LBUTTON.
        WPARAM keys;
    };
    for (const Case c :
         {Case{QEvent::MouseButtonPress, Qt::LeftButton, WM_LBUTTONDOWN, MK_LBUTTON},
          Case{QEvent::MouseButtonDblClick, Qt::LeftButton, WM_LBUTTONDBLCLK, MK_LBUTTON},
          Case{QEvent::MouseButtonRelease, Qt::LeftButton, WM_LBUTTONUP, 0},
          Case{QEvent::MouseButtonPress, Qt::RightButton, WM_RBUTTONDOWN, MK_RBUTTON},
          Case{QEvent::MouseMove, Qt::NoButton, WM_MOUSEMOVE, 0}}) {
        parent_.received.clear();
        Mouse(c.type, c.button, 10, 20);
        const auto got = parent_.Of(c.message);
        ASSERT_EQ(got.size(), 1u) << c.message;
        EXPECT_EQ(got[0].wParam, c.keys) << c.message;
        // The point (10, 20) would arrive as (15, 25) if it were translated to the parent's
        // coordinates.
        EXPECT_EQ(got[0].lParam, MAKELPARAM(10, 20)) << c.message;
    }
}

TEST_F(VideoWndTest, OnlyEscapeGoesOn) {
    kvtest::Key(video_, Qt::Key_A);
    EXPECT_TRUE(parent_.Of(WM_KEYDOWN).empty());
    kvtest::Key(video_, Qt::Key_Escape);
    const auto got = parent_.Of(WM_KEYDOWN);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 27u);
}

// The box of the pixels that are not the window's background, in the window.
QRect TextBox(CWnd& wnd) {
    const QImage shot = uitest::Grab(wnd);
    // The start values lie outside the windows grabbed here, so the first text pixel replaces all
    // four; a right of -1 afterwards means that no text was found.
    int left = 1000, right = -1, top = 1000, bottom = -1;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (PixelAt(shot, x, y) == RGB(255, 84, 94)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // This QRect constructor includes both corner points, so the mean of left() and right() is the
    // true middle of the text.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST_F(VideoWndTest, OverlayTextIsCentredOverTheBackground) {
    video_.SetText("NO VIDEO");
    EXPECT_EQ(PixelAt(uitest::Grab(video_), 0, 0), RGB(255, 84, 94));
    const QRect box = TextBox(video_);
    ASSERT_FALSE(box.isNull());
    EXPECT_NEAR((box.left() + box.right()) / 2.0, 99.5, 2.5);
    EXPECT_NEAR((box.top() + box.bottom()) / 2.0, 49.5, 3.0);
}

// A window that chooses its own font, as a player's window does.
class OwnFontVideoWnd : public CVideoWnd {
public:
    // The size is in tenths of a point, as CreatePointFont takes it: 240 gives a 24 point font.
    void UseFont(int pointSize) {
        font_.DeleteObject();
        font_.CreatePointFont(pointSize, "宋体");
        Invalidate(TRUE);
    }
};

TEST_F(VideoWndTest, TheTextIsCentredAgainWhenItsWidthOrFontChanges) {
    OwnFontVideoWnd video;
    // The window is 80 pixels high, rows 0 to 79, hence the middle of 39.5 below.
    ASSERT_TRUE(video.Create(CRect(5, 110, 205, 190), &parent_, 8));
    video.SetText("NO VIDEO SIGNAL");
    const QRect wide = TextBox(video);
    ASSERT_FALSE(wide.isNull());
    video.MoveWindow(5, 110, 60, 80);  // the text breaks into lines
    const QRect narrow = TextBox(video);
    EXPECT_GT(narrow.height(), wide.height() * 3 / 2);
    EXPECT_NEAR((narrow.top() + narrow.bottom()) / 2.0, 39.5, 3.0);
    video.MoveWindow(5, 110, 200, 80);
    video.UseFont(240);
    const QRect big = TextBox(video);
    EXPECT_GT(big.height(), wide.height() * 3 / 2);
    EXPECT_NEAR((big.top() + big.bottom()) / 2.0, 39.5, 3.0);
    video.SetText("NO");
    EXPECT_LT(TextBox(video).width(), big.width() / 2);
    video.DestroyWindow();
}

TEST_F(VideoWndTest, PlayersDrawIntoItThroughItsHandle) {
    std::vector<uint8_t> green(4 * 4 * 4);
    // Four bytes make a pixel and the second is green, so the 4 by 4 frame has a stride of 16
    // bytes and the colour RGB(0, 200, 0).
    for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = 200;
    const HWND hwnd = video_.GetSafeHwnd();
    std::thread player([&] {
        EXPECT_TRUE(PresentVideoFrame(hwnd, KvVideoFrame{green.data(), 4, 4, 16}));
    });
    player.join();
    // The pixel is polled and not read once, so the test does not depend on the paint being done
    // when the player thread ends.
    EXPECT_TRUE(WaitFor([&] { return PixelAt(uitest::Grab(video_), 100, 50) == RGB(0, 200, 0); }));
}

}  // namespace video_wnd_test
