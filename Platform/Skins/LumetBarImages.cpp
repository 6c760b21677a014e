/*
 * Paints the images of a video bar: glyph buttons, a settings gear, a separator, layout picker
 * buttons and gauge bitmaps. Glyph functions draw into a rectangle with an ink they are given, and
 * BarGlyphStrip repeats one over four frames on a face from the shared painting helpers. The
 * picker pictures are computed by the layout code in GridLayout.h, not drawn by hand.
 * SaveLumetBarImages binds each image to its id and reports whether all were saved.
 */
#include "Platform/Skins/LumetBarImages.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>
#include <functional>

#include "plugins/Lumet/Grid/GridLayout.h"

namespace {

using skinpaint::Palette;
using skinpaint::Save;
using BarGlyph = std::function<void(QPainter&, const QRectF&, const QColor&)>;

// Four frames of a glyph on the bar's band: normal, hover, pressed, disabled.
QImage BarGlyphStrip(const Palette& c, int size, const BarGlyph& glyph) {
    return skinpaint::Strip(size, size, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        // GlyphFace returns the ink for this frame, so it has to run before the glyph. At size 36
        // the face gets 32 pixels and the glyph 20; the fixed pixel offsets in the glyphs below
        // suit that square.
        const QColor ink = skinpaint::GlyphFace(p, c, frame, r.adjusted(2, 2, -2, -2), 4, c.glyph,
                                                QColor(100, 100, 100));
        glyph(p, r.adjusted(8, 8, -8, -8), ink);
    });
}

