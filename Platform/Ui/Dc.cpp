/*
 * Carries out GDI-style drawing calls with a QPainter. Selected objects, colours, background mode
 * and the current position live in the CDC and are applied when something is drawn, so painters
 * can be exchanged beneath them. The painter is either borrowed, as in CPaintDC, or owned, as when
 * a created bitmap is selected into a memory DC. Solid shapes come down to FillRectColour, while
 * DrawText goes through a per-thread cache of measures and layouts. Code that changes the
 * painter's state puts it back, because several DCs may share one painter.
 */
#include "Platform/Ui/Dc.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Pen.h"
#include "Platform/Ui/TextLayoutCache.h"
#include "Platform/Ui/Wnd.h"

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Sizes come from the differences because the right and bottom edges are exclusive: left 10 and
// right 20 give width 10, although QRect::right() then answers 19.
QRect ToQRect(const RECT& r) {
    return QRect(static_cast<int>(r.left), static_cast<int>(r.top),
                 static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
}

// Qt's layout flags for a DrawText format.
int TextFlags(UINT format) {
    // DT_CENTER wins over DT_RIGHT, and DT_SINGLELINE switches word wrapping off. Mnemonics are on
    // unless DT_NOPREFIX is given, so an ampersand in plain text underlines the next character
    // instead of showing.
    int flags = 0;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        // Vertical placement exists for single lines only, as it always did.
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    }
    if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
    if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    return flags;
}

QString TextOf(const char* text, int count, UINT format) {
    if (text == nullptr) return QString();
    // count is in bytes, not characters, so a two-byte GBK character takes two of it. Any negative
    // count reads up to the terminating zero.
    QString q = kvui::ToQString(count < 0 ? std::string(text) : std::string(text, count));
    if (format & DT_SINGLELINE) {
        // A line break becomes one space, not two: "ab\r\ncd" turns into "ab cd".
        q.remove(QLatin1Char('\r'));
        q.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return q;
}

// The text DrawText shows: converted and, for a single line with an ellipsis, elided.
QString ShownText(const char* text, int count, UINT format, const QFont& font, int width) {
    QString q = TextOf(text, count, format);
    if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE))
        q = QFontMetrics(font).elidedText(q, Qt::ElideRight, width);
    return q;
}

const QFont& FontOf(CFont* font) {
    // Static, so that the font handed out for a DC without one does not belong to a local that is
    // gone on return.
    static const CFont none;
    return font ? font->GetQFont() : none.GetQFont();
}

}  // namespace

CDC::CDC() = default;

CDC::CDC(QPainter* painter) { SetPainter(painter, false); }

CDC::~CDC() = default;

void CDC::SetPainter(QPainter* painter, bool owned) {
    // The reset destroys a painter owned before, which ends its painting. For that reason the
    // painter already owned must not be passed in again.
    own_painter_.reset(owned ? painter : nullptr);
    painter_ = painter;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    // The argument is not used. A DC that already has a painter, or is a memory DC already, is
    // refused.
    if (painter_ != nullptr || memory_) return FALSE;
    memory_ = true;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!memory_) return FALSE;
    // The painter goes before the bitmap is let go, so that painting on its image has ended. Font,
    // pen, brush and colours stay selected.
    SetPainter(nullptr, false);
    bitmap_ = nullptr;
    memory_ = false;
    return TRUE;
}

// Only the pointer is kept, here and in the pen and brush overloads, so the object must live as
// long as it is selected.
CFont* CDC::SelectObject(CFont* font) {
    CFont* old = font_;
    font_ = font;
    return old;
}

CPen* CDC::SelectObject(CPen* pen) {
    CPen* old = pen_;
    pen_ = pen;
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    CBrush* old = brush_;
    brush_ = brush;
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    CBitmap* old = bitmap_;
    if (!memory_) return nullptr;
    // The old painter must end before a new one begins, since Qt allows one active painter per
    // image and the same bitmap may be selected again. The bitmap has to outlive its selection,
    // because the owned painter draws straight into its image. One that is not created is
    // remembered, but leaves the DC without a painter.
    SetPainter(nullptr, false);
    bitmap_ = bitmap;
    if (bitmap_ != nullptr && bitmap_->IsCreated()) {
        SetPainter(new QPainter(&bitmap_->Image().GetQImage()), true);
    }
    return old;
}

