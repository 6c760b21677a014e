/*
 * Tests the image button as a child of a recording parent window. The fixture writes PNG strips
 * with one colour per frame to a temporary folder, so a single pixel tells which frame the button
 * has drawn. Mouse events are sent to the button, and the parent's message handler counts clicks
 * and leaves and stores press notifications. Tests that change the frame count do so before
 * loading a strip, and compare the frame width or the drawn colour afterwards.
 */
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include "Platform/Ui/Dc.h"
#include "UiKit/PngButton.h"
#include "UiKit/tests/KitTestSupport.h"

using uitest::PixelAt;

namespace kv_pngbuttontest {

// Indexed by frame. An ordinary button shows them as normal, hover, pressed and disabled; a
// two-state button uses frame 1 for checked and frame 2 for hover.
constexpr QRgb kFrames[4] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 200, 0)};
// Differs from the four frame colours, so a parent pixel showing through cannot be taken for a
// frame.
constexpr COLORREF kParentColour = RGB(10, 20, 30);

// A parent that paints one colour and keeps what its buttons tell it.
class Parent : public uitest::RecordingWnd {
protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect c;
        GetClientRect(&c);
        dc.FillSolidRect(&c, kParentColour);
    }
};

class PngButtonTest : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(parent_.CreatePopup(CRect(100, 100, 400, 300)));
        parent_.ShowWindow(SW_SHOW);
        parent_.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_COMMAND) ++clicks_;
            if (message == WM_MOUSELEAVE) ++leaves_;
            if (message == CPngButton::kLeftPressMessage ||
                message == CPngButton::kRightPressMessage) {
                // lParam carries a pointer to the point. The point is copied here, so the record
                // does not depend on how long the sender keeps it.
                presses_.push_back({message, wParam, *reinterpret_cast<POINT*>(lParam)});
            }
        };
        ASSERT_TRUE(button_.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 30),
                                   &parent_, 77));
    }
    // The button goes before its parent. Both windows are gone before the fixture's counters,
    // which the parent's handler writes to, are destroyed.
    void TearDown() override {
        button_.DestroyWindow();
        parent_.DestroyWindow();
        KitTest::TearDown();
    }
    // A strip of four 50 x 20 frames in four colours; the left half of each frame's top row
    // is fully transparent.
    std::string Strip(int frames = 4) {
        QImage image(50 * frames, 20, QImage::Format_ARGB32);
        for (int f = 0; f < frames; ++f) {
            for (int x = 0; x < 50; ++x) {
                for (int y = 0; y < 20; ++y) {
                    // Colours come from kFrames, so frames must not exceed 4. In frame 1, for
                    // example, pixels 50 to 74 of row 0 are transparent and 75 to 99 are green.
                    image.setPixel(f * 50 + x, y,
                                   y == 0 && x < 25 ? qRgba(0, 0, 0, 0) : kFrames[f]);
                }
            }
        }
        // The frame count is part of the name, so a two-frame strip does not overwrite a
        // four-frame one within a test.
        const QString path = dir_.filePath(QString("strip%1.png").arg(frames));
        image.save(path);
        return path.toStdString();
    }
    // Point (25, 10) is the centre of a 50 x 20 frame, well below the partly transparent top row.
    COLORREF Middle() {
        button_.Invalidate();
        return PixelAt(uitest::Grab(button_), 25, 10);
    }
    static COLORREF Colour(int frame) {
        return RGB(qRed(kFrames[frame]), qGreen(kFrames[frame]), qBlue(kFrames[frame]));
    }
    // The hover state may arrive after the move event has been handled, so this waits for it. The
    // point (30, 10) is opaque in every strip.
    void Hover() {
        Mouse(button_, QEvent::MouseMove, 30, 10);
        ASSERT_TRUE(uitest::WaitFor([this] { return button_.IsHovered(); }));
    }

    struct Press {
        UINT message;
        WPARAM keys;
        POINT at;
    };
    QTemporaryDir dir_;
    Parent parent_;
    CPngButton button_;
    std::vector<Press> presses_;
    int clicks_ = 0;
    int leaves_ = 0;
};

TEST_F(PngButtonTest, FileImageSizesTheWindowToOneFrame) {
    ASSERT_TRUE(button_.LoadImageFromFile(Strip().c_str()));
    // Without a call to SetImageCount the 200 pixel strip is divided by four.
    EXPECT_EQ(button_.GetFrameWidth(), 50);
    CRect client;
    button_.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(50, 20));
    EXPECT_EQ(button_.GetPlacement(), CRect(10, 10, 60, 30));
    // A resource load keeps the window's size.
    ASSERT_TRUE(button_.LoadImageFromResource(skin_, 542));
    button_.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(50, 20));
}

