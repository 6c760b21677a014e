/*
 * Paints the button strips and the icon of one skin in code and saves each under its numeric id.
 * Small glyph functions draw in fractions of a rectangle, so one shape serves several button
 * sizes. GlyphButton, TextButton and PageButton paint a face for each of the four frames, and the
 * first and last of them then call a glyph with the frame's ink. SaveGlimraImages holds the table
 * that ties ids, sizes and glyphs together.
 */
#include "Platform/Skins/GlimraImages.h"

#include <QPainterPath>
#include <QPolygonF>
#include <tuple>

namespace {

using skinpaint::Palette;
using skinpaint::Save;
using skinpaint::Strip;

// Every frame carries an opaque face: the player ignores clicks on see-through pixels.
QColor Face(const Palette& c, int frame) {
    // Frames run normal, hover, pressed, disabled. The disabled frame falls through to the normal
    // face, so on glyph buttons it is told apart by Ink alone.
    if (frame == 1) return c.accent;
    if (frame == 2) return c.accentDark;
    return c.face;
}

QColor Ink(const Palette& c, int frame) { return frame == 3 ? QColor(110, 118, 126) : c.glyph; }

using Glyph = void (*)(QPainter& p, const QRectF& r, const QColor& ink);

// The corner radius follows the size: 5 pixels on a 30 pixel button. A glyph starts with the
// face's pen and brush still set, so it must choose its own before drawing.
QImage GlyphButton(const Palette& c, int size, Glyph glyph) {
    return Strip(size, size, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(Face(c, frame));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), size / 6.0, size / 6.0);
        glyph(p, r, Ink(c, frame));
    });
}

// Glyphs in a frame's rectangle, scaled by its size.
QPointF At(const QRectF& r, double x, double y) {
    // Maps fractions to pixels: in a rectangle that starts at 100 and is 20 wide, x 0.25 lands on
    // 105. Width and height scale separately, so a glyph stretches when the rectangle is not
    // square.
    return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
}

