// Draws a skin package at build time: the style sheet (as GBK) and every image the kit asks
// of a skin, by type and identifier. Usage: SkinMaker <Nocta|Cyano> <style.xml> <out folder>;
// the file player's package: SkinMaker Glimra - <out folder>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <string>

#include "Platform/Skins/GlimraImages.h"
#include "Platform/Skins/PanoxImages.h"
#include "Platform/Skins/LumetPanelImages.h"
#include "Platform/Skins/LumetBarImages.h"
#include "Platform/Skins/CycleImages.h"
#include "Platform/Skins/PlugInWindowImages.h"
#include "Platform/Skins/SettingsImages.h"
#include "Platform/Skins/RewaImages.h"
#include "Platform/Skins/SkinPainting.h"
#include "Platform/Skins/KeldaImages.h"
#include "Platform/Skins/LumetImages.h"
#include "Platform/Skins/LumetPaneBarImages.h"
#include "Platform/Skins/PtzImages.h"
#include "Platform/Skins/TreeImages.h"
#include "Platform/Win/CodePage.h"

namespace {

using skinpaint::Blank;
using skinpaint::Cross;
using skinpaint::Palette;
using skinpaint::Save;
using skinpaint::Strip;

// Works in image coordinates, not relative to the rectangle: the gradient starts at y 0 and the
// lines lie on rows 0, 1 and height - 1, so the rectangle passed in has to start at the top of the
// image. The gradient goes down first, as the one-pixel lines are laid over it.
void FillBand(QPainter& p, const Palette& c, const QRectF& r) {
    QLinearGradient g(0, 0, 0, r.height());
    g.setColorAt(0, c.bandTop);
    g.setColorAt(1, c.bandBottom);
    p.fillRect(r, g);
    p.fillRect(QRectF(r.left(), 1, r.width(), 1), c.bandLine);
    p.fillRect(QRectF(r.left(), 0, r.width(), 1), c.outline);
    p.fillRect(QRectF(r.left(), r.height() - 1, r.width(), 1), c.outline.darker(120));
}

// The caption corner: band with the outline bending round a 5-pixel corner.
QImage CaptionCorner(const Palette& c, bool left) {
    QImage image = Blank(9, 33);
    QPainter p(&image);
    FillBand(p, c, QRectF(0, 0, 9, 33));
    p.setRenderHint(QPainter::Antialiasing);
    // Half-pixel coordinates put the 1-pixel pen exactly on one column or row, so the antialiased
    // straight parts stay sharp.
    p.setPen(QPen(c.outline, 1));
    QPainterPath edge;
    if (left) {
        edge.moveTo(0.5, 33);
        edge.lineTo(0.5, 5.5);
        edge.quadTo(0.5, 0.5, 5.5, 0.5);
        edge.lineTo(9, 0.5);
    } else {
        // Mirror of the left corner in a 9-pixel width: 0.5 becomes 8.5 and 5.5 becomes 3.5.
        edge.moveTo(8.5, 33);
        edge.lineTo(8.5, 5.5);
        edge.quadTo(8.5, 0.5, 3.5, 0.5);
        edge.lineTo(0, 0.5);
    }
    p.drawPath(edge);
    return image;
}

// Side border: the four visible pixels outside the body, then the body colour underneath.
QImage SideBorder(const Palette& c, bool left) {
    QImage image = Blank(9, 16);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 9, 16), c.border);
    p.fillRect(QRect(left ? 0 : 8, 0, 1, 16), c.outline);
    // Both lines are mirrored in the 9-pixel width: the outline takes column 0 or 8, the inner
    // shade column 3 or 5, which is the last of the four visible pixels.
    p.fillRect(QRect(left ? 3 : 5, 0, 1, 16), c.border.darker(125));
    return image;
}