COLORREF CDC::SetTextColor(COLORREF colour) {
    COLORREF old = text_colour_;
    text_colour_ = colour;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF colour) {
    COLORREF old = bk_colour_;
    bk_colour_ = colour;
    return old;
}

int CDC::SetBkMode(int mode) {
    int old = bk_mode_;
    // An unknown mode changes nothing, and the caller still gets the current one.
    if (mode == TRANSPARENT || mode == OPAQUE) bk_mode_ = mode;
    return old;
}

void CDC::FillRectColour(int x, int y, int cx, int cy, COLORREF colour) {
    // Callers may pass sizes that have shrunk to nothing: the inside of a one-pixel Rectangle with
    // a one-pixel pen comes out as 1 - 2 = -1 and is skipped.
    if (painter_ == nullptr || cx <= 0 || cy <= 0) return;
    painter_->fillRect(QRect(x, y, cx, cy), ToQColor(colour));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
    if (rect == nullptr) return;
    const QRect r = ToQRect(*rect);
    FillRectColour(r.x(), r.y(), r.width(), r.height(), colour);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
    FillRectColour(x, y, cx, cy, colour);
}

BOOL CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (rect == nullptr || brush == nullptr) return FALSE;
    // A null brush paints nothing and still counts as success.
    if (!brush->IsNull()) FillSolidRect(rect, brush->Colour());
    return TRUE;
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    if (rect == nullptr) return;
    const int x = rect->left, y = rect->top;
    const int cx = rect->right - rect->left, cy = rect->bottom - rect->top;
    // The top and left strips stop one pixel short, which leaves the top right and bottom left
    // corners to bottomRight. For a 10 by 5 box at the origin the top strip covers x 0 to 8, and
    // the right strip takes x 9 over the full height.
    FillRectColour(x, y, cx - 1, 1, topLeft);
    FillRectColour(x, y, 1, cy - 1, topLeft);
    FillRectColour(x + cx - 1, y, 1, cy, bottomRight);
    FillRectColour(x, y + cy - 1, cx, 1, bottomRight);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    if (painter_ == nullptr) return FALSE;
    const bool nullPen = pen_ != nullptr && pen_->Style() == PS_NULL;
    const CBrush* brush = brush_ != nullptr ? brush_ : CBrush::Stock(WHITE_BRUSH);
    const int w = right - left, h = bottom - top;
    if (nullPen) {
        // Without an outline the rectangle is one pixel smaller, as it always was.
        if (!brush->IsNull()) FillRectColour(left, top, w - 1, h - 1, brush->Colour());
        return TRUE;
    }
    // The outline lies wholly inside the rectangle. With a width of 10 and a pen of 3, the strips
    // take 3 pixels on either side and the fill gets the 4 between them.
    const int pw = pen_ != nullptr ? pen_->Width() : 1;
    const COLORREF pc = pen_ != nullptr ? pen_->Colour() : RGB(0, 0, 0);
    if (!brush->IsNull())
        FillRectColour(left + pw, top + pw, w - 2 * pw, h - 2 * pw, brush->Colour());
    if (pen_ != nullptr && pen_->Style() != PS_SOLID) {
        QPen pen(ToQColor(pc));
        pen.setStyle(pen_->Style() == PS_DOT ? Qt::DotLine : Qt::DashLine);
        painter_->save();
        painter_->setPen(pen);
        painter_->setBrush(Qt::NoBrush);
        // QPainter's outline with a thin pen covers one pixel more than the size it is given, so w
        // - 1 makes it end on the last pixel inside: a width of 10 from 0 ends at x 9.
        painter_->drawRect(QRect(left, top, w - 1, h - 1));
        painter_->restore();
        return TRUE;
    }
    FillRectColour(left, top, w, pw, pc);
    FillRectColour(left, bottom - pw, w, pw, pc);
    FillRectColour(left, top, pw, h, pc);
    FillRectColour(right - pw, top, pw, h, pc);
    return TRUE;
}

