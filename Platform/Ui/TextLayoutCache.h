#pragma once
// Texts a DC drew, kept converted and laid out so that painting the same text again in the
// same font does no conversion, no measuring and no shaping. One cache per thread: a
// painter and its layouts stay on the thread that paints.
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextLayout>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvui {

struct CachedText {
    // One laid-out line: where it stands in the layout and what it covers.
    struct Line {
        qreal advance = 0;  // what alignment places the line by
        qreal ascent = 0;
        QRectF ink;  // the pixels the line covers, around its pen position on its baseline
    };

    QString text;  // converted and, under an ellipsis, elided
    // The lines laid out the way QPainter::drawText lays them out (one, or wrapped at the
    // box's width); without it the text is drawn on the general path (mnemonics, tabs, line
    // breaks, decorations).
    std::unique_ptr<QTextLayout> layout;
    std::vector<Line> lines;
    qreal width = 0;   // the box's width drawText reports
    qreal height = 0;  // of all the lines, unrounded

    // The box drawText(rect, flags, text) gives the laid-out lines.
    QRectF Box(const QRectF& rect, int flags) const;
    // Draws the laid-out lines where drawText(rect, flags, text) would, clipped to the rect
    // only when some pixel of them could fall outside.
    void Draw(QPainter* painter, const QRectF& rect, int flags) const;
};

class TextLayoutCache {
public:
    // Enough for every text of a few full windows; past it the cache starts again.
    static constexpr std::size_t kMaxEntries = 2048;

    static TextLayoutCache& ForThisThread();

    // The entry for these bytes drawn in this font (on a device of this dpi) with these
    // layout flags in a box this wide; nullptr when there is none.
    CachedText* Find(const char* bytes, std::size_t count, const QFont& font, int dpi,
                     unsigned format, int width);
    // Makes the entry for the text the bytes convert to; its lines are laid out in deviceFont
    // (the painter's), wrapped at the width when wrap is set and the text holds no character
    // that only the general path draws.
    CachedText& Insert(const char* bytes, std::size_t count, const QFont& font, int dpi,
                       unsigned format, int width, QString text, const QFont& deviceFont,
                       bool wrap);

    // The box a measure of these bytes in this font with these flags in a box this wide gave;
    // nullptr when they were not measured yet.
    const QSize* FindMeasure(const char* bytes, std::size_t count, const QFont& font,
                             unsigned format, int width);
    void InsertMeasure(const char* bytes, std::size_t count, const QFont& font, unsigned format,
                       int width, QSize box);

    std::size_t Size() const { return entries_.size(); }
    std::size_t MeasureCount() const { return measures_.size(); }
    void Clear() {
        entries_.clear();
        measures_.clear();
    }
    // Off, DCs draw every text on the general path (to compare the two).
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

private:
    struct Key {
        std::string bytes;
        QFont font;
        int dpi = 0;
        unsigned format = 0;
        int width = 0;
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    void SetProbe(const char* bytes, std::size_t count, const QFont& font, int dpi, unsigned format,
                  int width);

    std::unordered_map<Key, std::unique_ptr<CachedText>, KeyHash> entries_;
    std::unordered_map<Key, QSize, KeyHash> measures_;
    Key probe_;  // reused by Find so that a lookup allocates nothing
    bool enabled_ = true;
};

}  // namespace kvui
