/*
 * Paints the images of a recording playback page in the colours of a palette and saves each under
 * a kind and a number. Small functions return Glyph closures that draw one symbol centred in
 * whatever rectangle they get, and GlyphStrip lays them over the four button states. Bands, tabs,
 * the launcher tile, the query button, the list icons and the hand cursor have painters of their
 * own, while PlaybackPicture is shared by the tile, the page tab and the menu picture.
 * SaveRewaImages runs them all, together with two strips from TreeImages.h, and reports whether
 * every save succeeded.
 */
#include "Platform/Skins/RewaImages.h"
#include "Platform/Skins/TreeImages.h"

#include <QLinearGradient>
#include <QFont>
#include <QPainterPath>
#include <functional>

namespace {

using skinpaint::Palette;
using Glyph = std::function<void(QPainter&, const QRectF&, const QColor&)>;

// Four frames of a glyph on the caption band's colours, which the bars carry: normal, hover,
// pressed, disabled.
QImage GlyphStrip(const Palette& c, int w, int h, const Glyph& glyph, const QColor* normal = nullptr) {
    // A null normal means the palette's glyph colour, which suits the caption band; buttons that
    // stand on another ground pass their own ink.
    return skinpaint::Strip(w, h, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour = skinpaint::GlyphFace(p, c, frame, r.adjusted(1, 1, -1, -1), 3,
                                                   normal != nullptr ? *normal : c.glyph,
                                                   QColor(110, 110, 110));
        // The glyph gets the full frame, not the inset face. Both have the same centre, and the
        // glyphs place themselves by it.
        glyph(p, r, colour);
    });
}

// Glyph sizes are in pixels and do not follow the button. In a 24 by 23 frame a box of 9 by 11
// starts at 7.5, 6; a box larger than the frame would spill over its edges.
QRectF Centred(const QRectF& r, double w, double h) {
    return QRectF(r.center().x() - w / 2, r.center().y() - h / 2, w, h);
}

void Triangle(QPainter& p, const QRectF& box, bool right, const QColor& colour) {
    QPainterPath path;
    if (right) {
        path.moveTo(box.left(), box.top());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.left(), box.bottom());
    } else {
        path.moveTo(box.right(), box.top());
        path.lineTo(box.left(), box.center().y());
        path.lineTo(box.right(), box.bottom());
    }
    path.closeSubpath();
    // fillPath leaves the painter's own pen and brush as they were, which PlaybackPicture relies
    // on when it draws its arc right after a triangle.
    p.fillPath(path, colour);
}