TEST_F(PngButtonTest, EachStateShowsItsFrame) {
    ASSERT_TRUE(button_.LoadImageFromFile(Strip().c_str()));
    EXPECT_EQ(Middle(), Colour(0));
    Hover();
    EXPECT_EQ(Middle(), Colour(1));
    // The selected look draws the pressed frame over the hover frame.
    button_.SetSelected(true);
    EXPECT_EQ(Middle(), Colour(2));
    button_.SetSelected(false);
    button_.setDown(true);
    // The mouse is still over the button, so this also shows that pressed wins over hover. The
    // disabled check below likewise starts from a hovered button.
    EXPECT_EQ(Middle(), Colour(2));
    button_.setDown(false);
    button_.EnableWindow(FALSE);
    EXPECT_EQ(Middle(), Colour(3));
    button_.EnableWindow(TRUE);
    Leave(button_);
    EXPECT_FALSE(button_.IsHovered());
    EXPECT_EQ(Middle(), Colour(0));
}

TEST_F(PngButtonTest, AFittedStripFillsALargerWindowAndItsTransparentPointsScale) {
    ASSERT_TRUE(button_.LoadImageFromFile(Strip().c_str()));
    button_.SetIgnoreTransparentPoints(true);
    button_.MoveWindow(10, 10, 100, 40);
    button_.Invalidate();
    // Unscaled, the frame covers only 50 x 20 of the 100 x 40 window, so (90, 30) lies outside it.
    // Fitted, the same point falls on image point (45, 15).
    EXPECT_NE(PixelAt(uitest::Grab(button_), 90, 30), Colour(0));
    button_.SetFitToWindow(true);
    button_.Invalidate();
    EXPECT_EQ(PixelAt(uitest::Grab(button_), 90, 30), Colour(0));
    // Twice as wide: image point 20 of the transparent top row is window point 40.
    Mouse(button_, QEvent::MouseButtonPress, 40, 0, Qt::LeftButton);
    Mouse(button_, QEvent::MouseButtonRelease, 40, 0, Qt::LeftButton);
    EXPECT_EQ(clicks_, 0);
    // Window point 60 is image point 30, past the 25 transparent pixels, so this click counts.
    Mouse(button_, QEvent::MouseButtonPress, 60, 0, Qt::LeftButton);
    Mouse(button_, QEvent::MouseButtonRelease, 60, 0, Qt::LeftButton);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(PngButtonTest, TwoStateButtonShowsCheckedAndHoverFrames) {
    button_.SetButtonMode(CPngButton::kTwoState);
    ASSERT_TRUE(button_.LoadImageFromFile(Strip().c_str()));
    button_.SetChecked(true);
    EXPECT_EQ(Middle(), Colour(1));
    button_.SetChecked(false);
    Hover();
    EXPECT_EQ(Middle(), Colour(2));
    button_.setDown(true);  // pressing plays no part
    EXPECT_EQ(Middle(), Colour(2));
    button_.setDown(false);
    // With only two frames there is no hover frame.
    button_.SetImageCount(2);
    ASSERT_TRUE(button_.LoadImageFromFile(Strip(2).c_str()));
    // The mouse has not left since Hover(), yet frame 0 is shown, because a strip of two frames
    // has no frame 2.
    EXPECT_EQ(Middle(), Colour(0));
}

TEST_F(PngButtonTest, ImageCountBelowOneCountsAsOne) {
    button_.SetImageCount(0);
    ASSERT_TRUE(button_.LoadImageFromFile(Strip().c_str()));
    EXPECT_EQ(button_.GetFrameWidth(), 200);
    button_.SetImageCount(3);  // 200 / 3: the last pixels are never shown
    ASSERT_TRUE(button_.LoadImageFromFile(Strip().c_str()));
    // The division rounds down: 3 x 66 = 198, which leaves 2 of the 200 pixels unused.
    EXPECT_EQ(button_.GetFrameWidth(), 66);
}

TEST_F(PngButtonTest, UndecodableFileEmptiesTheButtonAndLongPathsAreRefused) {
    ASSERT_TRUE(button_.LoadImageFromFile(Strip().c_str()));
    // The prefix has 5 characters, so the path is kMaxPath + 1 long. It is refused before the
    // current image is touched, and the frame width stays 50.
    const std::string longPath = "/tmp/" + std::string(CPngButton::kMaxPath - 4, 'x');
    EXPECT_FALSE(button_.LoadImageFromFile(longPath.c_str()));
    EXPECT_EQ(button_.GetFrameWidth(), 50);
    const QString junk = dir_.filePath("junk.png");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // TRUE does not mean that a picture was decoded. The old image is dropped and the window
    // shrinks to nothing, so callers who need to know must look at the frame width.
    EXPECT_TRUE(button_.LoadImageFromFile(junk.toStdString().c_str()));
    EXPECT_EQ(button_.GetFrameWidth(), 0);
    EXPECT_EQ(button_.GetImageHeight(), 0);
    CRect client;
    button_.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(0, 0));
    EXPECT_FALSE(button_.LoadImageFromResource(skin_, 99999));
}