// Also clears the brush, so shapes drawn after it are outlines. A glyph that needs a solid part
// sets its brush after this call.
void Pen(QPainter& p, const QColor& ink, double width) {
    p.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

void InwardCorners(QPainter& p, const QRectF& r, const QColor& ink) {
    Pen(p, ink, 2);
    const double k = r.width() / 3;
    const QPointF corners[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    for (const QPointF& corner : corners) {
        // The signs point from the corner to the centre. In a 20 pixel square the knee lies 6.67
        // pixels in from both sides, and the two lines run from it back out to the edges, which
        // makes the angles face inwards at all four corners.
        const double sx = corner.x() < r.center().x() ? 1 : -1;
        const double sy = corner.y() < r.center().y() ? 1 : -1;
        const QPointF knee(corner.x() + sx * k, corner.y() + sy * k);
        p.drawLine(knee, QPointF(knee.x() - sx * k, knee.y()));
        p.drawLine(knee, QPointF(knee.x(), knee.y() - sy * k));
    }
}

void FourPanes(QPainter& p, const QRectF& r, const QColor& ink) {
    Pen(p, ink, 1.6);
    p.drawRect(r);
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

void PlayTriangle(QPainter& p, const QRectF& r, const QColor& ink) {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF({QPointF(r.left() + 3, r.top()), QPointF(r.right(), r.center().y()),
                             QPointF(r.left() + 3, r.bottom())}));
}

void Camera(QPainter& p, const QRectF& r, const QColor& ink) {
    Pen(p, ink, 1.6);
    // In a 20 pixel square the body runs from 5 to 18 below the top. The small block drawn last
    // spans 2 to 5, so it rests on the body's upper edge.
    const QRectF body(r.left(), r.top() + 5, r.width(), r.height() - 7);
    p.drawRoundedRect(body, 2, 2);
    p.drawEllipse(body.center(), 4.5, 4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(r.left() + 5, r.top() + 2, 7, 3));
}

void RecordDot(QPainter& p, const QRectF& r, const QColor& ink) {
    Pen(p, ink, 1.6);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    p.setPen(Qt::NoPen);
    // The dot stays red whatever the ink, except when the ink equals the grey that BarGlyphStrip
    // passes for disabled frames. The two greys must be changed together, or the disabled button
    // keeps a red dot.
    p.setBrush(ink == QColor(100, 100, 100) ? ink : QColor(214, 48, 40));
    p.drawEllipse(r.center(), r.width() / 4, r.height() / 4);
}

void Chevron(QPainter& p, const QRectF& r, const QColor& ink, bool forward) {
    Pen(p, ink, 2.4);
    // Insets of 0.35 on both sides leave the middle 0.3 of the width: 6 pixels of 20, at full
    // height. The tip lies on the right when forward and on the left otherwise.
    const double l = r.left() + r.width() * 0.35, rt = r.right() - r.width() * 0.35;
    if (forward)
        p.drawPolyline(QPolygonF({QPointF(l, r.top()), QPointF(rt, r.center().y()), QPointF(l, r.bottom())}));
    else
        p.drawPolyline(QPolygonF({QPointF(rt, r.top()), QPointF(l, r.center().y()), QPointF(rt, r.bottom())}));
}

// Two arrows chasing each other round; a square in the middle when the cycle is to stop.
void CycleArrows(QPainter& p, const QRectF& r, const QColor& ink, bool stop) {
    Pen(p, ink, 2);
    const QRectF ring = r.adjusted(1, 1, -1, -1);
    // In Qt's sixteenths of a degree, counter-clockwise from three o'clock, the arcs cover 30 to
    // 170 and 210 to 350. That leaves two gaps of 40 degrees, near the left and right sides, for
    // the arrowheads.
    p.drawArc(ring, 30 * 16, 140 * 16);
    p.drawArc(ring, 210 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPointF a(ring.left() + 1, ring.center().y() - 1), b(ring.right() - 1, ring.center().y() + 1);
    // The left head points down and the right one up, which continues the counter-clockwise run of
    // the arcs.
    p.drawPolygon(QPolygonF({a + QPointF(-4, -3), a + QPointF(4, -3), a + QPointF(0, 3)}));
    p.drawPolygon(QPolygonF({b + QPointF(-4, 3), b + QPointF(4, 3), b + QPointF(0, -3)}));
    if (stop) p.drawRect(QRectF(r.center().x() - 3.5, r.center().y() - 3.5, 7, 7));
}

void Gear(QPainter& p, const QRectF& r, const QColor& ink) {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPointF c = r.center();
    const double outer = r.width() / 2, inner = outer * 0.62;
    QPainterPath path;
    // Sixteen points, 22.5 degrees apart, alternate between the outer and the inner radius and
    // give eight teeth. For the 12 pixel square used below the radii are 6 and 3.72.
    for (int k = 0; k < 16; ++k) {
        const double a = k * 3.14159265 / 8;
        const double radius = (k % 2 == 0) ? outer : inner;
        const QPointF at(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
        if (k == 0) path.moveTo(at); else path.lineTo(at);
    }
    path.closeSubpath();
    path.addEllipse(c, outer * 0.3, outer * 0.3);
    // Under the odd-even rule the circle inside the outline counts as outside, so the hub stays a
    // hole that shows the face.
    path.setFillRule(Qt::OddEvenFill);
    p.drawPath(path);
}

void Microphone(QPainter& p, const QRectF& r, const QColor& ink, bool stop) {
    Pen(p, ink, 1.6);
    const double cx = r.center().x();
    p.drawRoundedRect(QRectF(cx - 3.5, r.top(), 7, r.height() * 0.6), 3.5, 3.5);
    // The lower part of an ellipse, from 200 to 340 degrees, forms the cradle under the head; the
    // stem starts just beneath it.
    p.drawArc(QRectF(cx - 7, r.top() + 3, 14, r.height() * 0.6), 200 * 16, 140 * 16);
    p.drawLine(QPointF(cx, r.top() + r.height() * 0.82), QPointF(cx, r.bottom()));
    if (stop) {
        // The slash has its own red instead of the frame's ink, and comes last so that it lies
        // over the microphone.
        Pen(p, QColor(220, 56, 48), 2.2);
        p.drawLine(r.topLeft(), r.bottomRight());
    }
}

// A picker button: the panes of the mode in a small screen, as the grid lays them out.
QImage LayoutStrip(const Palette& c, int mode) {
    constexpr int kSize = 44;
    return skinpaint::Strip(kSize, kSize, 4, [&](QPainter& p, int frame, QRectF r) {
        // The picker is a neutral face, so its panes take the face's text colour.
        const QColor ink = skinpaint::GlyphFace(p, c, frame, r.adjusted(1, 1, -1, -1), 3,
                                                c.faceText, QColor(150, 150, 150));
        const QRectF screen = r.adjusted(6, 6, -6, -6);
        const int w = static_cast<int>(screen.width()), h = static_cast<int>(screen.height());
        lumet::PaneSet none;
        // Asking the grid's own layout function keeps the picture in step with the real panes. The
        // 44 pixel frame less 6 on each side gives it an area of 32 x 32.
        const lumet::SlotRects cells = lumet::CalcLayout(mode, w, h, 1, none);
        // Smoothing would blur the one pixel pane borders.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(ink, 1));
        // Panes get a faint tint of the ink, alpha 40 of 255; disabled ones are outlines alone.
        p.setBrush(frame == 3 ? Qt::NoBrush : QBrush(QColor(ink.red(), ink.green(), ink.blue(), 40)));
        for (const RECT& cell : cells) {
            // Slots without an area are skipped; the reduced size below would turn negative for
            // them.
            if (cell.right <= cell.left || cell.bottom <= cell.top) continue;
            // A one pixel outline covers one pixel more than the size given, so a cell from 0 to
            // 16 is drawn 15 wide and fills exactly 16 pixels without running into its neighbour.
            p.drawRect(QRectF(screen.left() + cell.left, screen.top() + cell.top,
                              cell.right - cell.left - 1, cell.bottom - cell.top - 1));
        }
    });
}

QImage Separator(const Palette& c) {
    QImage image = skinpaint::Blank(2, 38);
    QPainter p(&image);
    // Two one pixel lines side by side, outline colour then band line colour, make the groove.
    p.fillRect(QRectF(0, 0, 1, 38), c.outline);
    p.fillRect(QRectF(1, 0, 1, 38), c.bandLine);
    return image;
}

// The gauges: an empty and a full bar of 109 x 14, on the panel of 152 x 42.
QImage GaugeBar(const Palette& c, bool full) {
    QImage image(109, 14, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 14);
    if (full) {
        g.setColorAt(0, c.accent.lighter(130));
        g.setColorAt(1, c.accentDark);
    } else {
        g.setColorAt(0, c.bandBottom.darker(130));
        g.setColorAt(1, c.bandTop);
    }
    // A QImage made from a size starts with undefined pixels, so this fill has to cover the whole
    // bar.
    p.fillRect(QRect(0, 0, 109, 14), g);
    p.setPen(c.outline);
    // One less than the image each way, because the outline takes an extra pixel: 108 puts the
    // right edge on the last column.
    p.drawRect(QRect(0, 0, 108, 13));
    return image;
}

// The captions' solid background (Function/LiveVideo/CPUInfo) is the control face, so the
// panel is the face too.
QImage GaugePanel(const Palette& c) {
    QImage image(152, 42, QImage::Format_RGB32);
    QPainter p(&image);
    // As with the bars, the fill must cover the whole image before the border goes on.
    p.fillRect(QRect(0, 0, 152, 42), c.face);
    p.setPen(c.outline);
    p.drawRect(QRect(0, 0, 151, 41));
    return image;
}

}  // namespace

bool SaveLumetBarImages(const Palette& c, const QString& out) {
    // The table holds std::function so that plain glyphs sit beside lambdas that fix the extra
    // flag, such as a chevron's direction or the stop mark.
    const std::pair<int, BarGlyph> buttons[] = {
        {751, InwardCorners},
        {658, FourPanes},
        {659, PlayTriangle},
        {661, Camera},
        {662, RecordDot},
        {665, [](QPainter& p, const QRectF& r, const QColor& ink) { Chevron(p, r, ink, false); }},
        {666, [](QPainter& p, const QRectF& r, const QColor& ink) { Chevron(p, r, ink, true); }},
        {667, [](QPainter& p, const QRectF& r, const QColor& ink) { CycleArrows(p, r, ink, false); }},
        {750, [](QPainter& p, const QRectF& r, const QColor& ink) { CycleArrows(p, r, ink, true); }},
        {177, [](QPainter& p, const QRectF& r, const QColor& ink) { Microphone(p, r, ink, false); }},
        {176, [](QPainter& p, const QRectF& r, const QColor& ink) { Microphone(p, r, ink, true); }},
    };
    bool ok = true;
    // The &= does not short-circuit, so the remaining images are still written after one fails.
    for (const auto& [id, glyph] : buttons) ok &= Save(BarGlyphStrip(c, 36, glyph), out, "png", id);
    // The gear has its own strip because the insets of BarGlyphStrip would leave just 2 of its 18
    // pixels; here it gets 12.
    ok &= Save(skinpaint::Strip(18, 18, 4,
                                [&](QPainter& p, int frame, QRectF r) {
                                    p.setRenderHint(QPainter::Antialiasing);
                                    const QColor ink = skinpaint::GlyphFace(
                                        p, c, frame, r, 3, c.glyph, QColor(100, 100, 100));
                                    Gear(p, r.adjusted(3, 3, -3, -3), ink);
                                }),
               out, "png", 669);
    ok &= Save(Separator(c), out, "png", 668);
    // Pairs of image id and layout mode. Neither column is a plain sequence (693 stands between
    // 673 and 674, and 672 shows mode 7), so a mode can't be worked out from its id.
    const std::pair<int, int> layouts[] = {
        {670, 1},  {671, 2},  {672, 7},  {673, 8},  {693, 24}, {674, 3},  {675, 9},
        {676, 10}, {677, 11}, {678, 12}, {679, 13}, {680, 4},  {681, 14}, {682, 15},
        {683, 16}, {684, 5},  {685, 17}, {686, 6}};
    for (const auto& [id, mode] : layouts) ok &= Save(LayoutStrip(c, mode), out, "png", id);
    ok &= Save(GaugeBar(c, false), out, "bitmap", 200);
    ok &= Save(GaugeBar(c, true), out, "bitmap", 201);
    ok &= Save(GaugePanel(c), out, "bitmap", 202);
    return ok;
}
