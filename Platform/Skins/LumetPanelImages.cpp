/*
 * Draws the device information dialog's ping button as a four-frame strip and saves it as one PNG.
 */
#include "Platform/Skins/LumetPanelImages.h"

namespace {

// The ping button, 36 x 36 (normal, hover, pressed, disabled): a network globe with a pulse.
QImage PingButton(const skinpaint::Palette& c) {
    return skinpaint::Strip(36, 36, 4, [&](QPainter& p, int frame, QRectF r) {
        // The returned ink varies by frame, while the pulse below keeps the accent colour in all
        // four.
        const QColor ink = skinpaint::GlyphFace(p, c, frame, r.adjusted(1.5, 1.5, -1.5, -1.5), 5,
                                                c.accentDark, QColor(150, 150, 150));
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.6));
        // The globe spans y 8 to 28, so the equator is at 18; narrowing it by 5 on each side gives
        // the 10 wide meridian. Only x follows the frame.
        const QRectF globe(r.left() + 8, 8, 20, 20);
        p.drawEllipse(globe);
        p.drawEllipse(globe.adjusted(5, 0, -5, 0));
        p.drawLine(QPointF(globe.left(), 18), QPointF(globe.right(), 18));
        p.setPen(QPen(c.accent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(r.left() + 4, 31), QPointF(r.left() + 13, 31),
                                  QPointF(r.left() + 16, 27), QPointF(r.left() + 20, 34),
                                  QPointF(r.left() + 23, 31), QPointF(r.left() + 32, 31)}));
    });
}

}  // namespace

bool SaveLumetPanelImages(const skinpaint::Palette& c, const QString& out) {
    return skinpaint::Save(PingButton(c), out, "png", 605);
}
