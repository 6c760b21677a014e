/*
 * Draws the live-video page's pictures with QPainter and hands each to Save with the output
 * folder, a kind ("png", "bitmap" or "cursor") and a number. SaveLumetImages is the way in: it
 * runs through the drawing functions, which each return a finished QImage, and joins the results
 * into one bool. The button and the tab are four-frame strips drawn by a callback that gets the
 * frame number and its rectangle. The menu images come from a table of glyph functions, each drawn
 * twice by MenuImage. CameraGlyph is shared by the strips, the menu and the drag cursor.
 */
#include "Platform/Skins/LumetImages.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <functional>

namespace {

using skinpaint::Blank;
using skinpaint::Palette;
using skinpaint::Save;
using skinpaint::Strip;

// The menu draws its 16 x 16 images on its own light face; a bitmap carries no alpha.
const QColor kMenuFace(255, 255, 240);
// Besides being the ink of the greyed half, this value works as a flag: the start recording glyph
// compares its ink with it to drop the red.
const QColor kMenuGrey(160, 160, 160);

// A box camera on its mount, filling a square of side s at (x, y).
void CameraGlyph(QPainter& p, double x, double y, double s, const QColor& ink) {
    // The shape is laid out on a 16 x 16 grid and scaled, so s = 64 turns the 10 x 6.5 body into
    // 40 x 26. The save and restore pair keeps the scale, pen and brush from reaching the caller's
    // later drawing.
    p.save();
    p.translate(x, y);
    p.scale(s / 16.0, s / 16.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(1, 4, 10, 6.5), 1.5, 1.5);
    QPainterPath lens;
    lens.moveTo(11, 6);
    lens.lineTo(15, 4);
    lens.lineTo(15, 10.5);
    lens.lineTo(11, 8.5);
    lens.closeSubpath();
    p.drawPath(lens);
    p.drawRect(QRectF(5, 10.5, 2, 3));
    p.drawRect(QRectF(2.5, 13, 7, 1.5));
    p.restore();
}

// The function panel's launcher: a tile with a camera, as the home page's other launchers.
QImage PanelButton(const Palette& c) {
    return Strip(120, 110, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        // Frame 3 is the disabled one and frame 2 the pressed one; frames 0 and 1 share the accent
        // colour.
        const QColor ink = frame == 3 ? QColor(150, 150, 150) : frame == 2 ? Qt::white : c.accent;
        skinpaint::LauncherTile(p, c, frame, r, QString::fromUtf8(u8"视频预览"),
                                [&] { CameraGlyph(p, r.left() + 28, r.top() + 22, 64, ink); });
    });
}

// The page tab with a small camera left of the caption.
QImage PageTab(const Palette& c) {
    return Strip(124, 27, 4, [&](QPainter& p, int frame, QRectF r) {
        skinpaint::TabFace(p, c, frame, r);
        // A side of 15 from 6 down covers rows 6 to 21 of the tab's 27.
        CameraGlyph(p, r.left() + 3, r.top() + 6, 15, frame == 3 ? QColor(140, 140, 140) : c.glyph);
    });
}

using GlyphDraw = std::function<void(QPainter&, const QRectF&, const QColor&)>;

// A menu image: the glyph as it is (left half) and greyed (right half).
QImage MenuImage(const GlyphDraw& draw) {
    // RGB32 has no alpha, so the face colour must be filled in before the glyphs are blended onto
    // it.
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(kMenuFace);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(0, 0, 16, 16), QColor(40, 80, 140));
    // The same glyph runs again 16 pixels to the right. A glyph must therefore take its x from the
    // rectangle, or both copies land in the left half; its y may be a plain number, as both halves
    // start at 0.
    draw(p, QRectF(16, 0, 16, 16), kMenuGrey);
    return image;
}

void Dot(QPainter& p, const QRectF& r, const QColor& ink, const QColor& fill) {
    p.setPen(QPen(ink, 1.2));
    p.setBrush(fill);
    // The inset of 3 on each side leaves a circle 10 across in a 16 pixel cell.
    p.drawEllipse(r.adjusted(3, 3, -3, -3));
}

void Speaker(QPainter& p, const QRectF& r, const QColor& ink, bool off) {
    QPainterPath body;
    const double x = r.left();
    body.moveTo(x + 2, 6);
    body.lineTo(x + 5, 6);
    body.lineTo(x + 9, 2.5);
    body.lineTo(x + 9, 13.5);
    body.lineTo(x + 5, 10);
    body.lineTo(x + 2, 10);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(body);
    p.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (off) {
        p.drawLine(QPointF(x + 10.5, 5.5), QPointF(x + 14.5, 10.5));
        p.drawLine(QPointF(x + 14.5, 5.5), QPointF(x + 10.5, 10.5));
    } else {
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. From -60
        // over 120 degrees gives a wave bulging to the right, centred on y = 8 like the speaker's
        // body.
        p.drawArc(QRectF(x + 7, 4.5, 6, 7), -60 * 16, 120 * 16);
        p.drawArc(QRectF(x + 7, 2, 9, 12), -60 * 16, 120 * 16);
    }
}