BOOL CDC::Rectangle(LPCRECT rect) {
    return rect != nullptr && Rectangle(rect->left, rect->top, rect->right, rect->bottom);
}

CPoint CDC::MoveTo(int x, int y) {
    CPoint old = position_;
    position_ = CPoint(x, y);
    return old;
}

BOOL CDC::LineTo(int x, int y) {
    const CPoint from = position_;
    // The position moves even when nothing can be drawn, so a chain of LineTo calls keeps its
    // corners.
    position_ = CPoint(x, y);
    if (painter_ == nullptr) return FALSE;
    if (pen_ != nullptr && pen_->Style() == PS_NULL) return TRUE;
    const COLORREF pc = pen_ != nullptr ? pen_->Colour() : RGB(0, 0, 0);
    const int pw = pen_ != nullptr ? pen_->Width() : 1;
    if (from.y == y && pw == 1) {
        // The start pixel is drawn and the end pixel left out in both directions. From 4 to 10 the
        // strip begins at 4 and covers 4 to 9; from 10 to 4 it begins at 5 and covers 5 to 10. A
        // line of no length has width 0 and draws nothing.
        const int l = std::min<int>(from.x, x + (x < from.x ? 1 : 0));
        FillRectColour(l, y, std::abs(x - static_cast<int>(from.x)), 1, pc);
        return TRUE;
    }
    if (from.x == x && pw == 1) {
        const int t = std::min<int>(from.y, y + (y < from.y ? 1 : 0));
        FillRectColour(x, t, 1, std::abs(y - static_cast<int>(from.y)), pc);
        return TRUE;
    }
    painter_->save();
    painter_->setPen(QPen(ToQColor(pc), pw));
    painter_->drawLine(QPoint(from.x, from.y), QPoint(x, y));
    painter_->restore();
    return TRUE;
}

int CDC::DrawText(const std::string& text, LPRECT rect, UINT format) {
    return DrawText(text.c_str(), static_cast<int>(text.size()), rect, format);
}