QImage BottomPiece(const Palette& c, int kind) {  // 0 left, 1 middle, 2 right
    QImage image = Blank(9, 11);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 9, 11), c.border);
    p.fillRect(QRect(0, 10, 9, 1), c.outline);
    // The shade lies three pixels inwards from the outline in row 10, the same depth as in
    // SideBorder, where it goes from column 0 to 3.
    p.fillRect(QRect(0, 7, 9, 1), c.border.darker(125));
    if (kind == 0) p.fillRect(QRect(0, 0, 1, 11), c.outline);
    if (kind == 2) p.fillRect(QRect(8, 0, 1, 11), c.outline);
    if (kind != 1) {
        p.setRenderHint(QPainter::Antialiasing);
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock: 180 to 270
        // is the lower left quarter, 270 to 360 the lower right.
        p.setPen(QPen(c.outline, 1));
        if (kind == 0)
            p.drawArc(QRectF(0.5, 0.5, 10, 10), 180 * 16, 90 * 16);
        else
            p.drawArc(QRectF(-2.5, 0.5, 10, 10), 270 * 16, 90 * 16);
    }
    return image;
}

// Frames: normal, hover, pressed, disabled.
// The cross in `normal` on its own background: the band's glyph colour on the caption band,
// the face text colour on a tip's flat face.
QImage CloseStrip(int size, double inset, double width, const QColor& normal) {
    // The red face goes under the cross on hover and press, where the cross turns white whatever
    // `normal` is. The corner radius grows with the size: 4 pixels at 20, 2.4 at 12.
    return Strip(size, size, 4, [&](QPainter& p, int frame, QRectF r) {
        QColor glyph = normal;
        if (frame == 1 || frame == 2) {
            p.setPen(Qt::NoPen);
            p.setBrush(frame == 1 ? QColor(232, 17, 35) : QColor(170, 12, 26));
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), size / 5.0, size / 5.0);
            glyph = Qt::white;
        }
        if (frame == 3) glyph = QColor(150, 150, 150);
        Cross(p, r, inset, glyph, width);
    });
}

// The frame picks only the gradient and edge colours; the outline of the button is the same in all
// four, so it doesn't seem to move when its state changes. No caption is drawn.
QImage ButtonStrip(const Palette& c, int w, int h) {
    return Strip(w, h, 4, [&](QPainter& p, int frame, QRectF r) {
        QColor top = c.accent.lighter(118), bottom = c.accent;
        if (frame == 1) {
            top = c.accent.lighter(135);
            bottom = c.accent.lighter(112);
        }
        if (frame == 2) {
            top = c.accentDark;
            bottom = c.accentDark.darker(110);
        }
        if (frame == 3) {
            top = QColor(200, 200, 200);
            bottom = QColor(176, 176, 176);
        }
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setPen(QPen(frame == 3 ? QColor(150, 150, 150) : c.accentDark.darker(115), 1));
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setPen(QPen(QColor(255, 255, 255, 70), 1));
        // The highlight starts and ends 4 pixels in, where the rounded corners end, and the half
        // pixel keeps it on row 1.
        p.drawLine(QPointF(r.left() + 4, r.top() + 1.5), QPointF(r.right() - 4, r.top() + 1.5));
    });
}

// A button on the neutral face, for skins whose captions are too light to stand on the accent:
// the accent edge marks the mouse over it, a dark accent the press.
QImage FaceButtonStrip(const Palette& c, int w, int h) {
    return Strip(w, h, 4, [&](QPainter& p, int frame, QRectF r) {
        // The three tables are indexed by the frame number, so they need one entry for each of the
        // four frames, in the order normal, hover, pressed, disabled.
        const QColor tops[] = {c.face.lighter(112), c.face.lighter(130), c.accentDark.darker(150),
                               c.face.darker(115)};
        const QColor bottoms[] = {c.face.darker(110), c.face, c.accentDark.darker(170),
                                  c.face.darker(130)};
        const QColor edges[] = {c.outline, c.accent, c.accentDark, c.outline};
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, tops[frame]);
        g.setColorAt(1, bottoms[frame]);
        p.setPen(QPen(edges[frame], 1));
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        p.drawLine(QPointF(r.left() + 4, r.top() + 1.5), QPointF(r.right() - 4, r.top() + 1.5));
    });
}

// A white glyph on a shaded disc; with an empty glyph the disc stays plain, as for image 524.
QImage RoundIcon(const QColor& colour, const QString& glyph) {
    QImage image = Blank(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The light sits up and to the left of the disc's centre. The farthest point of the disc is
    // about 33 pixels away (11.7 between the two centres plus the radius of 21), so a radius of 34
    // spreads the shading over all of it.
    QRadialGradient g(QPointF(18, 14), 34);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(125), 1.5));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, 42, 42));
    QFont font("DejaVu Sans");
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 2, 42, 42), Qt::AlignCenter, glyph);
    return image;
}