Glyph Play() {
    return [](QPainter& p, const QRectF& r, const QColor& col) {
        Triangle(p, Centred(r, 9, 11), true, col);
    };
}
// Two bars of 3 pixels in a box of 9 leave a gap of 3 between them.
Glyph Pause() {
    return [](QPainter& p, const QRectF& r, const QColor& col) {
        const QRectF b = Centred(r, 9, 11);
        p.fillRect(QRectF(b.left(), b.top(), 3, b.height()), col);
        p.fillRect(QRectF(b.right() - 3, b.top(), 3, b.height()), col);
    };
}
Glyph Stop() {
    return [](QPainter& p, const QRectF& r, const QColor& col) {
        p.fillRect(Centred(r, 9, 9), col);
    };
}
// The flag turns both triangles round; their two 7-pixel halves of the box stay where they are.
Glyph Double(bool right) {
    return [right](QPainter& p, const QRectF& r, const QColor& col) {
        const QRectF b = Centred(r, 14, 10);
        Triangle(p, QRectF(b.left(), b.top(), 7, b.height()), right, col);
        Triangle(p, QRectF(b.left() + 7, b.top(), 7, b.height()), right, col);
    };
}
Glyph Camera() {
    return [](QPainter& p, const QRectF& r, const QColor& col) {
        // The body moves down by one pixel to make room for the 2-pixel hump on top: together they
        // reach from 6 above the centre to 6 below it.
        const QRectF body = Centred(r, 14, 10).translated(0, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawRoundedRect(body, 2, 2);
        p.drawRect(QRectF(body.left() + 3, body.top() - 2, 4, 2));
        // The lens keeps this dark colour in all frames; only the body follows the ink.
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(body.center(), 2.6, 2.6);
    };
}
Glyph RecordDot(bool running) {
    return [running](QPainter& p, const QRectF& r, const QColor& col) {
        p.setPen(QPen(col, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.center(), 6, 6);
        p.setPen(Qt::NoPen);
        // The idle dot is red in every frame, so there only the ring shows the button's state.
        // While running, the square takes the ink as well.
        p.setBrush(running ? col : QColor(220, 50, 50));
        if (running) {
            p.drawRect(Centred(r, 5, 5));
        } else {
            p.drawEllipse(r.center(), 3.5, 3.5);
        }
    };
}
// The cone fills the left half of a 14 by 10 box. The right part holds either a cross, for muted,
// or two arcs, so both forms keep the cone in the same place when the button changes.
Glyph Speaker(bool muted) {
    return [muted](QPainter& p, const QRectF& r, const QColor& col) {
        const QRectF b = Centred(r, 14, 10);
        QPainterPath cone;
        cone.moveTo(b.left(), b.top() + 3);
        cone.lineTo(b.left() + 3, b.top() + 3);
        cone.lineTo(b.left() + 7, b.top());
        cone.lineTo(b.left() + 7, b.bottom());
        cone.lineTo(b.left() + 3, b.bottom() - 3);
        cone.lineTo(b.left(), b.bottom() - 3);
        cone.closeSubpath();
        p.fillPath(cone, col);
        p.setPen(QPen(col, 1.3));
        if (muted) {
            p.drawLine(QPointF(b.left() + 9, b.top() + 2), QPointF(b.right(), b.bottom() - 2));
            p.drawLine(QPointF(b.right(), b.top() + 2), QPointF(b.left() + 9, b.bottom() - 2));
        } else {
            p.setBrush(Qt::NoBrush);
            // Angles are in sixteenths of a degree: from -60 over 120 degrees gives an arc open to
            // the left, facing away from the cone. The outer arc just reaches the right edge of
            // the box.
            p.drawArc(QRectF(b.left() + 5, b.top() + 2, 6, 6), -60 * 16, 120 * 16);
            p.drawArc(QRectF(b.left() + 4, b.top(), 10, 10), -60 * 16, 120 * 16);
        }
    };
}
// Two chevrons pointing down, whole within the 12-pixel button: the bar opens below it.
Glyph Chevron() {
    return [](QPainter& p, const QRectF& r, const QColor& col) {
        p.setPen(QPen(col, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QRectF b = Centred(r, 7, 8);
        // Each chevron is 3.5 deep and the second starts 4 lower, so the pair ends at 7.5 and
        // stays inside the 8-pixel box.
        for (double top : {b.top(), b.top() + 4}) {
            const QPointF v[] = {{b.left(), top}, {b.center().x(), top + 3.5}, {b.right(), top}};
            p.drawPolyline(v, 3);
        }
    };
}
// Draws side by side squares in a 20-pixel box, and side must be at least 1 because the cell size
// is divided by it. With side 4 a cell is 5 pixels and its square 3.5, leaving gaps of 1.5.
Glyph Panes(int side) {
    return [side](QPainter& p, const QRectF& r, const QColor& col) {
        const QRectF b = Centred(r, 20, 20);
        const double cell = b.width() / side;
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                p.drawRect(QRectF(b.left() + x * cell + 0.75, b.top() + y * cell + 0.75,
                                  cell - 1.5, cell - 1.5));
    };
}
Glyph StopAll() {
    return [](QPainter& p, const QRectF& r, const QColor& col) {
        p.setPen(QPen(col, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.center(), 9, 9);
        p.fillRect(Centred(r, 8, 8), col);
    };
}
Glyph FullScreen() {
    return [](QPainter& p, const QRectF& r, const QColor& col) {
        const QRectF b = Centred(r, 18, 16);
        p.setPen(QPen(col, 2));
        const double k = 5;
        // Each corner is one polyline through the corner point with arms of 5 pixels, so the two
        // arms join without a notch. Polylines are not filled, whatever brush is set.
        p.drawPolyline(QPolygonF({b.topLeft() + QPointF(0, k), b.topLeft(), b.topLeft() + QPointF(k, 0)}));
        p.drawPolyline(QPolygonF({b.topRight() + QPointF(-k, 0), b.topRight(), b.topRight() + QPointF(0, k)}));
        p.drawPolyline(QPolygonF({b.bottomLeft() + QPointF(0, -k), b.bottomLeft(), b.bottomLeft() + QPointF(k, 0)}));
        p.drawPolyline(QPolygonF({b.bottomRight() + QPointF(-k, 0), b.bottomRight(), b.bottomRight() + QPointF(0, -k)}));
    };
}
// The inner glyph is captured by copy, so a temporary such as Speaker(false) may be passed in.
Glyph Scaled(const Glyph& glyph, double scale) {
    return [glyph, scale](QPainter& p, const QRectF& r, const QColor& col) {
        p.save();
        // Moving the centre to the origin, scaling and moving back keeps the glyph centred. Pen
        // widths grow too: at 1.5 the speaker's box becomes 21 by 15 and its 1.3 pen 1.95.
        p.translate(r.center());
        p.scale(scale, scale);
        p.translate(-r.center());
        glyph(p, r, col);
        p.restore();
    };
}

// A band of the caption's colours: the title strip, the statics on it and the control bar.
QImage Band(const Palette& c, int w, int h) {
    QImage image = skinpaint::Blank(w, h);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, c.bandTop);
    g.setColorAt(1, c.bandBottom);
    p.fillRect(QRectF(0, 0, w, h), g);
    // The light top row and the dark bottom row go over the gradient, so they have to be painted
    // after it. Every row is one colour across, so the band can be stretched sideways without a
    // visible change.
    p.fillRect(QRectF(0, 0, w, 1), c.bandLine);
    p.fillRect(QRectF(0, h - 1, w, 1), c.outline);
    return image;
}

// The tab buttons: normal, hover, pressed or selected, disabled; the caption is drawn over it.
QImage TabStrip(const Palette& c) {
    return skinpaint::Strip(90, 21, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        // These are the colours of the normal frame; the lines below replace them for the other
        // three. The disabled frame has equal ends and so comes out flat.
        QColor top = c.bandTop.lighter(125), bottom = c.bandBottom;
        if (frame == 1) top = c.accent.lighter(120), bottom = c.accent;
        if (frame == 2) top = c.accent, bottom = c.accentDark;
        if (frame == 3) top = bottom = QColor(120, 120, 120);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        QPainterPath tab;
        // The shape runs 4 pixels past the bottom of the frame, the same as the corner radius, so
        // the lower rounded corners fall outside and the tab meets what is below it with straight
        // sides.
        tab.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, 4), 4, 4);
        p.fillPath(tab, g);
        p.setPen(QPen(c.outline, 1));
        p.drawPath(tab);
    });
}

// The page's picture in the shell: a film frame with a turning-back arrow.
void PlaybackPicture(QPainter& p, const QRectF& r, const QColor& col) {
    p.setRenderHint(QPainter::Antialiasing);
    // All measures derive from the shorter side, since the picture is drawn at 70, 17 and 16
    // pixels. At 70 the film is 56 by 42.
    const double s = std::min(r.width(), r.height());
    const QRectF film = Centred(r, s * 0.8, s * 0.6);
    // The pen is 1 pixel at a size of 16 and about 4.4 at 70; the lower limit keeps smaller
    // pictures from fading out.
    p.setPen(QPen(col, std::max(1.0, s / 16)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(film, s / 12, s / 12);
    Triangle(p, Centred(film, s * 0.22, s * 0.26).translated(s * 0.03, 0), true, col);
    // The arc goes round the triangle and leaves a gap of 60 degrees on the right.
    p.drawArc(Centred(film, s * 0.42, s * 0.42), 30 * 16, 300 * 16);
}

// The shell's launcher tile and page tab, faced as the other pages' launchers and tabs.
QImage RewaPanelButton(const Palette& c) {
    return skinpaint::Strip(120, 110, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = frame == 3 ? QColor(150, 150, 150) : frame == 2 ? QColor(Qt::white) : c.accent;
        // The picture is handed over as a callback, so LauncherTile decides when it is painted in
        // relation to the tile's face and caption.
        skinpaint::LauncherTile(p, c, frame, r, QString::fromUtf8(u8"远程回放"), [&] {
            PlaybackPicture(p, QRectF(r.left() + 25, r.top() + 20, 70, 70), ink);
        });
    });
}

QImage RewaPageTab(const Palette& c) {
    return skinpaint::Strip(124, 27, 4, [&](QPainter& p, int frame, QRectF r) {
        skinpaint::TabFace(p, c, frame, r);
        // A 17-pixel picture 5 below the top is centred in the 27-pixel tab.
        PlaybackPicture(p, QRectF(r.left() + 3, r.top() + 5, 17, 17), frame == 3 ? QColor(140, 140, 140) : c.glyph);
    });
}

QImage MenuPicture(const Palette& c) {
    QImage image(16, 16, QImage::Format_RGB32);
    // RGB32 has no alpha, so the ground is filled with the mask colour instead of being left
    // transparent.
    image.fill(skinpaint::MaskColour());
    QPainter p(&image);
    PlaybackPicture(p, QRectF(0, 0, 16, 16), c.accent);
    return image;
}

Glyph Triangles(bool right) {
    return [right](QPainter& p, const QRectF& r, const QColor& col) {
        Triangle(p, Centred(r, 6, 8), right, col);
    };
}
Glyph Sign(bool plus) {
    return [plus](QPainter& p, const QRectF& r, const QColor& col) {
        const QRectF b = Centred(r, 9, 9);
        p.fillRect(QRectF(b.left(), b.center().y() - 1, b.width(), 2), col);
        if (plus) p.fillRect(QRectF(b.center().x() - 1, b.top(), 2, b.height()), col);
    };
}

// The query button: a magnifier and its word on the button face, four frames.
QImage QueryButton(const Palette& c) {
    return skinpaint::Strip(209, 30, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor col = skinpaint::GlyphFace(p, c, frame, r.adjusted(1, 1, -1, -1), 4,
                                                c.faceText, QColor(110, 110, 110));
        // The lens goes 24 left of the centre and the word 10 right of it, so that the two stand
        // side by side as one group.
        const QRectF lens = Centred(r, 10, 10).translated(-24, -1);
        p.setPen(QPen(col, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(lens);
        // The corner of the lens's box lies outside the circle: with radius 5 the circle passes
        // about 1.5 pixels inside it on both axes, which is where the handle starts.
        p.drawLine(lens.bottomRight() - QPointF(1.5, 1.5), lens.bottomRight() + QPointF(3, 3));
        QFont font("WenQuanYi Micro Hei");
        font.setPixelSize(13);
        p.setFont(font);
        p.drawText(r.translated(10, 0), Qt::AlignCenter, QString::fromUtf16(u"查询"));
    });
}

// The label list's play icons: none, then a play triangle in a ring.
QImage PlayIconStrip(const Palette& c) {
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(skinpaint::MaskColour());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.accent, 1.4));
    // The first 16 pixels stay blank for the entry without an icon. Ring and triangle belong to
    // the second cell, whose centre is 24, 8; the triangle's box sits one pixel to the right of
    // it.
    p.drawEllipse(QRectF(17.5, 1.5, 13, 13));
    Triangle(p, QRectF(22, 4.5, 6, 7), true, c.accent);
    return image;
}

// The hand over the record bars: an open palm with a pointing finger, hot spot in the middle.
QImage HandCursor() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(14, 5, 4, 14), 2, 2);
    hand.addRoundedRect(QRectF(18, 10, 4, 10), 2, 2);
    hand.addRoundedRect(QRectF(22, 11, 4, 10), 2, 2);
    hand.addRoundedRect(QRectF(10, 14, 4, 8), 2, 2);
    hand.addRoundedRect(QRectF(12, 16, 14, 11), 4, 4);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    // The five rounded rectangles overlap. simplified() merges them into one outline; without it
    // the pen would trace the edges inside the hand and the path's default odd-even rule would
    // leave the doubled areas unfilled.
    p.drawPath(hand.simplified());
    return image;
}

}  // namespace