// Takes one of three ways. DT_CALCRECT only measures and needs no painter. Text whose layout is
// already cached is drawn at once, with just the pen changed. Other text is drawn between save and
// restore, after being put into the cache where that is allowed, either from its new layout or by
// QPainter itself.
int CDC::DrawText(const char* text, int count, LPRECT rect, UINT format) {
    if (rect == nullptr || text == nullptr) return 0;
    const QFont& font = FontOf(font_);
    const int flags = TextFlags(format);
    const QRect r = ToQRect(*rect);

    kvui::TextLayoutCache& cache = kvui::TextLayoutCache::ForThisThread();
    // The cache is asked with the raw bytes and their length, so a hit avoids the conversion to
    // QString as well.
    const std::size_t size = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    if (format & DT_CALCRECT) {
        // A wall of captions measures the same text at the same width over and over.
        const UINT measureFormat = format & (DT_SINGLELINE | DT_WORDBREAK | DT_NOPREFIX |
                                             DT_EXPANDTABS | DT_CENTER | DT_RIGHT);
        // Only wrapped text depends on the width; 0 for the rest lets one entry serve rectangles
        // of every width. An empty rectangle still wraps at one pixel.
        const int measureWidth = wrap ? std::max(r.width(), 1) : 0;
        const QSize* kept = cache.Enabled()
                                ? cache.FindMeasure(text, size, font, measureFormat, measureWidth)
                                : nullptr;
        QSize measured;
        if (kept != nullptr) {
            measured = *kept;
        } else {
            const QString q = TextOf(text, count, format);
            const QFontMetrics metrics(font);
            // INT_MAX / 4 serves as no limit while leaving room to add the rectangle's origin
            // without overflow. Unwrapped text is measured from the top left, since centring it in
            // so large a space would carry the box far away.
            const QRect box =
                wrap ? metrics.boundingRect(QRect(r.left(), r.top(), measureWidth, INT_MAX / 4),
                                            flags, q)
                     : metrics.boundingRect(QRect(r.left(), r.top(), INT_MAX / 4, INT_MAX / 4),
                                            flags & ~(Qt::AlignHCenter | Qt::AlignRight |
                                                      Qt::AlignVCenter | Qt::AlignBottom),
                                            q);
            measured = box.size();
            if (cache.Enabled())
                cache.InsertMeasure(text, size, font, measureFormat, measureWidth, measured);
        }
        // Left and top stay as the caller set them; only the far edges move.
        rect->right = rect->left + measured.width();
        rect->bottom = rect->top + measured.height();
        return measured.height();
    }
    if (painter_ == nullptr) return 0;
    const bool elide = (format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE);

    // The same text in the same font is converted, elided and laid out once.
    const bool cacheable = cache.Enabled() && painter_->layoutDirection() != Qt::RightToLeft;
    // Part of the key because the same font can take another pixel size on a device of another
    // resolution.
    const int dpi = painter_->device()->logicalDpiY();
    // Alignment and clipping are left out of the key, as they are applied on drawing: a centred
    // and a left-aligned caption can share one layout.
    const UINT layoutFormat =
        format & (DT_SINGLELINE | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX | DT_EXPANDTABS);
    // Plain text in rectangles 80 and 120 wide shares the entry for width 0, while elided or
    // wrapped text gets one for each width.
    const int width = elide || wrap ? r.width() : 0;
    const kvui::CachedText* cached =
        cacheable ? cache.Find(text, size, font, dpi, layoutFormat, width) : nullptr;
    if (cached != nullptr && cached->layout) {
        // A laid-out line carries its font and clips itself where it could overflow: only the
        // pen is the painter's, and it is put back as it was.
        const QRect box = cached->Box(QRectF(r), flags).toAlignedRect();
        // No clip is set on this path, so the background is cut to the rectangle by hand unless
        // DT_NOCLIP is given.
        if (bk_mode_ == OPAQUE)
            painter_->fillRect((format & DT_NOCLIP) ? box : box & r, ToQColor(bk_colour_));
        const QColor colour = ToQColor(text_colour_);
        const QPen pen = painter_->pen();
        const bool penDiffers = pen != QPen(colour);
        if (penDiffers) painter_->setPen(colour);
        cached->Draw(painter_, QRectF(r), flags);
        if (penDiffers) painter_->setPen(pen);
        return box.height();
    }

    painter_->save();
    painter_->setFont(font);
    // Intersecting keeps a clip the painter already has; replacing it would let text spill outside
    // the area being painted.
    if (!(format & DT_NOCLIP)) painter_->setClipRect(r, Qt::IntersectClip);
    // This comes after setFont, so that painter_->font() is the font as the painter holds it for
    // its device. An entry found without a layout is not inserted again; its converted text is
    // used below.
    if (cacheable && cached == nullptr) {
        cached =
            &cache.Insert(text, size, font, dpi, layoutFormat, width,
                          ShownText(text, count, format, font, r.width()), painter_->font(), wrap);
    }
    QRect box;
    if (cached != nullptr && cached->layout) {
        box = cached->Box(QRectF(r), flags).toAlignedRect();
        if (bk_mode_ == OPAQUE) painter_->fillRect(box, ToQColor(bk_colour_));
        painter_->setPen(ToQColor(text_colour_));
        cached->Draw(painter_, QRectF(r), flags);
    } else {
        const QString q =
            cached != nullptr ? cached->text : ShownText(text, count, format, font, r.width());
        // Text on a transparent background is laid out once: the drawing tells the box it took.
        if (bk_mode_ == OPAQUE) {
            // The fill has to precede the text, so an opaque background needs the box worked out
            // beforehand.
            box = painter_->boundingRect(r, flags, q);
            painter_->fillRect(box, ToQColor(bk_colour_));
        }
        painter_->setPen(ToQColor(text_colour_));
        painter_->drawText(r, flags, q, &box);
    }
    painter_->restore();
    return box.height();
}