QImage WarningIcon() {
    QImage image = Blank(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath t;
    t.moveTo(24, 4);
    t.lineTo(45, 43);
    t.lineTo(3, 43);
    // Closing the path makes the starting point a join like the other two, so the pen rounds it as
    // well.
    t.closeSubpath();
    QLinearGradient g(0, 4, 0, 43);
    g.setColorAt(0, QColor(255, 205, 70));
    g.setColorAt(1, QColor(240, 160, 20));
    p.setPen(QPen(QColor(190, 120, 10), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(t);
    QFont font("DejaVu Sans");
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(60, 40, 0));
    // The text box starts at y 12, well below the tip at 4, because the triangle is wide enough
    // for the mark only in its lower part.
    p.drawText(QRectF(3, 12, 42, 32), Qt::AlignCenter, "!");
    return image;
}

QImage SearchClear(const Palette& c) {
    return Strip(16, 16, 4, [&](QPainter& p, int frame, QRectF r) {
        QColor disc = frame == 1 ? c.accent : frame == 2 ? c.accentDark : QColor(160, 160, 160);
        // Disabled is tested last and replaces the grey chosen above: 205 against the 160 of the
        // normal frame.
        if (frame == 3) disc = QColor(205, 205, 205);
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        Cross(p, r, 5, Qt::white, 1.6);
    });
}

// The volume popup's sound buttons stand on the panel, not on the caption band.
QImage Speaker(const Palette& c, bool muted) {
    return Strip(24, 24, 4, [&](QPainter& p, int frame, QRectF r) {
        // GlyphFace has to run before the speaker is drawn, as its hover or press face would cover
        // it.
        const QColor ink = skinpaint::GlyphFace(p, c, frame, r.adjusted(1, 1, -1, -1), 4,
                                                c.faceText, QColor(150, 150, 150));
        // Only x carries the frame's offset: a strip is a single row of frames starting at y 0, so
        // the heights can be plain numbers.
        const double x = r.left();
        QPainterPath body;
        body.moveTo(x + 5, 9);
        body.lineTo(x + 9, 9);
        body.lineTo(x + 13, 5);
        body.lineTo(x + 13, 19);
        body.lineTo(x + 9, 15);
        body.lineTo(x + 5, 15);
        body.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(body);
        p.setBrush(Qt::NoBrush);
        if (muted) {
            // The cross takes the place of the sound waves, just right of the speaker's edge at x
            // + 13.
            Cross(p, QRectF(x + 14, 8, 7, 8), 0.5, ink, 1.6);
        } else {
            p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
            // Both arcs start 60 degrees below three o'clock and sweep 120, so they open towards
            // the speaker.
            p.drawArc(QRectF(x + 9, 8, 8, 8), -60 * 16, 120 * 16);
            p.drawArc(QRectF(x + 8, 5, 13, 14), -60 * 16, 120 * 16);
        }
    });
}

// Frames as wide as the list's 20-pixel button zone.
QImage ListButton(const Palette& c) { return ButtonStrip(c, 20, 20); }

QImage SliderChannel(const Palette& c) {
    // The volume slider's upright groove; the top-left pixel is the see-through colour.
    QImage image(15, 88, QImage::Format_RGB32);
    // RGB32 keeps no alpha, so this colour stands for transparency. The groove starts at (5, 2),
    // which leaves the top-left pixel untouched.
    image.fill(skinpaint::MaskColour());
    QPainter p(&image);
    p.fillRect(QRect(5, 2, 5, 84), c.face.darker(140));
    // Inset by one pixel on each side, which leaves the darker face colour as the groove's edge.
    p.fillRect(QRect(6, 3, 3, 82), c.accentDark);
    return image;
}

QImage SliderThumb(const Palette& c, bool dragged) {
    QImage image(15, 10, QImage::Format_RGB32);
    // What the next rectangle leaves of this fill is the one-pixel edge: 1 + 13 + 1 across and 1 +
    // 8 + 1 down. The grip is centred, with 3 pixels on either side and 4 above and below.
    image.fill(c.accentDark);
    QPainter p(&image);
    p.fillRect(QRect(1, 1, 13, 8), dragged ? c.accent.lighter(125) : c.accent);
    p.fillRect(QRect(3, 4, 9, 2), c.accentDark);
    return image;
}

QImage CheckStrip(const Palette& c) {
    // 22 check boxes of 16 x 16 in the mask colour; even frames empty, odd ones ticked.
    QImage image(22 * 16, 16, QImage::Format_RGB32);
    image.fill(skinpaint::MaskColour());
    QPainter p(&image);
    for (int i = 0; i < 22; ++i) {
        const QRect box(i * 16 + 2, 2, 12, 12);
        p.fillRect(box, QColor(250, 250, 250));
        p.setPen(QPen(c.face.darker(150), 1));
        // A 1-pixel pen draws one pixel past the rectangle's width and height, so a 12-pixel box
        // needs a rectangle of 11 to keep its edge inside.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        if (i % 2 == 1) {
            // Smoothing is on for the tick alone. The tick lies inside the light box, so its soft
            // edge doesn't blend with the mask colour, which has to stay exact to be recognised.
            // It is switched off again for the edge of the next box.
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(c.accentDark, 2));
            p.drawPolyline(QPolygonF(
                {QPointF(i * 16 + 4.5, 8), QPointF(i * 16 + 7, 10.5), QPointF(i * 16 + 11.5, 5)}));
            p.setRenderHint(QPainter::Antialiasing, false);
        }
    }
    return image;
}

