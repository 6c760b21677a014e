#include "Platform/Skins/SettingsImages.h"

namespace {

using skinpaint::Blank;
using skinpaint::MaskColour;
using skinpaint::Palette;
using skinpaint::Save;
using skinpaint::Strip;

QFont GlyphFont(double pixels, bool bold = true) {
    QFont font("DejaVu Sans");
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    return font;
}

// A small button of one glyph (normal, hover, pressed, disabled).
QImage GlyphButton(const Palette& c, int w, int h, const QString& glyph, double size) {
    return Strip(w, h, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setPen(QPen(c.border.lighter(140), 1));
        p.setBrush(c.face);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        const QColor ink = skinpaint::GlyphFace(p, c, frame, r.adjusted(0.5, 0.5, -0.5, -0.5), 3,
                                                c.faceText, QColor(140, 140, 140));
        p.setFont(GlyphFont(size));
        p.setPen(ink);
        p.drawText(r, Qt::AlignCenter, glyph);
    });
}

// The log page's tab: a band with a lit top edge while chosen; the caption is the button's.
// A function-panel picture: a tile with the module's glyph over its name.
QImage PanelTile(const Palette& c, const QString& glyph, const QString& name) {
    return Strip(120, 110, 4, [&](QPainter& p, int frame, QRectF r) {
        skinpaint::LauncherTile(p, c, frame, r, name, [&] {
            p.setFont(GlyphFont(46));
            p.setPen(frame == 3 ? QColor(140, 140, 140) : frame == 2 ? Qt::white : c.accent);
            p.drawText(QRectF(r.left(), r.top() + 10, r.width(), 70), Qt::AlignCenter, glyph);
        });
    });
}

// A navigation tab with the module's glyph at its left; the name is the button's caption.
QImage NavigationTab(const Palette& c, const QString& glyph) {
    return Strip(124, 27, 4, [&](QPainter& p, int frame, QRectF r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, frame == 2 ? c.bandTop.lighter(130) : frame == 1 ? c.bandTop.lighter(115) : c.bandTop);
        g.setColorAt(1, c.bandBottom);
        p.setPen(QPen(c.outline, 1));
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, 4), 4, 4);
        p.setFont(GlyphFont(14));
        p.setPen(frame == 3 ? QColor(140, 140, 140) : c.glyph);
        p.drawText(QRectF(r.left() + 6, r.top(), 18, r.height()), Qt::AlignCenter, glyph);
    });
}

// An icon on the mask colour, for bitmaps drawn with a transparent colour.
QImage MaskedIcon(const QString& glyph, const QColor& ink, int size) {
    QImage drawn = Blank(size, size);
    {
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(GlyphFont(size * 0.8));
        p.setPen(ink);
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, glyph);
    }
    QImage image(drawn.size(), QImage::Format_RGB32);
    const QImage straight = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = straight.pixel(x, y);
            image.setPixel(x, y, qAlpha(px) >= 128 ? (px | 0xff000000u) : MaskColour().rgb());
        }
    return image;
}

struct ModuleImages {
    QString glyph;
    QString name;  // the module's name, on its tile
    int panel, navigation, menu;  // 0 for none
};

}  // namespace

bool SaveSettingsImages(const Palette& c, const QString& out) {
    bool ok = true;
    const ModuleImages modules[] = {
        {QString::fromUtf8(u8"\u2261"), QString::fromUtf8(u8"日志管理"), 209, 212, 213},
        {QString::fromUtf8(u8"\u2699"), QString::fromUtf8(u8"系统配置"), 246, 247, 248},
        {QString::fromUtf8(u8"\u26A0"), QString(), 0, 293, 294},  // the alarm page has no tile
    };
    for (const ModuleImages& m : modules) {
        // The host loads these as pictures and as bitmaps alike.
        for (const char* kind : {"png", "bitmap"}) {
            if (m.panel) ok &= Save(PanelTile(c, m.glyph, m.name), out, kind, m.panel);
            ok &= Save(NavigationTab(c, m.glyph), out, kind, m.navigation);
            ok &= Save(MaskedIcon(m.glyph, c.accent, 16), out, kind, m.menu);
        }
    }
    ok &= Save(MaskedIcon(QString::fromUtf8(u8"\u266A"), c.faceText, 16), out, "bitmap", 287);
    ok &= Save(MaskedIcon(QString::fromUtf8(u8"\u2699"), c.faceText, 16), out, "bitmap", 288);
    ok &= Save(MaskedIcon(QString::fromUtf8(u8"\u25A4"), c.faceText, 16), out, "bitmap", 290);
    const char* pages[] = {u8"\u00AB", u8"\u2039", u8"\u203A", u8"\u00BB"};
    for (int i = 0; i < 4; ++i)
        ok &= Save(GlyphButton(c, 15, 21, QString::fromUtf8(pages[i]), 13), out, "png", 914 + i);
    ok &= Save(GlyphButton(c, 20, 20, QString::fromUtf8(u8"\u2026"), 12), out, "png", 108);
    ok &= Save(GlyphButton(c, 28, 24, QString::fromUtf8(u8"\u266A"), 14), out, "png", 107);
    return ok;
}
