#include "Platform/Skins/TreeImages.h"

#include <QPainterPath>

namespace {

using skinpaint::Blank;
using skinpaint::MaskColour;
using skinpaint::Palette;

constexpr int kTreeIcon = 16;   // cell of the item strips
constexpr int kTreeCheck = 13;  // cell of the check-box strip
constexpr int kTreeButton = 11; // cell of the expand-button strip

// Bitmaps with a mask have no partial transparency: a pixel drawn at least half opaque keeps
// its colour, the rest becomes the mask colour. Shapes are drawn smooth on a clear canvas first.
QImage OnMask(const QImage& drawn) {
    QImage image(drawn.size(), QImage::Format_RGB32);
    const QImage straight = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = straight.pixel(x, y);
            image.setPixel(x, y, qAlpha(p) >= 128 ? (p | 0xff000000u) : MaskColour().rgb());
        }
    }
    return image;
}

void Folder(QPainter& p, double x, bool selected) {
    const QColor body = selected ? QColor(252, 208, 96) : QColor(232, 180, 62);
    p.setPen(QPen(body.darker(150), 1));
    p.setBrush(body.darker(112));
    QPainterPath tab;
    tab.moveTo(x + 1.5, 4.5);
    tab.lineTo(x + 6, 4.5);
    tab.lineTo(x + 7.5, 6);
    tab.lineTo(x + 14.5, 6);
    tab.lineTo(x + 14.5, 13.5);
    tab.lineTo(x + 1.5, 13.5);
    tab.closeSubpath();
    p.drawPath(tab);
    QLinearGradient g(0, 7, 0, 14);
    g.setColorAt(0, body.lighter(115));
    g.setColorAt(1, body);
    p.setBrush(g);
    p.drawRect(QRectF(x + 1.5, 7.5, 13, 6));
}

// A box camera on its mount, in the colour of its state; an offline one carries a red cross.
void Camera(QPainter& p, double x, double scale, bool online, bool selected) {
    p.save();
    p.translate(x, 0);
    p.scale(scale, scale);
    QColor body = online ? QColor(62, 168, 96) : QColor(138, 142, 150);
    if (selected) body = body.lighter(125);
    p.setPen(QPen(body.darker(160), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1.5, 4.5, 10, 6), 1.5, 1.5);
    QPainterPath lens;
    lens.moveTo(11.5, 6);
    lens.lineTo(14.5, 4.5);
    lens.lineTo(14.5, 10.5);
    lens.lineTo(11.5, 9);
    lens.closeSubpath();
    p.setBrush(body.darker(125));
    p.drawPath(lens);
    p.fillRect(QRectF(5, 10.5, 2, 3), body.darker(160));
    p.fillRect(QRectF(3, 13, 6, 1.5), body.darker(160));
    if (!online) {
        p.setPen(QPen(QColor(214, 48, 40), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
        p.drawLine(QPointF(14.5, 10), QPointF(10, 14.5));
    }
    p.restore();
}

}  // namespace

// 0 and 1 a department, 2 and 3 an online camera, 16 and 17 an offline camera, each followed
// by its selected form; the other pairs show a device as an online camera does.
QImage TreeItemStrip(int count) {
    return OnMask(skinpaint::Strip(kTreeIcon, kTreeIcon, count, [](QPainter& p, int i, QRectF r) {
        const bool selected = i % 2 == 1;
        if (i < 2)
            Folder(p, r.left(), selected);
        else
            Camera(p, r.left(), 1.0, i < 16 || i > 17, selected);
    }));
}

namespace {

// A small mark in the lower right corner of a camera: what the live view does with it.
void LiveBadge(QPainter& p, double x, int pair) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (pair == 2) {  // playing: a play triangle
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 120, 230));
        p.drawPolygon(QPolygonF({QPointF(x + 9, 9), QPointF(x + 15.5, 12.5), QPointF(x + 9, 16)}));
    } else if (pair == 3) {  // recording: a red dot
        p.setPen(QPen(QColor(120, 16, 12), 1));
        p.setBrush(QColor(228, 40, 32));
        p.drawEllipse(QRectF(x + 9.5, 9.5, 6, 6));
    } else if (pair == 9) {  // talkback: a microphone
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(236, 150, 20));
        p.drawRoundedRect(QRectF(x + 10.5, 8, 4, 6), 2, 2);
        p.setPen(QPen(QColor(236, 150, 20), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(x + 9, 10, 7, 5.5), 180 * 16, 180 * 16);
        p.drawLine(QPointF(x + 12.5, 15.5), QPointF(x + 12.5, 16));
    }
    p.restore();
}