void Microphone(QPainter& p, const QRectF& r, const QColor& ink, bool stop) {
    const double x = r.left();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(x + 5.5, 1.5, 5, 8), 2.5, 2.5);
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    // Half a turn from nine o'clock through six o'clock: the cup under the microphone. Its lowest
    // point is y = 12, where the stem begins.
    p.drawArc(QRectF(x + 3.5, 4, 9, 8), 180 * 16, 180 * 16);
    p.drawLine(QPointF(x + 8, 12), QPointF(x + 8, 14.5));
    if (stop) {
        p.setPen(QPen(QColor(200, 40, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x + 2, 2), QPointF(x + 14, 14));
    }
}

// Four corner marks: brackets on the corners for full screen, turned inwards for leaving it.
void Corners(QPainter& p, const QRectF& r, const QColor& ink, bool inward) {
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::NoBrush);
    const double x = r.left();
    for (int k = 0; k < 4; ++k) {
        // k runs top left, top right, bottom left, bottom right; sx and sy point from that corner
        // towards the middle.
        const double sx = (k % 2 == 0) ? 1 : -1, sy = (k < 2) ? 1 : -1;
        const QPointF corner(k % 2 == 0 ? x + 2 : x + 14, k < 2 ? 2 : 14);
        // Inwards, the bracket's knee sits 4 pixels in and its arms point back to the corner.
        const QPointF knee = inward ? QPointF(corner.x() + sx * 4, corner.y() + sy * 4) : corner;
        // Both forms end at the same two points and differ in the knee. For the top right corner
        // (14, 2) the outward knee is the corner, with arms to (10, 2) and (14, 6); the inward
        // knee is (10, 6), with arms to (14, 6) and (10, 2).
        const double arm = inward ? -4 : 4;
        p.drawLine(knee, QPointF(knee.x() + sx * arm, knee.y()));
        p.drawLine(knee, QPointF(knee.x(), knee.y() + sy * arm));
    }
}

// Each row pairs a resource number with its glyph, so a new menu image needs just a new row.
bool SaveMenuImages(const QString& out) {
    const std::pair<int, GlyphDraw> images[] = {
        {2000,  // snapshot
         [](QPainter& p, const QRectF& r, const QColor& ink) {
             p.setPen(QPen(ink, 1.2));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(r.left() + 1.5, 4.5, 13, 9), 1.5, 1.5);
             p.fillRect(QRectF(r.left() + 5, 2.5, 5, 2), ink);
             p.drawEllipse(QRectF(r.left() + 5, 6, 6, 6));
         }},
        {2001,  // start recording
         [](QPainter& p, const QRectF& r, const QColor& ink) {
             // The dot is red in the normal half; in the greyed half the ink equals kMenuGrey and
             // fills the dot as well.
             Dot(p, r, ink, ink == kMenuGrey ? ink : QColor(214, 40, 40));
         }},
        {2002,  // stop recording
         [](QPainter& p, const QRectF& r, const QColor& ink) {
             p.fillRect(r.adjusted(4, 4, -4, -4), ink);
         }},
        {2003,  // PTZ
         [](QPainter& p, const QRectF& r, const QColor& ink) {
             p.setPen(Qt::NoPen);
             p.setBrush(ink);
             const double cx = r.center().x(), cy = 8;
             for (int k = 0; k < 4; ++k) {
                 // Each arrow head needs its own save and restore: translate and rotate add to the
                 // current transform, so without them the second head would already be displaced.
                 p.save();
                 p.translate(cx, cy);
                 p.rotate(90 * k);
                 p.drawPolygon(QPolygonF({QPointF(0, -7), QPointF(3, -3.5), QPointF(-3, -3.5)}));
                 p.restore();
             }
             p.drawEllipse(QPointF(cx, cy), 2, 2);
         }},
        {2006, [](QPainter& p, const QRectF& r, const QColor& ink) { Speaker(p, r, ink, false); }},
        {2007, [](QPainter& p, const QRectF& r, const QColor& ink) { Speaker(p, r, ink, true); }},
        {2031, [](QPainter& p, const QRectF& r, const QColor& ink) { Microphone(p, r, ink, false); }},
        {2030, [](QPainter& p, const QRectF& r, const QColor& ink) { Microphone(p, r, ink, true); }},
        {182,  // select the camera in the tree
         [](QPainter& p, const QRectF& r, const QColor& ink) { CameraGlyph(p, r.left(), 0, 16, ink); }},
        {2008,  // stop playing
         [](QPainter& p, const QRectF& r, const QColor& ink) {
             p.fillRect(r.adjusted(3.5, 3.5, -3.5, -3.5), ink);
         }},
        {2011,  // play again
         [](QPainter& p, const QRectF& r, const QColor& ink) {
             p.setPen(Qt::NoPen);
             p.setBrush(ink);
             p.drawPolygon(QPolygonF({QPointF(r.left() + 4, 2.5), QPointF(r.left() + 13, 8),
                                      QPointF(r.left() + 4, 13.5)}));
         }},
        {304,  // media information
         [](QPainter& p, const QRectF& r, const QColor& ink) {
             p.setPen(QPen(ink, 1.2));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
             p.fillRect(QRectF(r.left() + 7, 7, 2, 5), ink);
             p.fillRect(QRectF(r.left() + 7, 4, 2, 2), ink);
         }},
        {2009, [](QPainter& p, const QRectF& r, const QColor& ink) { Corners(p, r, ink, false); }},
        {2010, [](QPainter& p, const QRectF& r, const QColor& ink) { Corners(p, r, ink, true); }},
        {199, [](QPainter& p, const QRectF& r, const QColor& ink) { CameraGlyph(p, r.left(), 0, 16, ink); }},
    };
    bool ok = true;
    // &= evaluates its right side even when ok is already false, so one failed image does not keep
    // the others from being written.
    for (const auto& [id, draw] : images) ok &= Save(MenuImage(draw), out, "bitmap", id);
    return ok;
}

