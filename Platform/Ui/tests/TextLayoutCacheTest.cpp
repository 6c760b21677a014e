/*
 * Compares text drawn with the text layout cache against the general path, by pixels and by
 * returned height. Paint does this work for the first three tests: it clears the cache, switches
 * it on or off, draws a case twice and looks up whether a layout was kept. The other tests call
 * DrawText directly and check kept measures, the painter's state and the number of entries. The
 * tests share the thread's cache, so each starts by clearing it, and whoever switches it off
 * switches it on again.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/TextLayoutCache.h"

namespace text_layout_cache_test {

struct TextCase {
    const char* name;
    std::string text;  // GBK
    // The cases use negative values, which in a LOGFONT ask for the height of the characters, not
    // of the whole line cell.
    int fontHeight;    // pixels, LOGFONT style
    int weight;
    BYTE underline;
    const char* face;
    UINT format;
    CRect rect;
    bool opaque;
    bool laidOut;  // drawn from the kept layout, not on the general path
};

// Reads up to the terminating zero, so it takes only zero-terminated text such as a u"" literal.
std::string Gbk(const char16_t* text) { return kvui::FromQString(QString::fromUtf16(text)); }

// Four cases expect no kept layout: a caption with & prefixes, a text with a line break, an
// underlined font and an empty text. Leaving out DT_NOPREFIX is not enough by itself:
// "wrap_one_line" has no & in its text and is still laid out. The others vary alignment, wrapping,
// clipping and background, so that each meets both Latin and Chinese text or a box that is too
// small somewhere in the list.
std::vector<TextCase> Cases() {
    const UINT line = DT_SINGLELINE | DT_NOPREFIX;
    return {
        {"ascii_left", "Camera 01", -12, FW_NORMAL, 0, "DejaVu Sans", line | DT_VCENTER,
         CRect(3, 2, 120, 22), false, true},
        {"chinese_bottom", Gbk(u"录像回放"), -15, FW_NORMAL, 0, "WenQuanYi Micro Hei",
         line | DT_BOTTOM, CRect(3, 0, 90, 29), true, true},
        {"chinese_left", Gbk(u"大门口摄像机"), -12, FW_NORMAL, 0, "WenQuanYi Micro Hei",
         line | DT_VCENTER, CRect(1, 1, 130, 24), false, true},
        {"mixed_centre_odd", Gbk(u"通道 3 - 东侧"), -13, FW_NORMAL, 0, "WenQuanYi Micro Hei",
         line | DT_CENTER | DT_VCENTER, CRect(0, 0, 131, 23), false, true},
        {"right_bold", "192.168.1.64", -14, FW_BOLD, 0, "DejaVu Sans", line | DT_RIGHT | DT_BOTTOM,
         CRect(2, 0, 127, 25), false, true},
        {"right_trailing_space", "Trailing  ", -12, FW_NORMAL, 0, "DejaVu Sans",
         line | DT_RIGHT | DT_VCENTER, CRect(0, 0, 100, 21), false, true},
        {"elided", Gbk(u"一个很长很长的设备名称 Long device name"), -12, FW_NORMAL, 0,
         "WenQuanYi Micro Hei", line | DT_VCENTER | DT_END_ELLIPSIS, CRect(4, 3, 97, 20), false,
         true},
        {"opaque_centre", "Online", -12, FW_NORMAL, 0, "DejaVu Sans", line | DT_CENTER | DT_VCENTER,
         CRect(5, 4, 90, 25), true, true},
        {"opaque_chinese_right", Gbk(u"离线"), -16, FW_BOLD, 0, "WenQuanYi Micro Hei",
         line | DT_RIGHT | DT_VCENTER, CRect(0, 0, 77, 27), true, true},
        {"too_wide_clipped", "A caption wider than its box", -12, FW_NORMAL, 0, "DejaVu Sans",
         line | DT_CENTER | DT_VCENTER | DT_NOCLIP, CRect(20, 0, 80, 20), false, true},
        {"too_wide_opaque_clipped", "An opaque caption wider than its box", -12, FW_NORMAL, 0,
         "DejaVu Sans", line | DT_CENTER | DT_VCENTER, CRect(20, 0, 80, 20), true, true},
        {"too_wide_opaque_noclip", "An opaque caption wider than its box", -12, FW_NORMAL, 0,
         "DejaVu Sans", line | DT_VCENTER | DT_NOCLIP, CRect(20, 0, 80, 20), true, true},
        {"descenders_tight_box", "Wyjgq|", -14, FW_BOLD, 0, "DejaVu Sans", line | DT_BOTTOM,
         CRect(0, 0, 50, 15), false, true},
        {"top_multiline_flags", "Top", -12, FW_NORMAL, 0, "DejaVu Sans", DT_NOPREFIX,
         CRect(0, 0, 60, 30), false, true},
        {"mnemonic", "&File && more", -12, FW_NORMAL, 0, "DejaVu Sans", DT_SINGLELINE,
         CRect(0, 0, 120, 20), false, false},
        {"word_wrap", "several words that wrap onto lines", -12, FW_NORMAL, 0, "DejaVu Sans",
         DT_WORDBREAK | DT_NOPREFIX, CRect(0, 0, 70, 60), true, true},
        {"wrap_centre_chinese", Gbk(u"东门入口 北侧通道摄像机"), -13, FW_NORMAL, 0,
         "WenQuanYi Micro Hei", DT_WORDBREAK | DT_CENTER | DT_EDITCONTROL, CRect(2, 1, 71, 30),
         false, true},
        {"wrap_right_trailing_spaces", "right  aligned  words  ", -12, FW_BOLD, 0, "DejaVu Sans",
         DT_WORDBREAK | DT_RIGHT | DT_NOPREFIX, CRect(3, 0, 63, 31), true, true},
        {"wrap_one_line", Gbk(u"东门入口"), -12, FW_NORMAL, 0, "WenQuanYi Micro Hei",
         DT_WORDBREAK | DT_CENTER, CRect(0, 4, 120, 24), false, true},
        {"wrap_word_wider_than_box", "Unbreakableword and more", -12, FW_NORMAL, 0, "DejaVu Sans",
         DT_WORDBREAK | DT_CENTER | DT_NOPREFIX, CRect(10, 0, 50, 31), false, true},
        {"wrap_line_break", "two\nlines", -12, FW_NORMAL, 0, "DejaVu Sans",
         DT_WORDBREAK | DT_NOPREFIX, CRect(0, 0, 70, 31), false, false},
        {"underlined", "link", -12, FW_NORMAL, 1, "DejaVu Sans", line | DT_VCENTER,
         CRect(0, 0, 60, 20), false, false},
        {"empty_opaque", "", -12, FW_NORMAL, 0, "DejaVu Sans", line, CRect(0, 0, 60, 20), true,
         false},
    };
}

// What one run of Paint leaves for comparison: the whole bitmap, the height returned by the second
// DrawText, and whether the cache held a layout afterwards.
struct Painted {
    QImage image;
    int height = 0;
    bool laidOut = false;
};

// Paints the case twice on one DC (the second time from the cache when it is on).
Painted Paint(const TextCase& c, bool cached) {
    kvui::TextLayoutCache& cache = kvui::TextLayoutCache::ForThisThread();
    // Entries from an earlier case must go, so that the first drawing below fills the cache and
    // the second one reads from it.
    cache.Clear();
    cache.SetEnabled(cached);
    LOGFONT lf;
    lf.lfHeight = c.fontHeight;
    lf.lfWeight = c.weight;
    lf.lfUnderline = c.underline;
    // Cuts a face name that is too long for the array and still ends it with a zero.
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", c.face);
    CFont font;
    EXPECT_TRUE(font.CreateFontIndirect(&lf));
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 140, 64));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 140, 64, RGB(250, 250, 250));
    dc.SelectObject(&font);
    dc.SetTextColor(RGB(20, 40, 200));
    dc.SetBkColor(RGB(255, 220, 0));
    dc.SetBkMode(c.opaque ? OPAQUE : TRANSPARENT);
    Painted painted;
    for (int i = 0; i < 2; ++i) {
        CRect r = c.rect;
        // The second drawing goes 32 pixels lower in the same 64-pixel bitmap, so the image shows
        // the filling and the reusing draw together. Each round starts from a fresh copy of the
        // box.
        r.OffsetRect(0, i * 32);
        painted.height = dc.DrawText(c.text, &r, c.format);
    }
    // Rebuilds the key under which DrawText keeps the entry. Only flags that change the layout
    // belong to it; alignment and DT_NOCLIP are left out, because they only affect where and how
    // the finished lines are painted. If this mask and the cache's own key drift apart, Find
    // returns null and laidOut comes out false.
    const UINT layoutFormat =
        c.format & (DT_SINGLELINE | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX | DT_EXPANDTABS);
    // DT_SINGLELINE wins over DT_WORDBREAK, so only the latter alone makes the width count.
    const bool wrap = (c.format & DT_WORDBREAK) && !(c.format & DT_SINGLELINE);
    // The width is part of the key only when the text wraps or is elided, and is 0 otherwise.
    // "elided" is looked up with 97 - 4 = 93, while "ascii_left" uses 0 whatever its box.
    const kvui::CachedText* entry = cache.Find(
        c.text.data(), c.text.size(), font.GetQFont(), bitmap.Image().GetQImage().logicalDpiY(),
        layoutFormat, (c.format & DT_END_ELLIPSIS) || wrap ? c.rect.Width() : 0);
    // An entry may exist without a layout, which also counts as not laid out.
    painted.laidOut = entry != nullptr && entry->layout != nullptr;
    dc.DeleteDC();
    cache.SetEnabled(true);
    // A deep copy, so the result does not depend on the local bitmap.
    painted.image = bitmap.Image().GetQImage().copy();
    return painted;
}

TEST(TextLayoutCache, CachedDrawingPaintsTheSamePixelsAsTheGeneralPath) {
    for (const TextCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Painted plain = Paint(c, false);
        const Painted cached = Paint(c, true);
        EXPECT_EQ(cached.height, plain.height);
        EXPECT_EQ(cached.laidOut, c.laidOut);
        EXPECT_FALSE(plain.laidOut);
        EXPECT_TRUE(cached.image == plain.image);
        // Two blank images would be equal as well, so at least one pixel must differ from the one
        // at the lower left. Empty text has nothing to paint and starts as true.
        bool inked = c.text.empty();
        for (int y = 0; y < plain.image.height() && !inked; ++y)
            for (int x = 0; x < plain.image.width() && !inked; ++x)
                inked = plain.image.pixel(x, y) != plain.image.pixel(0, 63);
        EXPECT_TRUE(inked);
    }
}

// Boxes from a little too small to a little too large around each text, at fractional
// centred positions too: wherever the line is left unclipped it paints what the clip would.
TEST(TextLayoutCache, BoxesAroundTheEdgeOfTheTextPaintTheSamePixels) {
    const UINT line = DT_SINGLELINE | DT_NOPREFIX;
    for (const std::string& text : {std::string("Wyjgq|"), Gbk(u"北京东站摄像机 17")}) {
        for (const UINT align :
             {UINT(DT_LEFT), UINT(DT_CENTER | DT_VCENTER), UINT(DT_RIGHT | DT_BOTTOM)}) {
            // Each step of 9 shifts a centred line by 4.5 pixels, so whole and half pixel
            // positions alternate. Heights run one by one from 11 to 17 around the 12-pixel font.
            for (int w = 40; w <= 130; w += 9) {
                for (int h = 11; h <= 17; ++h) {
                    const TextCase c{"edge",
                                     text,
                                     -12,
                                     FW_NORMAL,
                                     0,
                                     "WenQuanYi Micro Hei",
                                     line | align,
                                     CRect(1, 1, 1 + w, 1 + h),
                                     false,
                                     true};
                    SCOPED_TRACE(testing::Message() << align << " " << w << "x" << h);
                    // Only the images are compared here; the expected laidOut value in the case is
                    // not read.
                    EXPECT_TRUE(Paint(c, true).image == Paint(c, false).image);
                }
            }
        }
    }
}

// Wrapped captions at widths from one word a line to all on one, over boxes too short for
// them too: the kept lines land where drawText puts them, and a measure gives what it gave.
TEST(TextLayoutCache, WrappedTextsAtEveryWidthPaintAndMeasureAsTheGeneralPath) {
    for (const std::string& text :
         {Gbk(u"东门入口 北侧通道"), std::string("Gate 3 east entrance camera")}) {
        for (const UINT align : {UINT(DT_LEFT), UINT(DT_CENTER), UINT(DT_RIGHT)}) {
            // The widths go from 8 to 127, and each step of 7 shifts a centred line by 3.5 pixels.
            for (int w = 8; w <= 130; w += 7) {
                // The 9-pixel box is lower than the 12-pixel font and is drawn opaque through h ==
                // 9 below; the 30-pixel box is drawn transparent.
                for (const int h : {9, 30}) {
                    const TextCase c{"wrap",
                                     text,
                                     -12,
                                     FW_NORMAL,
                                     0,
                                     "WenQuanYi Micro Hei",
                                     DT_WORDBREAK | DT_EDITCONTROL | align,
                                     CRect(1, 1, 1 + w, 1 + h),
                                     h == 9,
                                     true};
                    SCOPED_TRACE(testing::Message()
                                 << text << " " << align << " " << w << "x" << h);
                    const Painted plain = Paint(c, false), cached = Paint(c, true);
                    EXPECT_TRUE(cached.image == plain.image);
                    EXPECT_EQ(cached.height, plain.height);
                    EXPECT_TRUE(cached.laidOut);
                }
            }
        }
    }
}

TEST(TextLayoutCache, AMeasureIsKeptAndGivesTheBoxOfTheFirst) {
    kvui::TextLayoutCache& cache = kvui::TextLayoutCache::ForThisThread();
    cache.Clear();
    CFont font;
    // The size is in tenths of a point, so 110 means 11 points.
    ASSERT_TRUE(font.CreatePointFont(110, "宋体"));
    CDC dc;
    dc.SelectObject(&font);
    const std::string text = Gbk(u"东门入口 北侧通道摄像机");
    for (const UINT format :
         {UINT(DT_WORDBREAK | DT_CENTER | DT_CALCRECT), UINT(DT_SINGLELINE | DT_CALCRECT)}) {
        for (const int w : {20, 60, 200}) {
            SCOPED_TRACE(testing::Message() << format << " " << w);
            // The reference comes from the general path. Switching the cache off must not drop
            // what it has kept, or the count at the end would fall short of 4.
            cache.SetEnabled(false);
            CRect plain(5, 7, 5 + w, 100);
            const int plainHeight = dc.DrawText(text, &plain, format);
            cache.SetEnabled(true);
            // The first round stores the measure and the second takes it from the cache.
            for (int i = 0; i < 2; ++i) {
                // DT_CALCRECT writes the result into the rectangle, so each round needs a new one.
                // The origin (5, 7) is not zero, which shows that a kept size is placed at the
                // caller's corner.
                CRect kept(5, 7, 5 + w, 100);
                EXPECT_EQ(dc.DrawText(text, &kept, format), plainHeight);
                EXPECT_EQ(kept, plain);
            }
        }
    }
    // A single line measures the same at every width.
    EXPECT_EQ(cache.MeasureCount(), 4u);
}

TEST(TextLayoutCache, DrawingFromTheCacheLeavesThePainterAsItWas) {
    kvui::TextLayoutCache& cache = kvui::TextLayoutCache::ForThisThread();
    cache.Clear();
    QImage image(100, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    const QPen pen(QColor(1, 2, 3), 3);
    const QFont font("DejaVu Sans", 20);
    // Pen, font and clip are set before the DC wraps the painter, and differ from what the DC
    // draws with, so a setting that is not put back shows up below.
    painter.setPen(pen);
    painter.setFont(font);
    painter.setClipRect(QRect(5, 5, 60, 30));
    CDC dc(&painter);
    dc.SetTextColor(RGB(200, 0, 0));
    // The repeated caption is drawn from the entry of its first round. The long one does not fit
    // the 40-pixel box and, without DT_NOCLIP, has to be clipped, which is where the painter's own
    // clip could get lost.
    for (const char* text : {"Camera 01", "Camera 01", "A caption wider than its box"}) {
        CRect r(0, 0, 40, 20);
        dc.DrawText(text, -1, &r, DT_SINGLELINE | DT_VCENTER);
        dc.DrawText(text, -1, &r, DT_SINGLELINE | DT_VCENTER);
        EXPECT_EQ(painter.pen(), pen) << text;
        EXPECT_EQ(painter.font(), font) << text;
        EXPECT_EQ(painter.clipBoundingRect(), QRectF(5, 5, 60, 30)) << text;
    }
    // Six drawings of two different texts leave two entries.
    EXPECT_EQ(cache.Size(), 2u);
}

TEST(TextLayoutCache, ARepaintReusesTheEntryAndTheCacheStaysWithinItsBound) {
    kvui::TextLayoutCache& cache = kvui::TextLayoutCache::ForThisThread();
    cache.Clear();
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 80, 20));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.SetBkMode(TRANSPARENT);
    CRect r(0, 0, 80, 20);
    dc.DrawText(std::string("Camera 01"), &r, DT_SINGLELINE | DT_VCENTER);
    dc.DrawText(std::string("Camera 01"), &r, DT_SINGLELINE | DT_CENTER);
    EXPECT_EQ(cache.Size(), 1u);  // alignment places a line, it does not lay it out again

    // Every number makes a new text, so the loop offers 500 entries more than the cache may hold.
    // The bound is checked after each drawing, not just at the end, so a brief overshoot fails
    // too.
    for (std::size_t i = 0; i < kvui::TextLayoutCache::kMaxEntries + 500; ++i) {
        dc.DrawText("Camera " + std::to_string(i), &r, DT_SINGLELINE);
        ASSERT_LE(cache.Size(), kvui::TextLayoutCache::kMaxEntries);
    }
    // Making room must not leave the cache empty, which the upper bound alone would accept.
    EXPECT_GT(cache.Size(), 0u);
    dc.DeleteDC();
}

}  // namespace text_layout_cache_test