QImage RowBitmap(const Palette& c, int kind) {  // 0 normal, 1 selected, 2 hot
    QImage image(200, 28, QImage::Format_RGB32);
    QLinearGradient g(0, 0, 0, 28);
    QColor base = kind == 0 ? c.face : kind == 1 ? c.accent : c.face.lighter(112);
    g.setColorAt(0, base.lighter(108));
    g.setColorAt(1, base.darker(106));
    QPainter p(&image);
    // Has to cover the whole image, which starts with undefined pixels. The darker last row then
    // sets one list row off from the next.
    p.fillRect(QRect(0, 0, 200, 28), g);
    p.fillRect(QRect(0, 27, 200, 1), base.darker(130));
    return image;
}

QImage ExpandGlyph(const Palette& c) {
    // Two frames: collapsed (plus) and expanded (minus).
    QImage image(18, 9, QImage::Format_RGB32);
    image.fill(skinpaint::MaskColour());
    QPainter p(&image);
    for (int i = 0; i < 2; ++i) {
        const int x = i * 9;
        p.fillRect(QRect(x, 0, 9, 9), c.faceText);
        p.fillRect(QRect(x + 1, 1, 7, 7), c.face.lighter(120));
        // This bar is common to both frames. The upright below crosses it at column 4 and row 4,
        // the middle of the 9-pixel box, and turns the minus into a plus.
        p.fillRect(QRect(x + 2, 4, 5, 1), c.faceText);
        if (i == 0) p.fillRect(QRect(x + 4, 2, 1, 5), c.faceText);
    }
    return image;
}

// A small tool button on a bar: a glyph in the band's glyph colour, a rounded face under the
// mouse and when pressed.
QImage GlyphStrip(const Palette& c, int w, int h, const QString& glyph) {
    return Strip(w, h, 4, [&](QPainter& p, int frame, QRectF r) {
        const QColor ink = skinpaint::GlyphFace(p, c, frame, r.adjusted(0.5, 0.5, -0.5, -0.5), 3,
                                                c.glyph, QColor(140, 140, 140));
        QFont font("DejaVu Sans");
        // The size is cut to whole pixels: a height of 20 gives 12.4 and so 12, a height of 26
        // gives 16.
        font.setPixelSize(static_cast<int>(h * 0.62));
        font.setBold(true);
        p.setFont(font);
        // Set after GlyphFace, which leaves the painter without a pen when it has drawn a face;
        // text drawn then would not show.
        p.setPen(ink);
        p.drawText(r, Qt::AlignCenter, glyph);
    });
}