// The live-video panel's 20 images: the strip above with playing (4/5), recording (6/7) and
// talkback (18/19) marked on the online camera.
QImage LiveItemStrip() {
    return OnMask(skinpaint::Strip(kTreeIcon, kTreeIcon, 20, [](QPainter& p, int i, QRectF r) {
        const bool selected = i % 2 == 1;
        if (i < 2) {
            Folder(p, r.left(), selected);
            return;
        }
        Camera(p, r.left(), 1.0, i < 16 || i >= 18, selected);
        LiveBadge(p, r.left(), i / 2);
    }));
}

}  // namespace

// The expand buttons: a boxed plus for a collapsed item, a boxed minus for an expanded one.
QImage TreeButtonStrip(const Palette& c) {
    QImage image(kTreeButton * 2, kTreeButton, QImage::Format_RGB32);
    image.fill(MaskColour());
    QPainter p(&image);
    for (int i = 0; i < 2; ++i) {
        // A 9-pixel box in the middle of the cell, the corners see-through.
        const QRect box(i * kTreeButton + 1, 1, kTreeButton - 2, kTreeButton - 2);
        p.fillRect(box, QColor(120, 124, 132));
        p.fillRect(box.adjusted(1, 1, -1, -1), QColor(248, 248, 250));
        const int mid = kTreeButton / 2;
        p.fillRect(QRect(box.left() + 2, mid, box.width() - 4, 1), c.accentDark);
        if (i == 0) p.fillRect(QRect(box.left() + mid - 1, 3, 1, box.height() - 4), c.accentDark);
    }
    return image;
}

// 0 none, 1 unticked, 2 ticked, 3 and 4 the same under the cursor.
QImage TreeCheckStrip(const Palette& c) {
    QImage image(kTreeCheck * 5, kTreeCheck, QImage::Format_RGB32);
    image.fill(MaskColour());
    QPainter p(&image);
    for (int i = 1; i < 5; ++i) {
        const QRect box(i * kTreeCheck, 0, kTreeCheck, kTreeCheck);
        const bool hot = i >= 3;
        p.fillRect(box, hot ? c.accent : QColor(120, 124, 132));
        p.fillRect(box.adjusted(1, 1, -1, -1), hot ? QColor(255, 250, 240) : QColor(248, 248, 250));
        if (i % 2 == 0) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(c.accentDark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const double x = box.left();
            p.drawPolyline(
                QPolygonF({QPointF(x + 3, 6.5), QPointF(x + 5.5, 9), QPointF(x + 10, 3.5)}));
            p.setRenderHint(QPainter::Antialiasing, false);
        }
    }
    return image;
}

namespace {

// What follows the cursor when a search result is dragged: a camera on an accent tile; the
// cursor holds it at (8, 8).
QImage DragPicture(const Palette& c) {
    QImage image = Blank(32, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.accentDark, 1));
    p.setBrush(c.accent);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 23), 4, 4);
    Camera(p, 4, 1.5, true, true);
    p.end();
    return OnMask(image);
}

// Frames: normal, hover, pressed, disabled. A magnifier in the accent colour, which reads on
// the dark choosers and on the light configuration pages alike.
QImage SearchButton(const Palette& c) {
    return skinpaint::Strip(20, 20, 4, [&](QPainter& p, int frame, QRectF r) {
        const QColor ink = skinpaint::GlyphFace(p, c, frame, r.adjusted(0.5, 0.5, -0.5, -0.5), 3,
                                                c.accentDark, QColor(150, 150, 150));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.8));
        p.drawEllipse(QRectF(r.left() + 4, 4, 8.5, 8.5));
        p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + 11.5, 11.5), QPointF(r.left() + 15.5, 15.5));
    });
}

}  // namespace

bool SaveTreeImages(const Palette& c, const QString& out) {
    using skinpaint::Save;
    bool ok = Save(TreeItemStrip(18), out, "bitmap", 281);
    ok &= Save(TreeButtonStrip(c), out, "bitmap", 280);
    ok &= Save(LiveItemStrip(), out, "bitmap", 191);
    ok &= Save(TreeButtonStrip(c), out, "bitmap", 190);
    ok &= Save(TreeCheckStrip(c), out, "bitmap", 282);
    ok &= Save(DragPicture(c), out, "bitmap", 380);
    ok &= Save(SearchButton(c), out, "png", 691);
    return ok;
}
