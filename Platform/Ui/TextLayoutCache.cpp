/*
 * Keeps converted texts and their finished line layouts so that a repeated draw can skip
 * conversion, measuring and shaping. A caller looks a text up with Find and on a miss calls
 * Insert, which lays it out when it is plain; Box and Draw then place the stored lines in a
 * rectangle. An entry without a layout still keeps the converted text, for the general path.
 * Measured sizes sit in a second map that shares the key type and the lookup probe. Each thread
 * has its own cache, so nothing is locked.
 */
#include "Platform/Ui/TextLayoutCache.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <functional>

namespace kvui {

namespace text_layout_cache {

// Characters drawText treats specially (mnemonics, tabs, line breaks, length variants) and
// right-to-left script: texts holding one stay on the general path.
bool IsPlainLine(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL) return false;
        if (u == u'&' || u == u'\t' || u == u'\n' || u == u'\r' || u == 0x9c ||
            u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
            return false;
        }
    }
    return true;
}

void ClearMainThreadCache() { TextLayoutCache::ForThisThread().Clear(); }

}  // namespace text_layout_cache

// Aligns the block of all lines as one box: a text 40 wide in a rect 100 wide starts at 0, 30 or
// 60 for left, centre or right. A text larger than the rect gets a negative offset when centred or
// right aligned, so it starts before the rect.
QRectF CachedText::Box(const QRectF& rect, int flags) const {
    qreal x = 0, y = 0;
    if (flags & Qt::AlignRight)
        x = rect.width() - width;
    else if (flags & Qt::AlignHCenter)
        x = (rect.width() - width) / 2;
    if (flags & Qt::AlignBottom)
        y = rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        y = (rect.height() - height) / 2;
    return QRectF(rect.x() + x, rect.y() + y, width, height);
}

// An entry without a layout has no lines either, so both loops do nothing and no text appears; the
// caller has to check the layout and take the general path.
void CachedText::Draw(QPainter* painter, const QRectF& rect, int flags) const {
    const QRectF box = Box(rect, flags);
    // Each line is placed by its own advance, as drawText places it.
    auto origin = [&](const Line& line) {
        qreal x = 0;
        if (flags & Qt::AlignRight)
            x = rect.width() - line.advance;
        else if (flags & Qt::AlignHCenter)
            x = (rect.width() - line.advance) / 2;
        // Only the block's top goes in here, because QTextLine::draw adds the line's own position
        // within the layout.
        return QPointF(rect.x() + x, box.y());
    };
    bool clip = false;
    for (std::size_t i = 0; i < lines.size() && !(flags & Qt::TextDontClip) && !clip; ++i) {
        // The whole pixels the glyphs touch, and one more to the right and below: a glyph
        // placed at a fraction of a pixel is rendered up to a pixel wider than its outline.
        const QPointF at = origin(lines[i]);
        // The ink rectangle is relative to the baseline, so the line's top and its ascent are
        // added to reach it.
        const QRectF outline = lines[i].ink.translated(
            at.x(), at.y() + layout->lineAt(static_cast<int>(i)).y() + lines[i].ascent);
        const QRectF covered(
            QPointF(std::floor(outline.left()), std::floor(outline.top())),
            QPointF(std::ceil(outline.right()) + 1, std::ceil(outline.bottom()) + 1));
        // An outline from 10.2 to 49.6 covers 10 to 51, so a rect that ends at 50 needs the clip.
        clip = !rect.contains(covered);
    }
    if (clip) {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        layout->lineAt(static_cast<int>(i)).draw(painter, origin(lines[i]));
    if (clip) painter->restore();
}

namespace {

// Lays the entry's text out as drawText does: left aligned, each line on the first whole pixel
// past the one before and its leading; an unwrapped line counts its trailing spaces and must
// hold the whole text. False (nothing kept) when it does not.
bool LayOut(CachedText& entry, const QFont& font, bool wrap, int width) {
    auto layout = std::make_unique<QTextLayout>(entry.text, font);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::WordWrap);
    if (!wrap) option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    // Keeps the shaped glyphs after endLayout, so later draws need not shape again.
    layout->setCacheEnabled(true);
    const QFontMetricsF metrics(font);
    const qreal leading = metrics.leading();
    const qreal lineWidth = wrap ? std::max(0, width) : 0x01000000;
    qreal height = -leading, widest = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        // Unrounded, as drawText centres and bottom-aligns by it (height() is rounded up).
        height += line.ascent() + line.descent();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout->endLayout();
    // Nothing has been written to the entry yet, so a failure leaves it without lines and layout.
    if (layout->lineCount() == 0 || (!wrap && layout->lineCount() != 1)) return false;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QString part =
            wrap ? entry.text.mid(line.textStart(), line.textLength()) : entry.text;
        entry.lines.push_back(
            {line.horizontalAdvance(), line.ascent(), metrics.tightBoundingRect(part)});
    }
    entry.width = widest;
    entry.height = height;
    entry.layout = std::move(layout);
    return true;
}

}  // namespace

