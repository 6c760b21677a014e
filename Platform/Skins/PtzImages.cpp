/*
 * Paints the buttons, speed slider and menu picture of a PTZ panel in the colours of a palette and
 * saves each under a kind and a number. A Glyph draws one symbol into a rectangle in a given ink;
 * GlyphButton paints the button's face and runs the glyph over it, so one symbol serves buttons of
 * different sizes. SavePtzImages holds the tables that tie numbers to glyphs. Tab, speed band,
 * channel, thumb and menu picture have painters of their own, and the slider parts take their
 * ground from BandFace so that they blend into the band.
 */
#include "Platform/Skins/PtzImages.h"

#include <QPainterPath>
#include <QPolygonF>
#include <functional>

namespace {

using skinpaint::Palette;
using skinpaint::Save;
using skinpaint::Strip;

using Glyph = std::function<void(QPainter&, const QRectF&, const QColor&)>;

// A fixed grey, not a palette colour, so the disabled ink is the same whatever palette is passed
// in.
const QColor kDisabled(150, 150, 150);

// A button of four frames: a soft face that the accent takes under the mouse and pressed,
// with the glyph in the frame's ink.
QImage GlyphButton(const Palette& c, int w, int h, const Glyph& glyph) {
    return Strip(w, h, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        // The one-pixel pen is centred on the outline: an inset of 1.5 puts it exactly over the
        // second pixel row and column, which keeps the border crisp and leaves one pixel free
        // towards the next frame.
        const QRectF face = r.adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(c.border, 1));
        // Frames 0 to 2 start from the same face; the disabled frame 3 is darkened here.
        p.setBrush(frame == 3 ? c.face.darker(110) : c.face);
        p.drawRoundedRect(face, 4, 4);
        // This gets the painter as well as the colours, so it has to run after the plain face is
        // drawn and before the glyph, which needs the ink it returns.
        const QColor ink = skinpaint::GlyphFace(p, c, frame, face, 4, c.accent, kDisabled);
        glyph(p, face, ink);
    });
}

// An arrow from the centre towards (dx, dy), each -1, 0 or 1.
Glyph Arrow(int dx, int dy) {
    // The direction is captured by value because the glyph is stored in a table and outlives this
    // call.
    return [dx, dy](QPainter& p, const QRectF& r, const QColor& ink) {
        p.save();
        p.translate(r.center());
        double angle = 0;
        // Qt's y axis points down and positive angles turn clockwise, so up is -90. For example
        // (-1, 1), down and left, gives 135, and (1, -1) gives -45.
        if (dx == 0) angle = dy < 0 ? -90 : 90;
        else if (dy == 0) angle = dx < 0 ? 180 : 0;
        else angle = dy < 0 ? (dx < 0 ? -135 : -45) : (dx < 0 ? 135 : 45);
        p.rotate(angle);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // The arrow is drawn once, pointing right about the origin: tip at x = 8, head 14 high,
        // shaft 6 thick from x = -8. The rotation above does the rest.
        p.drawPolygon(QPolygonF({QPointF(8, 0), QPointF(-2, -7), QPointF(-2, -3), QPointF(-8, -3),
                                 QPointF(-8, 3), QPointF(-2, 3), QPointF(-2, 7)}));
        p.restore();
    };
}

void Plus(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF m = r.center();
    p.fillRect(QRectF(m.x() - 6, m.y() - 1.5, 12, 3), ink);
    p.fillRect(QRectF(m.x() - 1.5, m.y() - 6, 3, 12), ink);
}

void Minus(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF m = r.center();
    p.fillRect(QRectF(m.x() - 6, m.y() - 1.5, 12, 3), ink);
}

// A letter on a ring: the automatic buttons.
Glyph Letter(const char* text) {
    // Only the pointer is captured, not the characters, so the text must live as long as the
    // glyph. String literals do.
    return [text](QPainter& p, const QRectF& r, const QColor& ink) {
        p.setPen(QPen(ink, 1.6));
        p.setBrush(Qt::NoBrush);
        const QPointF m = r.center();
        p.drawEllipse(m, 9, 9);
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.drawText(r, Qt::AlignCenter, QString::fromUtf8(text));
    };
}

// Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock. Starting at 30
// and spanning 300 degrees leaves a gap of 60 on the right, and the triangle sits on the arc's
// upper end as its arrowhead.
void Sweep(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF m = r.center();
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(m.x() - 8, m.y() - 8, 16, 16), 30 * 16, 300 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF({QPointF(m.x() + 8, m.y() - 8), QPointF(m.x() + 8, m.y() - 1),
                             QPointF(m.x() + 2, m.y() - 4)}));
}