// The restore button: two overlapping windows, drawn as lines (no font carries the sign).
QImage RestoreStrip(const Palette& c, int w, int h) {
    return Strip(w, h, 4, [&](QPainter& p, int frame, QRectF r) {
        const QColor ink = skinpaint::GlyphFace(p, c, frame, r.adjusted(0.5, 0.5, -0.5, -0.5), 3,
                                                c.glyph, QColor(140, 140, 140));
        // At a height of 20 each window is 7.2 pixels square. The back one moves 2 right and 2 up,
        // the front one 1 left and 1 down, so 3 pixels of the back one stick out at the top and
        // the right.
        const double s = h * 0.36;
        const QPointF centre = r.center();
        const QRectF back(centre.x() - s / 2 + 2, centre.y() - s / 2 - 2, s, s);
        const QRectF front(centre.x() - s / 2 - 1, centre.y() - s / 2 + 1, s, s);
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::NoBrush);
        // The back window shows only where the front one does not cover it.
        p.drawLine(QPointF(back.left(), front.top()), back.topLeft());
        p.drawLine(back.topLeft(), back.topRight());
        p.drawLine(back.topRight(), back.bottomRight());
        // Stops at the front window's right edge, as the first line started at its top edge.
        p.drawLine(back.bottomRight(), QPointF(front.right(), back.bottom()));
        p.drawRect(front);
        p.fillRect(QRectF(front.left(), front.top(), front.width(), 2), ink);
    });
}

// A launcher picture: a tile with a large glyph.
QImage Launcher(const Palette& c, const QString& glyph) {
    return Strip(120, 110, 4, [&](QPainter& p, int frame, QRectF r) {
        // Hover and press change only the tile; the glyph keeps its colour until the frame is the
        // disabled one.
        skinpaint::LauncherFace(p, c, frame, r);
        QFont font("DejaVu Sans");
        font.setPixelSize(52);
        p.setFont(font);
        p.setPen(frame == 3 ? QColor(150, 150, 150) : c.faceText);
        // Both edges move up by 6, so the box keeps its height and the glyph sits a little above
        // the middle.
        p.drawText(r.adjusted(0, -6, 0, -6), Qt::AlignCenter, glyph);
    });
}

// The home page's tab: the home glyph at its left, as every plug-in's tab carries its own.
QImage HomeTab(const Palette& c) {
    return Strip(124, 27, 4, [&](QPainter& p, int frame, QRectF r) {
        skinpaint::TabFace(p, c, frame, r);
        QFont font("DejaVu Sans");
        font.setPixelSize(16);
        font.setBold(true);
        p.setFont(font);
        p.setPen(frame == 3 ? QColor(140, 140, 140) : c.glyph);
        // The glyph keeps to the 18 pixels from 5 to 23 and leaves the rest of the 124-pixel tab
        // free.
        p.drawText(QRectF(r.left() + 5, r.top(), 18, r.height()), Qt::AlignCenter,
                   QString::fromUtf8(u8"\u2302"));
    });
}

QImage Band(const Palette& c, int w, int h) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    // The gradient is stretched to the height given, so a 30-pixel and a 42-pixel bar both run
    // through the full range of band colours.
    FillBand(p, c, QRectF(0, 0, w, h));
    return image;
}

QImage Flat(const QColor& colour, int w, int h) {
    QImage image = Blank(w, h);
    image.fill(colour);
    return image;
}