TEST_F(PngButtonTest, WithoutAnImageTheParentShowsThrough) {
    parent_.Invalidate();
    const QImage shot = uitest::Grab(parent_);
    // Parent point (35, 20) is the middle of the button, whose corner is at (10, 10).
    EXPECT_EQ(PixelAt(shot, 35, 20), kParentColour);
}

TEST_F(PngButtonTest, PressesReachTheParentWithScreenPoints) {
    ASSERT_TRUE(button_.LoadImageFromResource(skin_, 542));
    Mouse(button_, QEvent::MouseButtonPress, 5, 6, Qt::LeftButton);
    Mouse(button_, QEvent::MouseButtonRelease, 5, 6, Qt::LeftButton);
    EXPECT_TRUE(presses_.empty());
    EXPECT_EQ(clicks_, 1);

    // The setters return the button, so they can be chained. Until they are called, a press gives
    // the parent only the ordinary click, as checked above.
    button_.SetNotifyParentClick(true).SetNotifyParentMouseLeave(true);
    Mouse(button_, QEvent::MouseButtonPress, 5, 6, Qt::LeftButton);
    Mouse(button_, QEvent::MouseButtonRelease, 5, 6, Qt::LeftButton);
    Mouse(button_, QEvent::MouseButtonPress, 7, 8, Qt::RightButton);
    ASSERT_EQ(presses_.size(), 2u);
    POINT screen{5, 6};
    button_.ClientToScreen(&screen);
    // Written as plain numbers, so a change to the constants in CPngButton fails here.
    EXPECT_EQ(presses_[0].message, WM_USER + 2080);
    EXPECT_EQ(presses_[0].keys, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(CPoint(presses_[0].at), CPoint(screen));
    EXPECT_EQ(presses_[1].message, WM_USER + 2083);
    // The right press was at (7, 8), 2 pixels right of and below the left press at (5, 6). It adds
    // no click, so the count stays at the two left clicks.
    EXPECT_EQ(CPoint(presses_[1].at), CPoint(screen.x + 2, screen.y + 2));
    EXPECT_EQ(clicks_, 2);

    Hover();
    Leave(button_);
    EXPECT_TRUE(uitest::WaitFor([this] { return leaves_ > 0; }));
}

TEST_F(PngButtonTest, TransparentPointsAreNotPartOfAFilePlayerButton) {
    ASSERT_TRUE(button_.LoadImageFromFile(Strip().c_str()));
    button_.SetNotifyParentClick(true).SetIgnoreTransparentPoints(true);
    // Point 5 of the top row is transparent, so neither press, click nor hover tracking may
    // follow. Point 30 of the same row is opaque and behaves normally.
    Mouse(button_, QEvent::MouseButtonPress, 5, 0, Qt::LeftButton);
    Mouse(button_, QEvent::MouseButtonRelease, 5, 0, Qt::LeftButton);
    Mouse(button_, QEvent::MouseMove, 5, 0);
    EXPECT_TRUE(presses_.empty());
    EXPECT_EQ(clicks_, 0);
    EXPECT_FALSE(button_.IsTracking());
    Mouse(button_, QEvent::MouseButtonPress, 30, 0, Qt::LeftButton);
    Mouse(button_, QEvent::MouseButtonRelease, 30, 0, Qt::LeftButton);
    EXPECT_EQ(presses_.size(), 1u);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(PngButtonTest, ASecondTooltipTextReplacesTheFirst) {
    // A null text creates no tooltip when there is none, and further down it leaves an existing
    // text unchanged.
    button_.SetToolTipText(nullptr, TRUE);
    EXPECT_EQ(button_.GetToolTip(), nullptr);
    button_.SetToolTipText("关闭", TRUE);
    button_.SetToolTipText("清除", TRUE);
    button_.SetToolTipText(nullptr, TRUE);
    ASSERT_NE(button_.GetToolTip(), nullptr);
    // One tool after two texts shows that the second text replaced the first instead of being
    // added beside it.
    ASSERT_EQ(button_.GetToolTip()->GetToolCount(), 1);
    const auto* record = dynamic_cast<const TipDataPlain*>(button_.GetToolTip()->GetRecord(0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->text, "清除");
    // The tooltip goes with the button's window.
    button_.DestroyWindow();
    EXPECT_EQ(button_.GetToolTip(), nullptr);
}

}  // namespace kv_pngbuttontest
