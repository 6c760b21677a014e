/*
 * Checks drawing, text, fonts, regions and paint DCs against the pixel rules of GDI. Most drawing
 * tests paint into a small bitmap through a memory DC and read single pixels back. Fonts, regions
 * and text conversion are checked through their own results, without drawing. The last test uses a
 * real window, because it concerns the state that several DCs of one paint share.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Pen.h"
#include "Platform/Ui/Rgn.h"
#include "Platform/Ui/tests/UiTestSupport.h"

using uitest::PixelAt;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory DC over a white bitmap, the way window code paints off screen.
class MemoryDc : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bitmap_.CreateCompatibleBitmap(nullptr, 60, 40));
        ASSERT_TRUE(dc_.CreateCompatibleDC(nullptr));
        // The bitmap has to be selected before the fill, which gives every test a known white
        // ground.
        dc_.SelectObject(&bitmap_);
        dc_.FillSolidRect(0, 0, 60, 40, kWhite);
    }
    COLORREF At(int x, int y) { return PixelAt(bitmap_.Image().GetQImage(), x, y); }
    // Columns holding any pixel that is not white.
    std::pair<int, int> InkColumns() {
        // Stays -1 when the whole image is white, which callers have to check before using the
        // columns.
        int first = -1, last = -1;
        const QImage& image = bitmap_.Image().GetQImage();
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (PixelAt(image, x, y) != kWhite) {
                    if (first < 0) first = x;
                    last = x;
                    // One coloured pixel is enough to count the column.
                    break;
                }
            }
        }
        return {first, last};
    }
    CBitmap bitmap_;
    CDC dc_;
};

TEST_F(MemoryDc, RectangleAndLinesLeaveTheirRightAndBottomEdgesOut) {
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    dc_.SelectObject(&pen);
    dc_.SelectObject(&brush);
    // Covers columns 10 to 19 and rows 10 to 15; the pen draws the outermost pixels and the brush
    // fills the rest.
    dc_.Rectangle(10, 10, 20, 16);
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(19, 15), kRed);
    EXPECT_EQ(At(15, 12), kBlue);
    EXPECT_EQ(At(20, 12), kWhite);
    EXPECT_EQ(At(15, 16), kWhite);

    dc_.MoveTo(30, 30);
    dc_.LineTo(40, 30);
    EXPECT_EQ(At(30, 30), kRed);
    EXPECT_EQ(At(39, 30), kRed);
    EXPECT_EQ(At(40, 30), kWhite);

    // Red goes to the top and left edges, blue to the right and bottom ones. The last column is 53
    // and the last row 11, and blue wins at the corners where the two colours meet.
    dc_.Draw3dRect(CRect(44, 2, 54, 12), kRed, kBlue);
    EXPECT_EQ(At(44, 2), kRed);
    EXPECT_EQ(At(53, 2), kBlue);  // the top right pixel belongs to the right edge
    EXPECT_EQ(At(44, 11), kBlue);
    EXPECT_EQ(At(48, 6), kWhite);
}

TEST_F(MemoryDc, ImagesDrawNaturalStretchedAndTiledFromTheOrigin) {
    KvImage tile;
    tile.Create(4, 4);
    tile.GetQImage().fill(QColor(0, 0, 255));
    // One red pixel in the corner of a blue tile shows where each copy of the tile begins.
    tile.GetQImage().setPixelColor(0, 0, QColor(255, 0, 0));

    dc_.DrawImage(tile, 2, 2);
    EXPECT_EQ(At(2, 2), kRed);
    EXPECT_EQ(At(5, 5), kBlue);
    EXPECT_EQ(At(6, 6), kWhite);

    // The source rectangle starts at (1, 1) and so leaves the red pixel out; the remaining 3 by 3
    // blue pixels are stretched to 20 by 20.
    dc_.DrawImage(tile, CRect(10, 0, 30, 20), CRect(1, 1, 4, 4));
    EXPECT_EQ(At(10, 0), kBlue);
    EXPECT_EQ(At(29, 19), kBlue);
    EXPECT_EQ(At(30, 20), kWhite);

    // Tiles line up with the DC's origin, not with the rectangle's corner.
    dc_.FillTiled(tile, CRect(34, 22, 50, 38));
    // Tiles of 4 pixels counted from the origin begin at multiples of 4, so red falls on (36, 24)
    // and (40, 28). The rectangle's own corner (34, 22) is pixel (2, 2) of a tile, hence blue.
    EXPECT_EQ(At(36, 24), kRed);
    EXPECT_EQ(At(40, 28), kRed);
    EXPECT_EQ(At(34, 22), kBlue);
    EXPECT_EQ(At(33, 24), kWhite);
}

TEST_F(MemoryDc, TextLayoutFollowsTheFormatFlags) {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, "宋体"));
    dc_.SelectObject(&font);
    // A length of -1 means that the text runs to its terminator.
    const CSize one = dc_.GetTextExtent("WWW", -1);

    CRect calc(0, 0, 1000, 0);
    // DT_CALCRECT only measures: it changes the rectangle to fit the text and draws nothing.
    const int height = dc_.DrawText("WWW", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.Width(), one.cx);
    EXPECT_EQ(height, one.cy);

    // Just wide enough for one word, so three words need three lines; the check below allows 3
    // pixels less than three full heights.
    CRect wrapped(0, 0, one.cx + 2, 0);
    const int wrappedHeight = dc_.DrawText("WWW WWW WWW", -1, &wrapped, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(wrappedHeight, 3 * one.cy - 3);

    // A prefix character shows as nothing unless DT_NOPREFIX.
    CRect prefixed(0, 0, 1000, 0), literal(0, 0, 1000, 0);
    dc_.DrawText("&W", -1, &prefixed, DT_SINGLELINE | DT_CALCRECT);
    dc_.DrawText("&W", -1, &literal, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_LT(prefixed.Width(), literal.Width());

    // With an opaque background the area behind the letters could count as ink as well.
    dc_.SetBkMode(TRANSPARENT);
    CRect box(0, 0, 60, 40);
    dc_.DrawText("WW", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const auto ink = InkColumns();
    ASSERT_GE(ink.first, 0);
    // Columns run from 0 to 59, so their middle is 29.5; the tolerance leaves room for the side
    // bearings of the letters.
    EXPECT_NEAR((ink.first + ink.second) / 2.0, 29.5, 2.0);
}

TEST_F(MemoryDc, OpaqueTextFillsItsBackground) {
    dc_.SetBkColor(kBlue);
    CRect box(0, 0, 60, 40);
    dc_.DrawText("W", -1, &box, DT_SINGLELINE);
    // Read at the left edge of the text, where the background shows rather than the letter. In
    // transparent mode the same pixel keeps the white below it.
    EXPECT_EQ(At(0, 1), kBlue);
    dc_.FillSolidRect(0, 0, 60, 40, kWhite);
    dc_.SetBkMode(TRANSPARENT);
    dc_.DrawText("W", -1, &box, DT_SINGLELINE);
    EXPECT_EQ(At(0, 1), kWhite);
}

// At 96 dots per inch a point is 96 / 72 pixels, and sizes are given in tenths of a point: 90
// gives 12, 100 gives 13.33 and so 13, 110 gives 14.67 and so 15. LOGFONT states a character
// height as a negative number.
TEST(Fonts, PointSizesAndPixelHeightsGiveTheirPixelSizes) {
    struct Case {
        int tenths;
        long lfHeight;
    };
    for (const Case c : {Case{90, -12}, Case{100, -13}, Case{110, -15}, Case{120, -16}}) {
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(c.tenths, "宋体"));
        LOGFONT lf;
        font.GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight, c.lfHeight) << c.tenths;
        EXPECT_EQ(font.GetQFont().pixelSize(), -c.lfHeight) << c.tenths;
        EXPECT_EQ(kvui::ToQString(lf.lfFaceName), QString::fromUtf16(u"宋体"));
    }
    CFont cell;
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfWeight = FW_BOLD;
    ASSERT_TRUE(cell.CreateFontIndirect(&lf));
    EXPECT_EQ(cell.GetQFont().pixelSize(), 16);
    EXPECT_TRUE(cell.GetQFont().bold());
    EXPECT_FALSE(cell.CreateFontIndirect(&lf));  // a created font stays as it is
}

TEST(Regions, RoundRectangleHasItsCornersCut) {
    CRgn region;
    // The corner ellipses are 10 wide and high, so each corner is rounded over about 5 pixels: (1,
    // 0) is cut off while (5, 0) and (3, 3) are inside. The right and bottom bounds are exclusive,
    // which makes (200, 50) the last column still inside.
    ASSERT_TRUE(region.CreateRoundRectRgn(0, 0, 201, 101, 10, 10));
    RECT box;
    EXPECT_EQ(region.GetRgnBox(&box), COMPLEXREGION);
    EXPECT_EQ(CRect(box), CRect(0, 0, 201, 101));
    struct Case {
        int x, y;
        bool inside;
    };
    for (const Case c :
         {Case{0, 0, false}, Case{1, 0, false}, Case{0, 1, false}, Case{200, 0, false},
          Case{0, 100, false}, Case{200, 100, false}, Case{5, 0, true}, Case{0, 5, true},
          Case{100, 0, true}, Case{100, 50, true}, Case{200, 50, true}, Case{3, 3, true}}) {
        EXPECT_EQ(region.PtInRegion(c.x, c.y), c.inside ? TRUE : FALSE) << c.x << "," << c.y;
    }
}

TEST(Texts, GbkMeetsQtAtTheBoundary) {
    EXPECT_EQ(kvui::ToQString(std::string("用户日志")), QString::fromUtf16(u"用户日志"));
    EXPECT_EQ(kvui::FromQString(QString::fromUtf16(u"关闭")), std::string("关闭"));
    // Bytes that are not GBK do not vanish silently.
    EXPECT_FALSE(kvui::ToQString(std::string("a\x81", 2)).isEmpty());
    uitest::RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup(CRect(0, 0, 10, 10)));
    wnd.SetWindowText("系统提示");
    EXPECT_EQ(wnd.GetQWidget()->windowTitle(), QString::fromUtf16(u"系统提示"));
    EXPECT_EQ(wnd.GetWindowText(), std::string("系统提示"));
}

// A window whose erase and first paint DC leave the painter translated and clipped, and
// whose second paint DC fills the whole client area.
class PaintDcStateWnd : public uitest::RecordingWnd {
protected:
    BOOL OnEraseBkgnd(CDC* dc) override {
        Spoil(*dc);
        return TRUE;
    }
    void OnPaint() override {
        {
            // The inner block ends this DC before the second is made, so the second shows whether
            // the first one's state was left behind.
            CPaintDC first(this);
            Spoil(first);
        }
        CPaintDC second(this);
        CRect client;
        GetClientRect(&client);
        // With a leftover translation and clip this fill would reach only a 5 by 5 patch and leave
        // the rest of the client area as it was.
        second.FillSolidRect(&client, kBlue);
        ++paints;
    }

public:
    int paints = 0;

private:
    static void Spoil(CDC& dc) {
        // A DC may come without a painter, and then there is no state to change.
        if (dc.GetPainter() == nullptr) return;
        dc.GetPainter()->translate(10, 10);
        dc.GetPainter()->setClipRect(0, 0, 5, 5);
        dc.FillSolidRect(0, 0, 5, 5, kRed);
    }
};

TEST(PaintDcs, EachDcOfAPaintStartsFromTheStateThePaintBeganWith) {
    uitest::RecordingWnd host;
    ASSERT_TRUE(host.CreatePopup(CRect(0, 0, 60, 40)));
    PaintDcStateWnd wnd;
    ASSERT_TRUE(wnd.CreateChild(&host, CRect(0, 0, 40, 30)));
    host.ShowWindow(SW_SHOW);
    ASSERT_TRUE(uitest::WaitFor([&] { return wnd.paints > 0; }));
    const QImage painted = uitest::Painted(wnd);
    ASSERT_FALSE(painted.isNull());
    // (12, 12) lies in the red patch, which covers 10 to 14 both ways after the translation; the
    // other points lie outside it, where a leftover clip would keep the blue out.
    for (const QPoint p : {QPoint(0, 0), QPoint(12, 12), QPoint(39, 29), QPoint(3, 25)})
        EXPECT_EQ(PixelAt(painted, p.x(), p.y()), kBlue) << p.x() << "," << p.y();
}

}  // namespace