void Bulb(QPainter& p, const QRectF& r, const QColor& ink, bool on) {
    const QPointF m = r.center();
    p.setPen(QPen(ink, 1.6));
    p.setBrush(on ? ink : Qt::NoBrush);
    p.drawEllipse(QPointF(m.x(), m.y() - 2), 6, 6);
    p.fillRect(QRectF(m.x() - 3, m.y() + 5, 6, 3), ink);
    // The off state is crossed by a slash that reaches past the circle on both sides.
    if (!on) p.drawLine(QPointF(m.x() - 8, m.y() + 8), QPointF(m.x() + 8, m.y() - 10));
}

void Wiper(QPainter& p, const QRectF& r, const QColor& ink, bool on) {
    const QPointF m = r.center();
    p.setPen(QPen(ink, 1.6));
    p.setBrush(Qt::NoBrush);
    // The arc runs from 20 to 160 degrees, so it lies evenly about the vertical.
    p.drawArc(QRectF(m.x() - 9, m.y() - 6, 18, 18), 20 * 16, 140 * 16);
    // The arm turns about a point below the centre and leans right for on, left for off; off also
    // gets the slash.
    p.drawLine(QPointF(m.x(), m.y() + 7), QPointF(m.x() + (on ? 6 : -6), m.y() - 5));
    if (!on) p.drawLine(QPointF(m.x() - 8, m.y() + 8), QPointF(m.x() + 8, m.y() - 8));
}

void Cube(QPainter& p, const QRectF& r, const QColor& ink) {
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, "3D");
}

void Play(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF m = r.center();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The tip lies 5 right of the centre but the back only 3.5 left, because a triangle's weight
    // is near its back and it would otherwise look shifted to the left.
    p.drawPolygon(QPolygonF({QPointF(m.x() - 3.5, m.y() - 5), QPointF(m.x() + 5, m.y()),
                             QPointF(m.x() - 3.5, m.y() + 5)}));
}

void Square(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF m = r.center();
    p.fillRect(QRectF(m.x() - 4, m.y() - 4, 8, 8), ink);
}

void Pencil(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF m = r.center();
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(m.x() - 4.5, m.y() + 4.5), QPointF(m.x() + 4, m.y() - 4));
    p.setPen(QPen(ink, 1));
    // The short thin line under the lower end of the stroke is the mark being written.
    p.drawLine(QPointF(m.x() - 5.5, m.y() + 5.5), QPointF(m.x() - 3, m.y() + 5.5));
}

void Cross(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF m = r.center();
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(m.x() - 4, m.y() - 4), QPointF(m.x() + 4, m.y() + 4));
    p.drawLine(QPointF(m.x() + 4, m.y() - 4), QPointF(m.x() - 4, m.y() + 4));
}

void SmallPlus(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF m = r.center();
    p.fillRect(QRectF(m.x() - 4.5, m.y() - 1, 9, 2), ink);
    p.fillRect(QRectF(m.x() - 1, m.y() - 4.5, 2, 9), ink);
}

void SmallMinus(QPainter& p, const QRectF& r, const QColor& ink) {
    const QPointF m = r.center();
    p.fillRect(QRectF(m.x() - 4.5, m.y() - 1, 9, 2), ink);
}

// The tab button: a plain face, the accent line under the caption when chosen.
QImage TabButton(const Palette& c) {
    return Strip(48, 28, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, frame == 1 ? c.bandTop.lighter(120) : c.bandTop);
        g.setColorAt(1, c.bandBottom);
        p.setPen(QPen(c.outline, 1));
        // The disabled frame gets a flat darkened face in place of the gradient.
        p.setBrush(frame == 3 ? QBrush(c.face.darker(110)) : QBrush(g));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // QRectF::bottom() is top plus height, unlike QRect's, so in the 28-pixel frame the line
        // fills rows 24 and 25 and leaves two rows below it.
        if (frame == 2) p.fillRect(QRectF(r.left() + 4, r.bottom() - 4, r.width() - 8, 2), c.chosen);
    });
}

// SpeedBand, both channels and the thumb take this one colour; if one of them used another, its
// rectangle would show against the band.
QColor BandFace(const Palette& c) { return c.face.darker(104); }

// Behind the speed row: a recessed strip.
QImage SpeedBand(const Palette& c) {
    QImage image = skinpaint::Blank(199, 31);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.border, 1));
    p.setBrush(BandFace(c));
    // The half-pixel offset puts the pen on the outermost pixels, columns 0 and 198 and rows 0 and
    // 30. Change it together with the image size.
    p.drawRoundedRect(QRectF(0.5, 0.5, 198, 30), 5, 5);
    return image;
}