// The stroke is a fraction of the width too: the default 0.08 gives 2.4 pixels at 30 and 4 at 50.
// The brush is left as it was.
void Line(QPainter& p, const QRectF& r, const QColor& ink, double x1, double y1, double x2,
          double y2, double width = 0.08) {
    p.setPen(QPen(ink, width * r.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(At(r, x1, y1), At(r, x2, y2));
}

// Points are fractions, and drawPolygon closes the shape itself. Without a pen the fill ends
// exactly at the points given.
void Poly(QPainter& p, const QRectF& r, const QColor& ink, std::initializer_list<QPointF> pts) {
    QPolygonF poly;
    for (const QPointF& pt : pts) poly << At(r, pt.x(), pt.y());
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(poly);
}

// Takes a corner and an extent, not two corners. A filled box covers just that area, while an
// outlined one has its stroke centred on the edge and so reaches 0.035 of the width further out on
// each side. The brush it leaves behind, ink or none, affects what the caller draws next.
void Box(QPainter& p, const QRectF& r, const QColor& ink, double x, double y, double w, double h,
         bool filled = false) {
    const QRectF box(At(r, x, y), At(r, x + w, y + h));
    if (filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
    } else {
        p.setPen(QPen(ink, 0.07 * r.width()));
        p.setBrush(Qt::NoBrush);
    }
    p.drawRect(box);
}

void Plus(QPainter& p, const QRectF& r, const QColor& ink) {
    Line(p, r, ink, 0.5, 0.25, 0.5, 0.75, 0.1);
    Line(p, r, ink, 0.25, 0.5, 0.75, 0.5, 0.1);
}
void Minus(QPainter& p, const QRectF& r, const QColor& ink) {
    Line(p, r, ink, 0.28, 0.5, 0.72, 0.5, 0.1);
}
void Cross(QPainter& p, const QRectF& r, const QColor& ink) {
    Line(p, r, ink, 0.3, 0.3, 0.7, 0.7, 0.09);
    Line(p, r, ink, 0.7, 0.3, 0.3, 0.7, 0.09);
}
void Bin(QPainter& p, const QRectF& r, const QColor& ink) {
    Line(p, r, ink, 0.25, 0.28, 0.75, 0.28, 0.08);
    Line(p, r, ink, 0.42, 0.2, 0.58, 0.2, 0.08);
    Box(p, r, ink, 0.32, 0.34, 0.36, 0.44);
}
void Magnifier(QPainter& p, const QRectF& r, const QColor& ink) {
    p.setPen(QPen(ink, 0.08 * r.width()));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(At(r, 0.22, 0.22), At(r, 0.6, 0.6)));
    Line(p, r, ink, 0.56, 0.56, 0.78, 0.78, 0.11);
}
void Maximise(QPainter& p, const QRectF& r, const QColor& ink) {
    Box(p, r, ink, 0.28, 0.28, 0.44, 0.44);
    // The thicker line over the top edge reads as a title bar.
    Line(p, r, ink, 0.28, 0.3, 0.72, 0.3, 0.1);
}
void Restore(QPainter& p, const QRectF& r, const QColor& ink) {
    Box(p, r, ink, 0.24, 0.36, 0.38, 0.38);
    // The window behind is drawn as four lines rather than a box so that it does not show through
    // the front one. They start on the front box's top edge at y 0.36 and end on its right edge, x
    // 0.24 + 0.38 = 0.62.
    Line(p, r, ink, 0.38, 0.36, 0.38, 0.24, 0.07);
    Line(p, r, ink, 0.38, 0.24, 0.76, 0.24, 0.07);
    Line(p, r, ink, 0.76, 0.24, 0.76, 0.62, 0.07);
    Line(p, r, ink, 0.76, 0.62, 0.62, 0.62, 0.07);
}
void Menu(QPainter& p, const QRectF& r, const QColor& ink) {
    for (double y : {0.32, 0.5, 0.68}) Line(p, r, ink, 0.28, y, 0.72, y, 0.08);
}
void Play(QPainter& p, const QRectF& r, const QColor& ink) {
    Poly(p, r, ink, {{0.36, 0.26}, {0.74, 0.5}, {0.36, 0.74}});
}
void Pause(QPainter& p, const QRectF& r, const QColor& ink) {
    Box(p, r, ink, 0.32, 0.28, 0.12, 0.44, true);
    Box(p, r, ink, 0.56, 0.28, 0.12, 0.44, true);
}
void StopGlyph(QPainter& p, const QRectF& r, const QColor& ink) {
    Box(p, r, ink, 0.3, 0.3, 0.4, 0.4, true);
}
void Fast(QPainter& p, const QRectF& r, const QColor& ink) {
    Poly(p, r, ink, {{0.22, 0.3}, {0.5, 0.5}, {0.22, 0.7}});
    Poly(p, r, ink, {{0.5, 0.3}, {0.78, 0.5}, {0.5, 0.7}});
}
void Slow(QPainter& p, const QRectF& r, const QColor& ink) {
    // Fast mirrored about the middle: each x becomes 1 - x, so 0.22 turns into 0.78.
    Poly(p, r, ink, {{0.78, 0.3}, {0.5, 0.5}, {0.78, 0.7}});
    Poly(p, r, ink, {{0.5, 0.3}, {0.22, 0.5}, {0.5, 0.7}});
}
void FrameForward(QPainter& p, const QRectF& r, const QColor& ink) {
    Poly(p, r, ink, {{0.3, 0.3}, {0.6, 0.5}, {0.3, 0.7}});
    Box(p, r, ink, 0.64, 0.3, 0.08, 0.4, true);
}
void FrameBack(QPainter& p, const QRectF& r, const QColor& ink) {
    Poly(p, r, ink, {{0.7, 0.3}, {0.4, 0.5}, {0.7, 0.7}});
    // Mirrors the bar of FrameForward, which spans 0.64 to 0.72, to 0.28 to 0.36.
    Box(p, r, ink, 0.28, 0.3, 0.08, 0.4, true);
}
void Camera(QPainter& p, const QRectF& r, const QColor& ink) {
    Box(p, r, ink, 0.22, 0.34, 0.56, 0.38);
    Box(p, r, ink, 0.38, 0.26, 0.16, 0.08, true);
    // The filled box just above leaves the brush set to the ink, so this circle comes out solid.
    // With the two boxes swapped it would be hollow.
    p.setPen(QPen(ink, 0.06 * r.width()));
    p.drawEllipse(QRectF(At(r, 0.41, 0.43), At(r, 0.59, 0.61)));
}
void Burst(QPainter& p, const QRectF& r, const QColor& ink) {
    Box(p, r, ink, 0.3, 0.36, 0.44, 0.34);
    // Two lines along the left and top suggest a second picture behind the first without crossing
    // it.
    Line(p, r, ink, 0.24, 0.3, 0.24, 0.64, 0.06);
    Line(p, r, ink, 0.24, 0.3, 0.66, 0.3, 0.06);
}
void Toolbox(QPainter& p, const QRectF& r, const QColor& ink) {
    Box(p, r, ink, 0.24, 0.38, 0.52, 0.34);
    Box(p, r, ink, 0.4, 0.28, 0.2, 0.1);
}
void FullScreen(QPainter& p, const QRectF& r, const QColor& ink) {
    // Each entry is a corner and the directions that lead inwards from it. The corner at 0.75,
    // 0.25 with -1, 1 gets one arm to x 0.59 and one to y 0.41. The first entry names std::tuple
    // so that the others can be plain braces.
    for (auto [x, y, dx, dy] : {std::tuple{0.25, 0.25, 1, 1}, {0.75, 0.25, -1, 1},
                                {0.25, 0.75, 1, -1}, {0.75, 0.75, -1, -1}}) {
        Line(p, r, ink, x, y, x + dx * 0.16, y, 0.07);
        Line(p, r, ink, x, y, x, y + dy * 0.16, 0.07);
    }
}
void Pin(QPainter& p, const QRectF& r, const QColor& ink) {  // kept on top
    Poly(p, r, ink, {{0.5, 0.22}, {0.72, 0.48}, {0.28, 0.48}});
    Line(p, r, ink, 0.5, 0.48, 0.5, 0.78, 0.07);
    Line(p, r, ink, 0.26, 0.22, 0.74, 0.22, 0.07);
}
void PinOff(QPainter& p, const QRectF& r, const QColor& ink) {  // not on top
    p.setPen(QPen(ink, 0.06 * r.width()));
    p.setBrush(Qt::NoBrush);
    // Drawn directly because Poly would fill the head; the hollow head and the missing top bar set
    // this apart from Pin.
    p.drawPolygon(QPolygonF({At(r, 0.5, 0.24), At(r, 0.72, 0.5), At(r, 0.28, 0.5)}));
    Line(p, r, ink, 0.5, 0.5, 0.5, 0.78, 0.06);
}
void Mode(QPainter& p, const QRectF& r, const QColor& ink) {
    p.setPen(QPen(ink, 0.07 * r.width(), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. This
    // one runs from 30 to 330 degrees, which leaves a 60 degree gap on the right, and the
    // arrowhead sits near its upper end.
    p.drawArc(QRectF(At(r, 0.26, 0.28), At(r, 0.74, 0.72)), 30 * 16, 300 * 16);
    Poly(p, r, ink, {{0.66, 0.22}, {0.8, 0.36}, {0.62, 0.4}});
}
void Grid(QPainter& p, const QRectF& r, const QColor& ink) {
    // Squares of 0.2 starting at 0.26 and 0.52 leave a gap of 0.06 between them.
    for (double x : {0.26, 0.52})
        for (double y : {0.26, 0.52}) Box(p, r, ink, x, y, 0.2, 0.2, true);
}
void ListHide(QPainter& p, const QRectF& r, const QColor& ink) {
    Menu(p, r, ink);
    Poly(p, r, ink, {{0.2, 0.5}, {0.3, 0.42}, {0.3, 0.58}});
}
void ListShow(QPainter& p, const QRectF& r, const QColor& ink) {
    Menu(p, r, ink);
    Poly(p, r, ink, {{0.82, 0.5}, {0.72, 0.42}, {0.72, 0.58}});
}
// Text buttons: the caption comes from the button.
QImage TextButton(const Palette& c, int w, int h) {
    return Strip(w, h, 4, [&](QPainter& p, int frame, QRectF r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        // The normal frame borrows the hover colour, so these buttons wear the accent at rest and
        // frames 0 and 1 look alike. Pressed takes the darker accent, and disabled a grey of its
        // own instead of the plain face.
        const QColor base = frame == 3 ? QColor(70, 78, 86) : Face(c, frame == 0 ? 1 : frame);
        g.setColorAt(0, base.lighter(115));
        g.setColorAt(1, base.darker(110));
        p.setPen(QPen(c.outline, 1));
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    });
}

// A settings page button: a picture above, no text.
QImage PageButton(const Palette& c, Glyph glyph) {
    return Strip(53, 70, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(frame == 2 ? c.accentDark : frame == 1 ? c.face.lighter(125) : c.face);
        p.drawRect(r);
        // The insets leave the glyph 37 x 42 pixels of the 53 x 70 frame, so its shapes come out
        // slightly taller than wide.
        glyph(p, r.adjusted(8, 14, -8, -14), frame == 2 ? QColor(255, 255, 255) : Ink(c, frame));
    });
}

void Gear(QPainter& p, const QRectF& r, const QColor& ink) {
    p.setPen(QPen(ink, 0.1 * r.width()));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(At(r, 0.3, 0.3), At(r, 0.7, 0.7)));
    // Eight teeth, 45 degrees apart. Each is a bar above the origin, turned about the centre.
    // Saving and restoring inside the loop keeps one tooth's shift and turn from adding to the
    // next. At a height of 42 a tooth spans 12.6 to 19.3 pixels from the centre.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(r.center());
        p.rotate(45.0 * i);
        p.fillRect(QRectF(-0.06 * r.width(), -0.46 * r.height(), 0.12 * r.width(),
                          0.16 * r.height()),
                   ink);
        p.restore();
    }
}
void Keyboard(QPainter& p, const QRectF& r, const QColor& ink) {
    Box(p, r, ink, 0.1, 0.28, 0.8, 0.44);
    for (double x : {0.2, 0.36, 0.52, 0.68}) Box(p, r, ink, x, 0.38, 0.1, 0.08, true);
    Line(p, r, ink, 0.3, 0.6, 0.7, 0.6, 0.06);
}

