/*
 * Tests the kit's text labels: style and alignment codes, what their background is made of,
 * wrapping and single-line text, repainting after a change, and the mouse notices they send. Most
 * checks grab the label as an image and count or compare pixels, using plain colours so that text
 * stands out. PaintedParent fills itself with a known colour, which shows where a label lets its
 * parent through. The fixture records what the parent receives: Kit() lists the kit's messages in
 * order, while points_ and leaves_ hold the mouse positions and the leave messages.
 */
#include <algorithm>

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/LinkFontStatic.h"
#include "UiKit/PowerStatic.h"
#include "UiKit/tests/KitTestSupport.h"

using uitest::PixelAt;

namespace kv_fontstatictest {

constexpr COLORREF kParentColour = RGB(10, 20, 30);

class PaintedParent : public uitest::RecordingWnd {
protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect c;
        GetClientRect(&c);
        dc.FillSolidRect(&c, kParentColour);
    }
};

class FontStaticTest : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(parent_.CreatePopup(CRect(100, 100, 400, 300)));
        parent_.ShowWindow(SW_SHOW);
        parent_.onMessage = [this](UINT message, WPARAM, LPARAM lParam) {
            if (message == WM_MOUSELEAVE) ++leaves_;
            // Relies on the mouse notices having consecutive ids, from left-down to mouse-move.
            // Their lParam points to a POINT, which is copied while the message is being handled.
            if (message >= CFontStatic::kLeftDownMessage &&
                message <= CFontStatic::kMouseMoveMessage) {
                points_.push_back(*reinterpret_cast<POINT*>(lParam));
            }
        };
    }
    void TearDown() override {
        parent_.DestroyWindow();
        KitTest::TearDown();
    }
    std::vector<UINT> Kit() const {
        std::vector<UINT> out;
        for (const auto& r : parent_.received) {
            // System messages lie below WM_USER and are left out, so a test can compare the whole
            // list. WM_MOUSELEAVE is one of them, which is why it has its own counter.
            if (r.message >= WM_USER) out.push_back(r.message);
        }
        return out;
    }
    PaintedParent parent_;
    std::vector<POINT> points_;
    int leaves_ = 0;
};

TEST_F(FontStaticTest, StyleCodesAddUpAndAnyOtherClearsThem) {
    CFontStatic label;
    EXPECT_TRUE(label.IsLeft());
    label.SetAlignment(CFontStatic::kCentred);
    label.SetTextFont("宋体", 14, RGB(0, 0, 0), CFontStatic::kBold);
    // A second call adds its style to the first, so bold is still set afterwards, and the
    // alignment chosen before stays as well.
    label.SetTextFont("宋体", 14, RGB(0, 0, 0), CFontStatic::kItalic);
    EXPECT_TRUE(label.IsBold());
    EXPECT_TRUE(label.IsItalic());
    EXPECT_TRUE(label.IsCentred());
    for (const int code :
         {CFontStatic::kUnderline, CFontStatic::kStrikeOut, CFontStatic::kAntialiased}) {
        label.SetFontStyle(code);
    }
    EXPECT_TRUE(label.IsUnderline() && label.IsStrikeOut() && label.IsAntialiased());
    // Zero is no style code: it clears all five flags and also puts the alignment back to left.
    label.SetFontStyle(0);
    EXPECT_FALSE(label.IsBold() || label.IsItalic() || label.IsUnderline() || label.IsStrikeOut() ||
                 label.IsAntialiased());
    EXPECT_TRUE(label.IsLeft());
    EXPECT_FALSE(label.IsCentred());
    label.SetAlignment(CFontStatic::kRight);
    EXPECT_TRUE(label.IsRight() && !label.IsLeft());
    // An unknown alignment falls back to left; the label was right-aligned just before, so this is
    // a real change.
    label.SetAlignment(7);
    EXPECT_TRUE(label.IsLeft());
}