// The slider's channel (empty or filled) and its thumb strip of three frames.
// A bitmap carries no alpha: the parts around the channel take the speed band's face.
QImage Channel(const QColor& fill, const QColor& edge, const QColor& back) {
    QImage image(137, 12, QImage::Format_RGB32);
    // The whole image is filled before painting because RGB32 has no alpha and a new QImage holds
    // undefined pixels.
    image.fill(back);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    // With its edge the channel covers rows 3 to 8, leaving three rows free above and below in the
    // 12-pixel image. The empty and filled versions share this geometry and differ only in colour.
    p.drawRoundedRect(QRectF(0.5, 3.5, 136, 5), 2.5, 2.5);
    return image;
}

QImage Thumb(const Palette& c) {
    QImage image(30, 12, QImage::Format_RGB32);
    image.fill(BandFace(c));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Each frame is 10 pixels wide, so frame 2 starts at x = 20. Frames 0 and 1 look alike; only
    // frame 2 is darker.
    for (int frame = 0; frame < 3; ++frame) {
        p.setPen(QPen(c.accentDark, 1));
        p.setBrush(frame == 2 ? c.accentDark : c.accent);
        p.drawRoundedRect(QRectF(frame * 10 + 0.5, 0.5, 9, 11), 3, 3);
    }
    return image;
}

// The point menu's "删除预置点": the glyph as it is and greyed, on the menu's face.
QImage MenuDelete() {
    QImage image(32, 16, QImage::Format_RGB32);
    // The colours here are fixed, so this picture is the same for every palette.
    image.fill(QColor(255, 255, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The cells are 16 pixels square: the normal glyph on the left, the greyed one on the right.
    Cross(p, QRectF(0, 0, 16, 16), QColor(40, 80, 140));
    Cross(p, QRectF(16, 0, 16, 16), QColor(160, 160, 160));
    return image;
}

}  // namespace

bool SavePtzImages(const Palette& c, const QString& out) {
    // Numbers need not be in order. 175 and 174 are the off forms of the wiper 714 and the bulb
    // 716. The short lambdas fix the on flag, which the Glyph signature has no room for.
    const std::pair<int, Glyph> big[] = {
        {700, Arrow(0, -1)}, {701, Arrow(0, 1)}, {702, Arrow(-1, 0)}, {703, Arrow(1, 0)},
        {704, Arrow(-1, -1)}, {705, Arrow(-1, 1)}, {706, Arrow(1, -1)}, {707, Arrow(1, 1)},
        {708, Sweep}, {709, Letter("I")}, {710, Plus}, {711, Minus}, {712, Letter("Z")},
        {713, Letter("F")}, {715, Cube},
        {714, [](QPainter& p, const QRectF& r, const QColor& i) { Wiper(p, r, i, true); }},
        {175, [](QPainter& p, const QRectF& r, const QColor& i) { Wiper(p, r, i, false); }},
        {716, [](QPainter& p, const QRectF& r, const QColor& i) { Bulb(p, r, i, true); }},
        {174, [](QPainter& p, const QRectF& r, const QColor& i) { Bulb(p, r, i, false); }},
    };
    // The results are gathered with &=, which does not short-circuit: after a failed save the
    // remaining images are still written, and the function returns false at the end.
    bool ok = true;
    for (const auto& [id, glyph] : big) ok &= Save(GlyphButton(c, 32, 33, glyph), out, "png", id);
    ok &= Save(GlyphButton(c, 25, 24, SmallMinus), out, "png", 752);
    ok &= Save(GlyphButton(c, 25, 24, SmallPlus), out, "png", 753);
    // The windows' buttons: call, set or edit, delete, stop, save or add. Frames of 20 pixels:
    // the tours, tracks and scans windows make these buttons 20 wide, the presets window 21.
    const std::pair<int, Glyph> small[] = {
        {718, Play}, {720, Pencil}, {721, Cross}, {722, Square}, {723, SmallPlus}};
    for (const auto& [id, glyph] : small) ok &= Save(GlyphButton(c, 20, 20, glyph), out, "png", id);
    ok &= Save(TabButton(c), out, "png", 717);
    ok &= Save(SpeedBand(c), out, "png", 724);
    // 104 is the empty channel in a darkened face, 103 the filled one in the accent.
    ok &= Save(Channel(c.face.darker(130), c.border, BandFace(c)), out, "bitmap", 104);
    ok &= Save(Channel(c.accent, c.accentDark, BandFace(c)), out, "bitmap", 103);
    ok &= Save(Thumb(c), out, "bitmap", 102);
    ok &= Save(MenuDelete(), out, "bitmap", 2029);
    return ok;
}
