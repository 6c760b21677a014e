#include "Platform/Ui/TextLayoutCache.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>
#include <QThread>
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

void CachedText::Draw(QPainter* painter, const QRectF& rect, int flags) const {
    const QRectF box = Box(rect, flags);
    qreal x = 0;
    if (flags & Qt::AlignRight)
        x = rect.width() - advance;
    else if (flags & Qt::AlignHCenter)
        x = (rect.width() - advance) / 2;
    const QPointF at(rect.x() + x, box.y());
    // The whole pixels the glyphs touch, and one more to the right and below: a glyph placed
    // at a fraction of a pixel is rendered up to a pixel wider than its outline.
    const QRectF outline = ink.translated(at.x(), at.y() + ascent);
    const QRectF covered(QPointF(std::floor(outline.left()), std::floor(outline.top())),
                         QPointF(std::ceil(outline.right()) + 1, std::ceil(outline.bottom()) + 1));
    const bool clip = !(flags & Qt::TextDontClip) && !rect.contains(covered);
    if (clip) {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    layout->lineAt(0).draw(painter, at);
    if (clip) painter->restore();
}

TextLayoutCache& TextLayoutCache::ForThisThread() {
    thread_local TextLayoutCache cache;
    thread_local bool registered = false;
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

CachedText* TextLayoutCache::Find(const char* bytes, std::size_t count, const QFont& font, int dpi,
                                  unsigned format, int width) {
    probe_.bytes.assign(bytes, count);
    probe_.font = font;
    probe_.dpi = dpi;
    probe_.format = format;
    probe_.width = width;
    const auto it = entries_.find(probe_);
    return it == entries_.end() ? nullptr : it->second.get();
}

CachedText& TextLayoutCache::Insert(const char* bytes, std::size_t count, const QFont& font,
                                    int dpi, unsigned format, int width, QString text,
                                    const QFont& deviceFont, bool singleLine) {
    if (entries_.size() >= kMaxEntries) entries_.clear();
    auto entry = std::make_unique<CachedText>();
    entry->text = std::move(text);
    const bool decorated =
        deviceFont.underline() || deviceFont.strikeOut() || deviceFont.overline();
    if (singleLine && !decorated && !entry->text.isEmpty() &&
        text_layout_cache::IsPlainLine(entry->text)) {
        // As drawText lays a line out: left aligned, trailing spaces counted, no wrapping.
        auto layout = std::make_unique<QTextLayout>(entry->text, deviceFont);
        QTextOption option;
        option.setAlignment(Qt::AlignLeft);
        option.setTextDirection(Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        const bool oneLine = !layout->createLine().isValid();
        layout->endLayout();
        if (oneLine) {
            entry->width = line.naturalTextWidth();
            entry->advance = line.horizontalAdvance();
            // Unrounded, as drawText centres and bottom-aligns by it (height() is rounded up).
            entry->height = line.ascent() + line.descent();
            entry->ascent = line.ascent();
            entry->ink = QFontMetricsF(deviceFont).tightBoundingRect(entry->text);
            entry->layout = std::move(layout);
        }
    }
    Key key{std::string(bytes, count), font, dpi, format, width};
    CachedText& made = *entry;
    entries_[std::move(key)] = std::move(entry);
    return made;
}

}  // namespace kvui
