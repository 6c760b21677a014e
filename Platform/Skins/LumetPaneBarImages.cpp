/*
 * Builds the live pane's button strips by joining one shared background routine with
 * interchangeable glyphs. SaveLumetPaneBarImages passes each glyph to BarButton, which draws it in
 * four frames, and saves the strip under its number. Ptz and CloseCross are plain functions used
 * as glyphs, while Microphone and Padlock return a closure for the state asked for.
 */
#include "Platform/Skins/LumetPaneBarImages.h"

#include <QPainterPath>
#include <functional>

namespace lumetpanebarimages {

using skinpaint::Palette;
using Glyph = std::function<void(QPainter&, const QRectF&, const QColor&)>;

// Four frames of a glyph on the bars' band colours: normal, hover, pressed, disabled.
QImage BarButton(const Palette& c, int w, int h, const Glyph& glyph) {
    return skinpaint::Strip(w, h, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        // GlyphFace returns the colour for this frame, so the glyphs need not know which frame
        // they are drawn in.
        const QColor colour = skinpaint::GlyphFace(p, c, frame, r.adjusted(1, 1, -1, -1), 3,
                                                   c.glyph, QColor(110, 110, 110));
        glyph(p, r, colour);
    });
}

// QRectF keeps fractions: in a 24 x 23 frame at 0, 0 a 6 x 9 box lands at (9, 7).
QRectF Centre(const QRectF& r, double w, double h) {
    return QRectF(r.center().x() - w / 2, r.center().y() - h / 2, w, h);
}

// Four arrow heads round a dot: the pan and tilt cross.
void Ptz(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF m = r.center();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(m, 2.2, 2.2);
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Restored for each head, otherwise the shifts and quarter turns would add up.
        p.save();
        p.translate(m);
        p.rotate(90.0 * quarter);
        QPainterPath head;
        head.moveTo(0, -8);
        head.lineTo(3.5, -4.5);
        head.lineTo(-3.5, -4.5);
        head.closeSubpath();
        p.drawPath(head);
        p.restore();
    }
}

// A microphone on its stand; crossed out while talkback runs (the button ends it).
Glyph Microphone(bool crossed) {
    // The flag is captured by value because the closure is used after this function has returned.
    return [crossed](QPainter& p, const QRectF& r, const QColor& ink) {
        const QRectF body = Centre(r, 6, 9).translated(0, -2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(body, 3, 3);
        p.setPen(QPen(ink, 1.4));
        p.setBrush(Qt::NoBrush);
        // The lower half of an ellipse 2.5 wider than the body on each side, which forms the
        // cradle.
        p.drawArc(QRectF(body.left() - 2.5, body.top() + 2, body.width() + 5, body.height() + 1),
                  180 * 16, 180 * 16);
        p.drawLine(QPointF(r.center().x(), body.bottom() + 1.5),
                   QPointF(r.center().x(), body.bottom() + 4));
        p.drawLine(QPointF(r.center().x() - 3, body.bottom() + 4),
                   QPointF(r.center().x() + 3, body.bottom() + 4));
        if (crossed) {
            p.setPen(QPen(QColor(220, 60, 50), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(r.center().x() - 6, r.center().y() - 6),
                       QPointF(r.center().x() + 6, r.center().y() + 6));
        }
    };
}

// A padlock, its shackle closed or swung open.
Glyph Padlock(bool open) {
    return [open](QPainter& p, const QRectF& r, const QColor& ink) {
        const QRectF body = Centre(r, 11, 8).translated(0, 3);
        p.setPen(QPen(ink, 1.6));
        p.setBrush(Qt::NoBrush);
        const double lift = open ? 3 : 0;
        const QRectF shackle(body.left() + 2, body.top() - 6 - lift, 7, 10);
        QPainterPath arc;
        arc.moveTo(shackle.left(), body.top() - lift + (open ? 0 : 0));
        arc.lineTo(shackle.left(), shackle.top() + 3.5);
        // The left leg stops at half the height of this 7 x 7 box, exactly where the arc begins.
        arc.arcTo(QRectF(shackle.left(), shackle.top(), 7, 7), 180, -180);
        // In a 24 x 23 frame the body's top is 10.5. Closed, the right leg comes down to it; open,
        // the shackle's top is 1.5 and the leg stops at 6.5, clear of the body.
        arc.lineTo(shackle.right(), open ? shackle.top() + 5 : body.top());
        p.drawPath(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(body, 1.5, 1.5);
    };
}

// Gives skinpaint::Cross the Glyph signature by fixing its size and stroke.
void CloseCross(QPainter& p, const QRectF& r, const QColor& ink) {
    skinpaint::Cross(p, r, 5, ink, 1.6);
}

}  // namespace lumetpanebarimages

bool SaveLumetPaneBarImages(const skinpaint::Palette& c, const QString& out) {
    using namespace lumetpanebarimages;
    using skinpaint::Save;
    // Each save runs whatever the earlier ones returned; the result is false if one failed.
    bool ok = Save(BarButton(c, 24, 23, Ptz), out, "png", 655);
    ok &= Save(BarButton(c, 24, 23, Microphone(false)), out, "png", 179);
    ok &= Save(BarButton(c, 24, 23, Microphone(true)), out, "png", 178);
    ok &= Save(BarButton(c, 24, 23, Padlock(false)), out, "png", 147);
    ok &= Save(BarButton(c, 24, 23, Padlock(true)), out, "png", 146);
    ok &= Save(BarButton(c, 18, 18, CloseCross), out, "png", 144);
    return ok;
}