TextLayoutCache& TextLayoutCache::ForThisThread() {
    thread_local TextLayoutCache cache;
    thread_local bool registered = false;
    // A call made before the application exists leaves the flag unset, so a later one on the main
    // thread still registers.
    if (!registered && QCoreApplication::instance() != nullptr &&
        QCoreApplication::instance()->thread() == QThread::currentThread()) {
        // Layouts hold fonts: they go before the application that owns the fonts.
        qAddPostRoutine(text_layout_cache::ClearMainThreadCache);
        registered = true;
    }
    return cache;
}

bool TextLayoutCache::Key::operator==(const Key& other) const {
    return dpi == other.dpi && format == other.format && width == other.width &&
           bytes == other.bytes && font == other.font;
}

std::size_t TextLayoutCache::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<std::string>()(key.bytes);
    h ^= qHash(key.font) + 0x9e3779b9 + (h << 6) + (h >> 2);
    h ^= (static_cast<std::size_t>(key.format) << 1) ^ (static_cast<std::size_t>(key.width) << 20) ^
         static_cast<std::size_t>(key.dpi);
    return h;
}

void TextLayoutCache::SetProbe(const char* bytes, std::size_t count, const QFont& font, int dpi,
                               unsigned format, int width) {
    // assign reuses the string's buffer, and the explicit count lets the bytes hold zeros.
    probe_.bytes.assign(bytes, count);
    probe_.font = font;
    probe_.dpi = dpi;
    probe_.format = format;
    probe_.width = width;
}

CachedText* TextLayoutCache::Find(const char* bytes, std::size_t count, const QFont& font, int dpi,
                                  unsigned format, int width) {
    SetProbe(bytes, count, font, dpi, format, width);
    const auto it = entries_.find(probe_);
    // Entries live on the heap, so the pointer survives rehashing but not a clear or a replacement
    // of the same key.
    return it == entries_.end() ? nullptr : it->second.get();
}

CachedText& TextLayoutCache::Insert(const char* bytes, std::size_t count, const QFont& font,
                                    int dpi, unsigned format, int width, QString text,
                                    const QFont& deviceFont, bool wrap) {
    // Drops every entry at the limit, so pointers from earlier Find and Insert calls must not be
    // used after this call.
    if (entries_.size() >= kMaxEntries) entries_.clear();
    auto entry = std::make_unique<CachedText>();
    entry->text = std::move(text);
    const bool decorated =
        deviceFont.underline() || deviceFont.strikeOut() || deviceFont.overline();
    if (!decorated && !entry->text.isEmpty() && text_layout_cache::IsPlainLine(entry->text))
        LayOut(*entry, deviceFont, wrap, width);
    // The key holds the font the caller asked for, not deviceFont; the dpi keeps entries for
    // different devices apart.
    Key key{std::string(bytes, count), font, dpi, format, width};
    CachedText& made = *entry;
    entries_[std::move(key)] = std::move(entry);
    return made;
}

const QSize* TextLayoutCache::FindMeasure(const char* bytes, std::size_t count, const QFont& font,
                                          unsigned format, int width) {
    // Measures carry no dpi; the 0 must match the one InsertMeasure stores.
    SetProbe(bytes, count, font, 0, format, width);
    const auto it = measures_.find(probe_);
    return it == measures_.end() ? nullptr : &it->second;
}

void TextLayoutCache::InsertMeasure(const char* bytes, std::size_t count, const QFont& font,
                                    unsigned format, int width, QSize box) {
    if (measures_.size() >= kMaxEntries) measures_.clear();
    measures_[Key{std::string(bytes, count), font, 0, format, width}] = box;
}

}  // namespace kvui