// A single 32 x 32 picture, not a strip, with the play glyph reused in a centred 24 pixel square.
QImage Icon(const Palette& c) {
    QImage image = skinpaint::Blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, c.accent.lighter(130));
    g.setColorAt(1, c.accentDark);
    p.setPen(QPen(c.outline, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 6, 6);
    Play(p, QRectF(4, 4, 24, 24), QColor(255, 255, 255));
    return image;
}

}  // namespace

skinpaint::Palette GlimraPalette() {
    // The colours are matched to the palette's members by position alone, so a change in their
    // order there must be repeated here.
    return {QColor(13, 30, 46),  QColor(7, 22, 40),    QColor(36, 62, 85),    QColor(23, 39, 54),
            QColor(0, 7, 10),    QColor(38, 110, 170), QColor(22, 74, 122),   QColor(208, 211, 222),
            QColor(36, 52, 68),  QColor(208, 210, 222), QColor(38, 110, 170)};
}

bool SaveGlimraImages(const Palette& c, const QString& out) {
    struct Entry {
        int id;
        int size;
        Glyph glyph;
    };
    const Entry entries[] = {
        {162, 20, Plus},       {165, 20, Bin},          {166, 20, Cross},       {167, 30, Burst},
        {168, 20, Minus},      {169, 30, Fast},         {170, 20, Magnifier},   {171, 30, FullScreen},
        {172, 30, ListShow},   {173, 30, Toolbox},      {174, 25, Maximise},    {175, 25, Minus},
        {176, 30, PinOff},     {178, 50, Pause},        {179, 30, Camera},      {180, 50, Play},
        {181, 30, Mode},       {182, 25, Restore},      {183, 25, Menu},        {184, 30, ListHide},
        {185, 30, FrameForward}, {186, 30, FrameBack},  {187, 30, Slow},        {188, 30, StopGlyph},
        {189, 30, Pin},        {190, 30, Grid},
    };
    bool ok = true;
    // The &= still calls Save after an earlier failure, so one bad image does not stop the rest,
    // and the result is true when all were saved.
    for (const Entry& e : entries) ok &= Save(GlyphButton(c, e.size, e.glyph), out, "png", e.id);
    ok &= Save(TextButton(c, 92, 28), out, "png", 177);
    // The same picture as 177 under a second id.
    ok &= Save(TextButton(c, 92, 28), out, "png", 195);
    ok &= Save(PageButton(c, Gear), out, "png", 202);
    ok &= Save(PageButton(c, Keyboard), out, "png", 203);
    ok &= Save(PageButton(c, Camera), out, "png", 204);
    ok &= Save(Icon(c), out, "icon", 115);
    return ok;
}
