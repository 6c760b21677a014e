#include "Platform/Skins/KeldaImages.h"

#include <QPainterPath>

#include "Platform/Skins/TreeImages.h"

namespace {

using skinpaint::Blank;
using skinpaint::Palette;
using skinpaint::Strip;

// A film reel with a downward arrow beside it, in a square of side `s` at (x, y).
void Reel(QPainter& p, double x, double y, double s, const QColor& body, const QColor& arrow) {
    p.save();
    p.translate(x, y);
    p.scale(s / 16.0, s / 16.0);
    p.setPen(QPen(body, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1, 1, 11, 11));
    p.setBrush(body);
    p.setPen(Qt::NoPen);
    for (const QPointF& hole : {QPointF(6.5, 3.6), QPointF(3.6, 6.5), QPointF(9.4, 6.5),
                                QPointF(6.5, 9.4)})
        p.drawEllipse(hole, 1.3, 1.3);
    p.setBrush(arrow);
    QPainterPath down;
    down.moveTo(12.2, 7.5);
    down.lineTo(14.2, 7.5);
    down.lineTo(14.2, 11.5);
    down.lineTo(15.8, 11.5);
    down.lineTo(13.2, 15.2);
    down.lineTo(10.6, 11.5);
    down.lineTo(12.2, 11.5);
    down.closeSubpath();
    p.drawPath(down);
    p.restore();
}

// The page's tab buttons: a plain face, a lighter one under the mouse, the accent line when
// selected (pressed), grey when disabled; the button writes its caption over it.
QImage PanelButton(const Palette& c) {
    return Strip(120, 110, 4, [&](QPainter& p, int frame, QRectF r) {
        const QColor body = frame == 3 ? QColor(150, 150, 150) : c.faceText;
        const QColor arrow = frame == 3 ? QColor(150, 150, 150) : c.accent;
        skinpaint::LauncherTile(p, c, frame, r, QString::fromUtf8(u8"录像管理"), [&] {
            Reel(p, r.left() + 32, r.top() + 22, 56, body, frame == 2 ? QColor(Qt::white) : arrow);
        });
    });
}

QImage NavigationTab(const Palette& c) {
    return Strip(124, 27, 4, [&](QPainter& p, int frame, QRectF r) {
        skinpaint::TabFace(p, c, frame, r);
        Reel(p, r.left() + 8, r.top() + 6, 16, c.glyph, c.accent);
    });
}

// Bitmaps carry no transparency: the menu's face colour is their background. The normal
// picture at x 0, the unavailable one at x 16.
QImage MenuPicture(const Palette& c) {
    QImage image = Blank(32, 16);
    image.fill(c.face);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Reel(p, 0, 0, 16, c.faceText, c.accent);
    Reel(p, 16, 0, 16, QColor(150, 150, 150), QColor(150, 150, 150));
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// The record query's button of the record manager and of the playback page, which has no
// caption of its own: a magnifier and "查询" on an accent face; lighter under the mouse, darker
// pressed, grey disabled.
QImage QueryButton(const Palette& c) {
    return Strip(209, 30, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor face = frame == 3   ? QColor(120, 120, 120)
                            : frame == 2 ? c.accentDark
                            : frame == 1 ? c.accent.lighter(115)
                                         : c.accent;
        p.setPen(QPen(face.darker(130), 1));
        p.setBrush(face);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        const QColor ink = frame == 3 ? QColor(200, 200, 200) : QColor(Qt::white);
        const double x = r.left() + 72;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.8));
        p.drawEllipse(QRectF(x, 8, 10, 10));
        p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x + 9, 17), QPointF(x + 13, 21));
        QFont font = p.font();
        font.setPixelSize(14);
        font.setBold(true);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(x + 18, r.top(), 60, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(u8"查询"));
    });
}

}  // namespace

bool SaveKeldaImages(const Palette& c, const QString& out) {
    bool ok = skinpaint::Save(PanelButton(c), out, "png", 244);
    ok &= skinpaint::Save(NavigationTab(c), out, "png", 245);
    ok &= skinpaint::Save(MenuPicture(c), out, "bitmap", 243);
    ok &= skinpaint::Save(QueryButton(c), out, "png", 740);
    // The device panel's tree strips: items (22), check boxes (5) and expand buttons (2).
    ok &= skinpaint::Save(TreeItemStrip(22), out, "bitmap", 241);
    ok &= skinpaint::Save(TreeCheckStrip(c), out, "bitmap", 242);
    ok &= skinpaint::Save(TreeButtonStrip(c), out, "bitmap", 240);
    return ok;
}