BOOL CDC::TextOut(int x, int y, const char* text, int count) {
    if (painter_ == nullptr || text == nullptr) return FALSE;
    const QString q = TextOf(text, count, 0);
    const QFont& font = FontOf(font_);
    const QFontMetrics metrics(font);
    painter_->save();
    painter_->setFont(font);
    if (bk_mode_ == OPAQUE) {
        painter_->fillRect(QRect(x, y, metrics.horizontalAdvance(q), metrics.height()),
                           ToQColor(bk_colour_));
    }
    painter_->setPen(ToQColor(text_colour_));
    // QPainter places text by its baseline: y 20 with an ascent of 12 puts the baseline at 32, so
    // y is the top of the line.
    painter_->drawText(QPoint(x, y + metrics.ascent()), q);
    painter_->restore();
    return TRUE;
}

CSize CDC::GetTextExtent(const char* text, int count) const {
    if (text == nullptr) return CSize();
    const QFontMetrics metrics(FontOf(font_));
    const QString q = TextOf(text, count, DT_SINGLELINE);
    // The same measure DrawText lays lines out with.
    const QRect box = metrics.boundingRect(QRect(0, 0, INT_MAX / 4, INT_MAX / 4),
                                           Qt::AlignLeft | Qt::AlignTop, q);
    // The advance counts trailing spaces, so it tells where following text would begin. Mnemonics
    // are not interpreted here: an ampersand is measured as a character.
    return CSize(metrics.horizontalAdvance(q), box.height());
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    if (metrics == nullptr) return FALSE;
    metrics->tmAscent = QFontMetrics(FontOf(font_)).ascent();
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
    // Equal sizes on both sides keep StretchBlt from smoothing, so the pixels are copied as they
    // are.
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                     int widthSrc, int heightSrc, DWORD rop) {
    if (painter_ == nullptr || source == nullptr || source->bitmap_ == nullptr || rop != SRCCOPY) {
        return FALSE;
    }
    const QImage& image = source->bitmap_->Image().GetQImage();
    painter_->save();
    // Source mode replaces the target's pixels, alpha included, instead of blending over them.
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform,
                            width != widthSrc || height != heightSrc);
    painter_->drawImage(QRect(x, y, width, height), image, QRect(xSrc, ySrc, widthSrc, heightSrc));
    painter_->restore();
    return TRUE;
}

void CDC::DrawImage(const KvImage& image, int x, int y) {
    if (painter_ == nullptr || image.IsNull()) return;
    // The composition mode is left as the painter has it, normally source-over, so transparent
    // parts let the background show, unlike in StretchBlt.
    painter_->drawImage(QPoint(x, y), image.GetQImage());
}

void CDC::DrawImage(const KvImage& image, const RECT& target, const RECT& source) {
    if (painter_ == nullptr || image.IsNull()) return;
    const QRect to = ToQRect(target);
    const QRect from = ToQRect(source);
    if (to.isEmpty() || from.isEmpty()) return;
    painter_->save();
    // Qt samples clamped at the picture's edges, which is what mirrored edges gave: no seams.
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, to.size() != from.size());
    painter_->drawImage(to, image.GetQImage(), from);
    painter_->restore();
}

void CDC::FillTiled(const KvImage& image, const RECT& target) {
    if (painter_ == nullptr || image.IsNull()) return;
    painter_->save();
    // A fixed origin makes neighbouring fills join without a step: with a tile 16 wide, a target
    // starting at x 20 begins at the tile's column 4.
    painter_->setBrushOrigin(0, 0);
    painter_->fillRect(ToQRect(target), QBrush(image.GetQImage()));
    painter_->restore();
}

CPaintDC::CPaintDC(CWnd* wnd) {
    QPainter* painter = wnd != nullptr ? wnd->TakePaintPainter() : nullptr;
    if (painter == nullptr) return;
    // Set only when a painter was really handed over, so the destructor gives back exactly what
    // was taken.
    wnd_ = wnd;
    SetPainter(painter, false);
}

CPaintDC::~CPaintDC() {
    if (wnd_ != nullptr) wnd_->GiveBackPaintPainter();
}