// The images of the shell's bars: the alarm bar, the page tabs, the home page, the floating
// window's caption.
bool SaveShellImages(const Palette& c, const QString& out) {
    // `ok &=` calls Save even when `ok` is already false, so one failed image doesn't keep the
    // rest from being drawn, and the result is false if any failed. An identifier can be used once
    // per kind in a run, since Save refuses a path that exists.
    bool ok = true;
    const std::pair<int, const char*> tools[] = {
        {148, u8"\u266A"}, {149, u8"\u2715"}, {151, u8"\u232B"}, {152, u8"\u25BC"},
        {153, u8"\u25C7"}, {154, u8"\u25C6"}, {155, u8"\u25A1"}, {156, u8"\u25B6"},
        {157, u8"\u25A0"}, {158, u8"\u25B2"}, {514, u8"\u2715"}, {515, u8"\u25A1"},
        {517, u8"\u25C6"}, {518, u8"\u2699"}, {534, u8"\u2302"}};
    for (const auto& [id, glyph] : tools)
        ok &= Save(GlyphStrip(c, 20, 20, QString::fromUtf8(glyph)), out, "png", id);
    ok &= Save(RestoreStrip(c, 20, 20), out, "png", 536);
    ok &= Save(ButtonStrip(c, 80, 24), out, "png", 160);
    ok &= Save(Band(c, 16, 30), out, "png", 159);
    ok &= Save(Flat(c.accent, 16, 2), out, "png", 161);
    ok &= Save(Flat(c.face, 16, 36), out, "png", 150);
    ok &= Save(CloseStrip(12, 3, 1.2, c.glyph), out, "png", 501);
    ok &= Save(GlyphStrip(c, 16, 26, QString::fromUtf8(u8"\u00BB")), out, "png", 905);
    ok &= Save(HomeTab(c), out, "png", 535);
    ok &= Save(ButtonStrip(c, 73, 23), out, "png", 502);
    ok &= Save(ButtonStrip(c, 73, 23), out, "png", 503);
    ok &= Save(Band(c, 3, 30), out, "png", 504);
    ok &= Save(Band(c, 16, 30), out, "png", 505);
    ok &= Save(Band(c, 3, 30), out, "png", 506);
    ok &= Save(Band(c, 16, 42), out, "png", 508);
    ok &= Save(Flat(c.accent, 16, 5), out, "png", 413);
    ok &= Save(Band(c, 16, 35), out, "png", 513);
    ok &= Save(Flat(c.border, 10, 33), out, "png", 522);
    ok &= Save(Flat(c.border.lighter(115), 16, 33), out, "png", 298);
    ok &= Save(Flat(c.border, 10, 33), out, "png", 523);
    // scaled() ignores the proportions by default, so the 48-pixel disc becomes an upright oval of
    // 15 by 22.
    ok &= Save(RoundIcon(c.accent, "").scaled(15, 22), out, "png", 524);
    ok &= Save(Launcher(c, QString::fromUtf8(u8"\u2197")), out, "png", 173);
    // The caption bar's minimise, skin and switch-user buttons, the task bar's band and the
    // update dialog's buttons.
    const std::pair<int, const char*> captionTools[] = {
        {516, u8"\u2212"}, {409, u8"\u25D0"}, {305, u8"\u21C4"}};
    for (const auto& [id, glyph] : captionTools)
        ok &= Save(GlyphStrip(c, 20, 20, QString::fromUtf8(glyph)), out, "png", id);
    ok &= Save(Band(c, 8, 30), out, "png", 510);
    ok &= Save(Band(c, 16, 30), out, "png", 511);
    ok &= Save(Band(c, 7, 30), out, "png", 512);
    // 55 wide: the download list sets these buttons edge to edge. Their captions take the base
    // button colour, which a skin with light text on its faces (the dark one) makes light too,
    // too light for the accent: there the buttons stand on the neutral face.
    const bool lightCaptions = c.faceText.lightness() > 128;
    ok &= Save(lightCaptions ? FaceButtonStrip(c, 55, 28) : ButtonStrip(c, 55, 28), out, "png", 162);
    ok &= Save(GlyphStrip(c, 30, 24, QString::fromUtf8(u8"\u2026")), out, "png", 145);
    return ok;
}

// Reads the whole sheet, converts it and writes it under the fixed name 292.xml. False means that
// the source could not be opened, the text not converted, or the result not fully written. Unlike
// Save it replaces a file that is already there.
bool WriteSheet(const QString& source, const QString& folder) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    std::string gbk;
    // Converted before the output is opened, so a sheet that fails here doesn't empty an existing
    // one.
    if (!kvwin::Utf8ToAnsi(in.readAll().toStdString(), gbk)) return false;
    // The result of mkpath is not tested here; without the folder, opening the file below fails.
    QDir().mkpath(folder + "/xml");
    QFile out(folder + "/xml/292.xml");
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return out.write(gbk.data(), static_cast<qint64>(gbk.size())) ==
           static_cast<qint64>(gbk.size());
}

}  // namespace