bool SaveRewaImages(const Palette& c, const QString& out) {
    using skinpaint::Save;
    // A failed save does not stop the rest: &= evaluates each call, and one failure makes the
    // final result false.
    bool ok = Save(TabStrip(c), out, "png", 142);
    ok &= Save(Band(c, 16, 18), out, "png", 729);
    // The same band is saved twice as 235, once as png and once as bitmap; the kind keeps the two
    // apart.
    ok &= Save(Band(c, 16, 18), out, "png", 235);
    ok &= Save(Band(c, 16, 18), out, "bitmap", 235);
    ok &= Save(Band(c, 16, 49), out, "png", 657);
    const struct {
        int id, w, h;
        Glyph glyph;
    } buttons[] = {
        {653, 24, 23, Camera()},          {687, 24, 23, RecordDot(false)},
        {688, 24, 23, RecordDot(true)},   {689, 24, 23, Speaker(false)},
        {690, 24, 23, Speaker(true)},     {731, 38, 24, Play()},
        {732, 38, 24, Pause()},           {733, 38, 24, Stop()},
        {734, 38, 24, Double(false)},     {735, 38, 24, Double(true)},
        {906, 12, 23, Chevron()},         {736, 36, 36, Panes(1)},
        {737, 36, 36, Panes(2)},          {738, 36, 36, Panes(3)},
        {739, 36, 36, Panes(4)},          {660, 36, 36, StopAll()},
        {656, 36, 36, FullScreen()},      {663, 36, 36, Scaled(Speaker(false), 1.5)},
        {664, 36, 36, Scaled(Speaker(true), 1.5)},
    };
    for (const auto& b : buttons) ok &= Save(GlyphStrip(c, b.w, b.h, b.glyph), out, "png", b.id);
    // The time axis buttons stand on the record area, not on a band: the face's text colour.
    const std::pair<int, Glyph> axisButtons[] = {
        {741, Triangles(false)}, {742, Triangles(true)}, {743, Sign(false)}, {744, Sign(true)}};
    // The address of the palette's face text colour replaces the default ink of GlyphStrip for
    // these four.
    for (const auto& [id, glyph] : axisButtons)
        ok &= Save(GlyphStrip(c, 19, 19, glyph, &c.faceText), out, "png", id);
    ok &= Save(RewaPanelButton(c), out, "png", 238);
    ok &= Save(RewaPageTab(c), out, "png", 239);
    ok &= Save(MenuPicture(c), out, "bitmap", 229);
    // 143 is the same strip as 142, so a change to TabStrip alters both.
    ok &= Save(TabStrip(c), out, "png", 143);
    ok &= Save(QueryButton(c), out, "png", 141);
    ok &= Save(PlayIconStrip(c), out, "bitmap", 227);
    ok &= Save(HandCursor(), out, "cursor", 1023);
    // The camera tree's check boxes and its third image list, the expand buttons.
    ok &= Save(TreeCheckStrip(c), out, "bitmap", 222);
    ok &= Save(TreeButtonStrip(c), out, "bitmap", 220);
    return ok;
}