TEST_F(FontStaticTest, BackgroundIsBitmapThenColourThenFace) {
    CFontStatic label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &parent_, 9));
    // The label gains one background source at a time, and each new one must win: first the system
    // face colour with nothing set, then the colour, then the bitmap over the colour.
    EXPECT_EQ(PixelAt(uitest::Grab(label), 30, 10), GetSysColor(COLOR_BTNFACE));
    label.SetBkColor(RGB(1, 2, 3));
    label.Invalidate();
    EXPECT_EQ(PixelAt(uitest::Grab(label), 30, 10), RGB(1, 2, 3));
    CBitmap bitmap;
    // Makes sure that picture 283 is in the skin, so that a failure further down concerns the
    // label and not the resource.
    ASSERT_TRUE(bitmap.LoadBitmap(skin_, 283));
    // Names the module in which the bitmap number is looked up, so it is set before the number.
    label.SetBitmapInstance(skin_);
    label.SetBkBitmap(283);
    label.Invalidate();
    EXPECT_NE(PixelAt(uitest::Grab(label), 30, 10), RGB(1, 2, 3));
}

TEST_F(FontStaticTest, LabelTextIsDrawnWithAmpersandsAndWraps) {
    CFontStatic label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 60), &parent_, 9));
    label.SetTextFont("宋体", 14, RGB(255, 255, 255), 0);
    label.SetBkColor(RGB(0, 0, 0));
    label.SetText("A&B 抓图成功 录像已保存");
    EXPECT_EQ(label.GetText(), "A&B 抓图成功 录像已保存");
    const QImage shot = uitest::Grab(label);
    int lit = 0;
    // Only the lower half is searched. The font is 14 high, so a single line at the top would not
    // reach row 30, and lit pixels there mean that the text wrapped.
    for (int y = 30; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) lit += PixelAt(shot, x, y) != RGB(0, 0, 0);
    }
    EXPECT_GT(lit, 10);  // the text went on below the first line
}

TEST_F(FontStaticTest, ASingleLineLabelKeepsALongTextOnOneCentredLine) {
    CFontStatic label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 60), &parent_, 9));
    label.SetTextFont("宋体", 14, RGB(255, 255, 255), 0);
    label.SetBkColor(RGB(0, 0, 0));
    label.SetSingleLine(true);
    label.SetText("A&B 抓图成功 录像已保存");
    EXPECT_EQ(label.GetText(), "A&B 抓图成功 录像已保存");
    const QImage shot = uitest::Grab(label);
    // Starting values that the first lit pixel replaces. If nothing is drawn, bottom stays at -1
    // and the ASSERT below stops the test before the averages are used.
    int top = 60, bottom = -1;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (PixelAt(shot, x, y) == RGB(0, 0, 0)) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(bottom, 0) << "no text drawn";
    // With a 14 high font one line spans at most 16 rows, while a second line would go well beyond
    // that.
    EXPECT_LE(bottom - top, 16) << "one line";
    EXPECT_NEAR((top + bottom) / 2.0, 30, 4) << "centred in the height";
}

TEST_F(FontStaticTest, AChangeOfTextFontOrBitmapShowsAtTheNextPaint) {
    CFontStatic label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 40), &parent_, 9));
    label.SetTextFont("宋体", 12, RGB(255, 255, 255), 0);
    label.SetBkColor(RGB(0, 0, 0));
    // Grabs a new image on each call and counts the pixels that differ from the black background.
    const auto lit = [&label] {
        const QImage shot = uitest::Grab(label);
        int count = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 120; ++x) count += PixelAt(shot, x, y) != RGB(0, 0, 0);
        }
        return count;
    };
    label.SetText("A");
    const int one = lit();
    label.SetText("AAAA");
    const int four = lit();
    // A label that reused an earlier drawing would give equal counts, so each step, more letters,
    // a larger font and then bold, must light more pixels than the last.
    EXPECT_GT(four, one);
    label.SetFontHeight(24);
    label.Invalidate();
    const int taller = lit();
    EXPECT_GT(taller, four);
    label.SetFontStyle(CFontStatic::kBold);
    label.Invalidate();
    EXPECT_GT(lit(), taller);

    label.SetBitmapInstance(skin_);
    label.SetBkBitmap(283);
    label.Invalidate();
    // Sampled near the top right corner, away from the short left-aligned text, so the two bitmaps
    // are compared and not the letters.
    const COLORREF first = PixelAt(uitest::Grab(label), 115, 2);
    label.SetBkBitmap(182);
    label.Invalidate();
    EXPECT_NE(PixelAt(uitest::Grab(label), 115, 2), first);
}

