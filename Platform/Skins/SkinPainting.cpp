/*
 * Draws the parts that the skin's pictures share and writes finished images out by kind and
 * identifier. Strip lays the frames of one picture side by side and calls back for each, and the
 * callback can pass its painter, frame number and rectangle on to the face, cross and tile
 * painters. Frames count from 0: normal, hover, pressed or chosen, disabled. Except in
 * LauncherTile, the pen and brush a helper sets stay set for its caller.
 */
#include "Platform/Skins/SkinPainting.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainterPath>
#include <cstdio>

namespace skinpaint {

// The colours are matched to Palette by position, so a swapped pair still compiles; CyanoPalette
// keeps the same order.
Palette NoctaPalette() {
    return {QColor(58, 61, 67), QColor(30, 32, 36),   QColor(88, 92, 100),  QColor(40, 42, 47),
            QColor(16, 17, 19), QColor(240, 150, 40), QColor(196, 112, 20), QColor(210, 212, 216),
            QColor(70, 73, 80), QColor(230, 232, 236), QColor(240, 150, 40)};
}

Palette CyanoPalette() {
    return {QColor(46, 140, 230), QColor(18, 96, 190),   QColor(120, 186, 250),
            QColor(30, 112, 204), QColor(10, 70, 150),   QColor(0, 120, 215),
            QColor(0, 88, 170),   QColor(255, 255, 255), QColor(214, 230, 245),
            QColor(24, 50, 90),   QColor(255, 170, 40)};
}

QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    return image;
}

QImage Strip(int frameWidth, int height, int frames,
             const std::function<void(QPainter&, int, QRectF)>& draw) {
    QImage image = Blank(frameWidth * frames, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The painter is neither moved nor clipped: frame 2 of a 20-pixel strip gets a rectangle
    // starting at x 40, and a pen or font left by one frame carries into the next.
    for (int i = 0; i < frames; ++i) draw(p, i, QRectF(i * frameWidth, 0, frameWidth, height));
    return image;
}

void Cross(QPainter& p, const QRectF& r, double inset, const QColor& colour, double width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + inset, r.top() + inset),
               QPointF(r.right() - inset, r.bottom() - inset));
    p.drawLine(QPointF(r.right() - inset, r.top() + inset),
               QPointF(r.left() + inset, r.bottom() - inset));
}

QColor GlyphFace(QPainter& p, const Palette& c, int frame, const QRectF& face, double radius,
                 const QColor& normal, const QColor& disabled) {
    // Only hover and press draw a face, and they drop the pen, so the returned ink has to be set
    // after this call.
    if (frame == 3) return disabled;
    if (frame != 1 && frame != 2) return normal;
    p.setPen(Qt::NoPen);
    p.setBrush(frame == 1 ? c.accent : c.accentDark);
    p.drawRoundedRect(face, radius, radius);
    return Qt::white;
}

void TabFace(QPainter& p, const Palette& c, int frame, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    const QColor top = frame == 2   ? c.bandTop.lighter(130)
                       : frame == 1 ? c.bandTop.lighter(115)
                                    : c.bandTop;
    g.setColorAt(0, top);
    g.setColorAt(1, c.bandBottom);
    QPainterPath path;
    // Runs 4 pixels below the tab, so the lower rounded corners fall outside a strip's image and
    // the tab stands open at the bottom.
    path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, 4), 4, 4);
    p.setPen(QPen(c.outline, 1));
    p.setBrush(g);
    p.drawPath(path);
    if (frame == 2) p.fillRect(QRectF(r.left() + 2, r.top() + 1, r.width() - 4, 2), c.chosen);
}

void LauncherFace(QPainter& p, const Palette& c, int frame, const QRectF& r) {
    p.setPen(QPen(frame == 1 ? c.accent : c.border, frame == 1 ? 2 : 1));
    p.setBrush(frame == 2 ? c.accentDark : c.face);
    p.drawRoundedRect(r.adjusted(4, 4, -4, -4), 8, 8);
}

void LauncherTile(QPainter& p, const Palette& c, int frame, const QRectF& r, const QString& name,
                  const std::function<void()>& glyph) {
    LauncherFace(p, c, frame, r);
    // The glyphs fill about the middle 75 pixels of a tile; shrunk about the top centre they
    // leave the lower 35 pixels to the name.
    constexpr double kGlyphScale = 0.66;
    p.save();
    const QPointF anchor(r.center().x(), r.top() + 6);
    // Scales about the anchor, which stays in place: on a 110-pixel tile y 80 becomes 6 + 74 x
    // 0.66, about 55, clear of the name's box at 70.
    p.translate(anchor);
    p.scale(kGlyphScale, kGlyphScale);
    p.translate(-anchor);
    glyph();
    p.restore();
    p.save();
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(frame == 3 ? QColor(150, 150, 150) : frame == 2 ? QColor(Qt::white) : c.faceText);
    p.drawText(QRectF(r.left() + 6, r.bottom() - 40, r.width() - 12, 28), Qt::AlignCenter, name);
    p.restore();
}

bool Save(const QImage& image, const QString& folder, const char* kind, int id) {
    // Each kind has its own folder, so a picture and a bitmap can share an identifier.
    const QString sub = folder + "/" + kind;
    QDir().mkpath(sub);
    const QString ext = QString(kind) == "bitmap" ? "bmp" : "png";
    const QString path = QString("%1/%2.%3").arg(sub).arg(id).arg(ext);
    // The package is drawn into an empty folder: an image already there was drawn by another
    // window's code under the same identifier, and one of the two would be lost.
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "SkinMaker: %s %d is drawn twice\n", kind, id);
        return false;
    }
    return image.save(path);
}

}  // namespace skinpaint