// PTZ cursors, 32 x 32 with the hot spot in the middle: an arrow by direction (165 down,
// 166 left, 167 right, 168 up) and a magnifier for the lens (169 near, 170 far).
QImage ArrowCursor(int quarterTurns) {
    QImage image = Blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // With the origin moved to the middle first, the rotation turns the arrow about the hot spot
    // instead of the image's corner.
    p.translate(16, 16);
    p.rotate(90.0 * quarterTurns);
    // Drawn pointing up, as y grows downwards and the tip is at -14.
    const QPolygonF arrow({QPointF(0, -14), QPointF(9, -3), QPointF(3.5, -3), QPointF(3.5, 10),
                           QPointF(-3.5, 10), QPointF(-3.5, -3), QPointF(-9, -3)});
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
    return image;
}

QImage LensCursor(bool zoomIn) {
    QImage image = Blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The handle is a 5 wide black stroke under a 3 wide white one, which leaves a black rim about
    // 1 pixel wide on each side.
    p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(27, 27));
    p.setPen(QPen(Qt::black, 1.5));
    // The lens is painted after the handle so that it covers the handle's round end, which reaches
    // inside the ring; alpha 220 leaves it slightly see-through.
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
    // The level bar is common to both cursors; this upright one turns the minus into a plus.
    if (zoomIn) p.drawLine(QPointF(13, 8.5), QPointF(13, 17.5));
    return image;
}

// The drag cursor: a small pane with an arrow.
QImage DragCursor(const Palette& c) {
    QImage image = Blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(c.accent);
    p.drawRect(QRectF(10.5, 12.5, 18, 13));
    CameraGlyph(p, 13, 13, 12, Qt::white);
    // CameraGlyph has put the painter back as it was, so the black 1 pixel pen still outlines the
    // arrow and just the brush has to change.
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(1, 14), QPointF(4.5, 10.5), QPointF(7, 16),
                             QPointF(9, 15), QPointF(6.5, 9.5), QPointF(11, 9.5)}));
    return image;
}

// The GPS bar's location pin, 16 x 16 with alpha.
QImage GpsPin() {
    QImage image = Blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pin;
    pin.moveTo(8, 15.5);
    pin.cubicTo(3, 9.5, 2, 7.5, 2, 6);
    // The curve before ends at (2, 6), the arc's own starting point, so no joining line appears.
    // The sweep of -180 goes clockwise over the top to (14, 6), and the last curve mirrors the
    // first back to the tip. The arc's centre, (8, 6), is where the white hole goes.
    pin.arcTo(QRectF(2, 0.5, 12, 11), 180, -180);
    pin.cubicTo(14, 7.5, 13, 9.5, 8, 15.5);
    p.setPen(QPen(QColor(150, 20, 20), 1));
    p.setBrush(QColor(230, 50, 40));
    p.drawPath(pin);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(8, 6), 2.2, 2.2);
    return image;
}

}  // namespace

// Returns true when every image was saved. The palette reaches the panel button, the page tab and
// the drag cursor; the other images use fixed colours.
bool SaveLumetImages(const Palette& c, const QString& out) {
    bool ok = Save(PanelButton(c), out, "png", 206);
    ok &= Save(PageTab(c), out, "png", 207);
    ok &= SaveMenuImages(out);
    // The second number is the count of clockwise quarter turns from up: 1 is right, 2 down, 3
    // left.
    const std::pair<int, int> arrows[] = {{165, 2}, {166, 3}, {167, 1}, {168, 0}};
    for (const auto& [id, turns] : arrows) ok &= Save(ArrowCursor(turns), out, "cursor", id);
    ok &= Save(LensCursor(true), out, "cursor", 169);
    ok &= Save(LensCursor(false), out, "cursor", 170);
    ok &= Save(DragCursor(c), out, "cursor", 1012);
    ok &= Save(GpsPin(), out, "png", 19200);
    return ok;
}