TEST_F(FontStaticTest, MouseNoticesCarryScreenPoints) {
    CFontStatic label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 80, 40), &parent_, 9));
    Mouse(label, QEvent::MouseButtonPress, 3, 4, Qt::LeftButton);
    // Notices are off by default; this press must leave nothing behind, or the full list compared
    // below would have an extra entry.
    EXPECT_TRUE(Kit().empty());
    label.SetNotifyParent(true).SetNotifyParentMouseLeave(true);
    Mouse(label, QEvent::MouseButtonPress, 3, 4, Qt::LeftButton);
    Mouse(label, QEvent::MouseButtonRelease, 3, 4, Qt::LeftButton);
    Mouse(label, QEvent::MouseButtonDblClick, 3, 4, Qt::LeftButton);
    Mouse(label, QEvent::MouseButtonPress, 3, 4, Qt::RightButton);
    Mouse(label, QEvent::MouseMove, 3, 4);
    // The ids follow the calls above, not numeric order: press 3000, release 3002, double click
    // 3001, right press 3003, move 3005.
    EXPECT_EQ(Kit(), (std::vector<UINT>{WM_USER + 3000, WM_USER + 3002, WM_USER + 3001,
                                        WM_USER + 3003, WM_USER + 3005}));
    POINT screen{3, 4};
    label.ClientToScreen(&screen);
    // The events are given in the label's coordinates, but the notices must carry the same spot in
    // screen coordinates.
    for (const POINT& p : points_) EXPECT_EQ(CPoint(p), CPoint(screen));
    Leave(label);
    EXPECT_TRUE(uitest::WaitFor([this] { return leaves_ > 0; }));
}

TEST_F(FontStaticTest, LinkTellsItsParentFirstAndSwallowsDoubleClicks) {
    CLinkFontStatic link;
    ASSERT_TRUE(link.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 80, 40), &parent_, 9));
    link.SetNotifyParent(true);
    Mouse(link, QEvent::MouseButtonDblClick, 3, 4, Qt::LeftButton);
    // A plain label would report 3001 for this double click; the link reports nothing.
    EXPECT_TRUE(Kit().empty());
    Mouse(link, QEvent::MouseButtonPress, 3, 4, Qt::LeftButton);
    // One press gives two notices: the link's own comes first and the plain label's second, so a
    // parent hears of the link before the general click.
    EXPECT_EQ(Kit(), (std::vector<UINT>{WM_USER + 1100, WM_USER + 3000}));
}

TEST_F(FontStaticTest, PowerStaticDrawsOnItsParentsBackground) {
    CPowerStatic text;
    ASSERT_TRUE(text.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 40), &parent_, 9));
    EXPECT_EQ(text.GetTextFormat(), 38u);
    text.SetText("旧的文字旧的文字");
    // The short text replaces a long one, so remains of the old text would show in the left part,
    // which is checked below.
    text.SetText("新");
    // The parent is repainted and grabbed, not the label alone, because the label's background
    // comes from the parent.
    parent_.Invalidate();
    const QImage shot = uitest::Grab(parent_);
    // Right-aligned: the left part shows the parent, the right end the white text.
    for (int x = 0; x < 150; ++x) EXPECT_EQ(PixelAt(shot, x, 20), kParentColour) << x;
    int white = 0;
    for (int x = 170; x < 200; ++x) {
        // The parent's red value is 10, so red above 160 marks text, including partly blended
        // glyph edges.
        for (int y = 10; y < 30; ++y) white += GetRValue(PixelAt(shot, x, y)) > 160;
    }
    EXPECT_GT(white, 5);
}

}  // namespace kv_fontstatictest