// Exit codes: 2 for a wrong number of arguments, 1 when some part of the package failed, 0 when
// all of it was written.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: SkinMaker <Nocta|Cyano> <style.xml> <out folder>\n");
        return 2;
    }
    // Has to be set before the application object is made, as Qt picks its platform plug-in there.
    // With the offscreen one the tool runs on a build machine without a display, while fonts and
    // text drawing still have the application object they need.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString name = argv[1];
    // This package has its own palette and images and returns before any style sheet is written,
    // so argv[2] is not read, though it still counts towards the four arguments.
    if (name == "Glimra") return SaveGlimraImages(GlimraPalette(), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    // The comparison is exact, and a name other than Cyano gets the Nocta palette.
    const Palette c = name == "Cyano" ? skinpaint::CyanoPalette() : skinpaint::NoctaPalette();
    const QString out = QString::fromLocal8Bit(argv[3]);
    // A failed sheet doesn't end the run: the images are still drawn, and the failure shows in the
    // exit code.
    bool ok = WriteSheet(QString::fromLocal8Bit(argv[2]), out);

    // The straight piece between the two caption corners. It has their size and the same band, so
    // the three join without a step; the inner block ends the painter before the image is saved.
    QImage middle = Blank(9, 33);
    {
        QPainter p(&middle);
        FillBand(p, c, QRectF(0, 0, 9, 33));
    }
    ok &= Save(CaptionCorner(c, true), out, "png", 525);
    ok &= Save(middle, out, "png", 526);
    ok &= Save(CaptionCorner(c, false), out, "png", 527);
    ok &= Save(SideBorder(c, true), out, "png", 528);
    ok &= Save(SideBorder(c, false), out, "png", 529);
    ok &= Save(BottomPiece(c, 0), out, "png", 530);
    ok &= Save(BottomPiece(c, 1), out, "png", 531);
    ok &= Save(BottomPiece(c, 2), out, "png", 532);
    // An inset of 6 in a 20-pixel frame leaves a cross 8 pixels wide.
    ok &= Save(CloseStrip(20, 6, 1.6, c.glyph), out, "png", 533);
    ok &= Save(RoundIcon(QColor(40, 130, 220), "i"), out, "png", 538);
    ok &= Save(RoundIcon(QColor(46, 160, 90), "?"), out, "png", 539);
    ok &= Save(WarningIcon(), out, "png", 540);
    ok &= Save(ButtonStrip(c, 92, 28), out, "png", 542);
    // The login dialog's collapse and expand buttons; they carry their glyph as text.
    ok &= Save(ButtonStrip(c, 16, 17), out, "png", 136);
    ok &= Save(ButtonStrip(c, 16, 17), out, "png", 137);
    ok &= Save(CloseStrip(11, 3, 1.2, c.faceText), out, "png", 749);
    ok &= Save(SearchClear(c), out, "png", 928);
    ok &= Save(ListButton(c), out, "png", 414);
    ok &= Save(Speaker(c, false), out, "png", 725);
    ok &= Save(Speaker(c, true), out, "png", 726);
    // 283 is the thumb while it is dragged, 285 the thumb at rest.
    ok &= Save(SliderThumb(c, true), out, "bitmap", 283);
    ok &= Save(SliderChannel(c), out, "bitmap", 284);
    ok &= Save(SliderThumb(c, false), out, "bitmap", 285);
    ok &= Save(CheckStrip(c), out, "bitmap", 221);
    ok &= Save(RowBitmap(c, 0), out, "bitmap", 277);
    ok &= Save(RowBitmap(c, 1), out, "bitmap", 278);
    ok &= Save(RowBitmap(c, 2), out, "bitmap", 279);
    ok &= Save(ExpandGlyph(c), out, "bitmap", 286);
    // The groups write to the same folders as the images above, so an identifier used by two of
    // them for the same kind makes Save fail for the second. They all run even after a failure.
    ok &= SaveShellImages(c, out);
    ok &= SaveTreeImages(c, out);
    ok &= SaveLumetImages(c, out);
    ok &= SavePtzImages(c, out);
    ok &= SavePlugInWindowImages(c, out);
    ok &= SaveSettingsImages(c, out);
    ok &= SaveKeldaImages(c, out);
    ok &= SaveRewaImages(c, out);
    ok &= SavePanoxImages(c, out);
    ok &= SaveLumetPanelImages(c, out);
    ok &= SaveLumetBarImages(c, out);
    ok &= SaveLumetPaneBarImages(c, out);
    ok &= SaveCycleImages(c, out);
    if (!ok) std::fprintf(stderr, "SkinMaker: could not write the %s skin\n", argv[1]);
    return ok ? 0 : 1;
}
