#include "Platform/Skins/PanoxImages.h"
#include "Platform/Skins/TreeImages.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>
#include <vector>

namespace {

using skinpaint::Blank;
using skinpaint::MaskColour;
using skinpaint::Palette;

constexpr int kFrame = 14;  // the frame's thickness around the canvas
constexpr int kIcon = 16;   // a cell of the tree's strips

// Masked bitmaps keep a pixel drawn at least half opaque; the rest takes the mask colour.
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

// One piece of the frame: a bevel whose light falls from the top left. dx, dy say which side
// of the canvas the piece lies on (-1 before, 0 along, 1 after).
QImage FramePiece(const Palette& c, int dx, int dy) {
    QImage image = Blank(kFrame, kFrame);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outer = c.border.darker(140);
    const QColor inner = c.bandBottom;
    // The gradient runs from the outer edge towards the canvas.
    QPointF from(dx < 0 ? 0 : dx > 0 ? kFrame : kFrame / 2.0,
                 dy < 0 ? 0 : dy > 0 ? kFrame : kFrame / 2.0);
    QPointF to(dx == 0 ? from.x() : dx < 0 ? kFrame : 0, dy == 0 ? from.y() : dy < 0 ? kFrame : 0);
    QLinearGradient band(from, to);
    band.setColorAt(0, outer);
    band.setColorAt(0.6, inner);
    band.setColorAt(1, c.bandLine);
    p.fillRect(QRectF(0, 0, kFrame, kFrame), band);
    return image;
}

// A section button's four frames (normal, hover, pressed, disabled) with a chevron pointing
// down (expand) or up (collapse).
QImage ChevronStrip(const Palette& c, bool down) {
    constexpr int kW = 20, kH = 20;
    return skinpaint::Strip(kW, kH, 4, [&c, down](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor glyph = skinpaint::GlyphFace(p, c, frame, r.adjusted(1, 1, -1, -1), 3,
                                                  c.glyph, QColor(150, 150, 150));
        p.setPen(QPen(glyph, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double cx = r.center().x(), cy = r.center().y();
        const double s = down ? 1 : -1;
        QPainterPath chevron;
        chevron.moveTo(cx - 4.5, cy - 2 * s);
        chevron.lineTo(cx, cy + 2.5 * s);
        chevron.lineTo(cx + 4.5, cy - 2 * s);
        p.drawPath(chevron);
    });
}

// The decoder screen's title band, stretched under the screen's name: the control face, on
// which the skin's text colour reads.
QImage TitleBand(const Palette& c) {
    QImage image = Blank(16, 20);
    QPainter p(&image);
    QLinearGradient band(0, 0, 0, 20);
    band.setColorAt(0, c.face.lighter(112));
    band.setColorAt(1, c.face);
    p.fillRect(QRectF(0, 0, 16, 20), band);
    p.fillRect(QRectF(0, 19, 16, 1), c.border);
    return image;
}

// A monitor wall: a frame of 2 x 2 screens.
void Wall(QPainter& p, const QRectF& r, const QColor& body, const QColor& face) {
    p.setPen(QPen(body, 1));
    p.setBrush(face);
    const double w = (r.width() - 1) / 2, h = (r.height() - 1) / 2;
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(r.left() + (i % 2) * w + 0.5, r.top() + (i / 2) * h + 0.5, w - 1, h - 1));
}

// The tree's icons, two by two (normal, selected): walls, strategies, outputs, screens,
// windows, cameras, auto-decoding windows; running ones in green.
void TreeIcon(QPainter& p, int index, double x) {
    const QColor idle(150, 156, 166), run(62, 176, 96), off(120, 120, 120);
    const bool selected = index % 2 == 1;
    const QRectF r(x + 1.5, 2.5, 13, 11);
    auto tone = [selected](QColor colour) { return selected ? colour.lighter(125) : colour; };
    p.setRenderHint(QPainter::Antialiasing);
    switch (index / 2) {
        case 0:  // wall
            Wall(p, r, tone(QColor(70, 140, 220)), tone(QColor(160, 200, 240)));
            break;
        case 2:  // strategy idle, running
        case 3: {
            const QColor body = tone(index / 2 == 3 ? run : idle);
            p.setPen(QPen(body.darker(150), 1));
            p.setBrush(body);
            p.drawRoundedRect(QRectF(x + 2.5, 2.5, 11, 11), 2, 2);
            p.setPen(QPen(Qt::white, 1.5));
            p.drawLine(QPointF(x + 5, 6), QPointF(x + 11, 6));
            p.drawLine(QPointF(x + 5, 9.5), QPointF(x + 9, 9.5));
            break;
        }
        case 4:  // output idle, running
        case 6: {
            const QColor body = tone(index / 2 == 6 ? run : idle);
            p.setPen(QPen(body.darker(150), 1));
            p.setBrush(body);
            p.drawRect(QRectF(x + 2.5, 3.5, 11, 8));
            p.drawLine(QPointF(x + 8, 11.5), QPointF(x + 8, 14));
            p.drawLine(QPointF(x + 5, 14), QPointF(x + 11, 14));
            break;
        }
        case 7:  // screen idle, running
        case 8:
            Wall(p, r, tone(index / 2 == 8 ? run : idle).darker(140),
                 tone(index / 2 == 8 ? run : idle));
            break;
        case 9:  // window idle, running; auto-decoding idle, running
        case 10:
        case 14:
        case 15: {
            const bool running = index / 2 == 10 || index / 2 == 15;
            const QColor body = tone(running ? run : idle);
            p.setPen(QPen(body.darker(150), 1));
            p.setBrush(body);
            p.drawRect(QRectF(x + 2.5, 3.5, 11, 9));
            if (index / 2 >= 14) {
                p.setPen(QPen(Qt::white, 1.4));
                p.drawEllipse(QPointF(x + 8, 8), 2.5, 2.5);
            }
            break;
        }
        case 11:  // camera online idle, offline, online running
        case 12:
        case 13: {
            const QColor body = tone(index / 2 == 13 ? run : index / 2 == 12 ? off : idle);
            p.setPen(QPen(body.darker(150), 1));
            p.setBrush(body);
            p.drawRoundedRect(QRectF(x + 1.5, 5.5, 10, 7), 1.5, 1.5);
            QPainterPath lens;
            lens.moveTo(x + 11.5, 7.5);
            lens.lineTo(x + 14.5, 5.5);
            lens.lineTo(x + 14.5, 12.5);
            lens.lineTo(x + 11.5, 10.5);
            lens.closeSubpath();
            p.drawPath(lens);
            break;
        }
        default:  // images the tree does not use
            break;
    }
}

QImage TreeStrip(int count, const std::function<void(QPainter&, int, double)>& draw) {
    QImage drawn = Blank(kIcon * count, kIcon);
    QPainter p(&drawn);
    for (int i = 0; i < count; ++i) draw(p, i, i * kIcon);
    p.end();
    return OnMask(drawn);
}

// The tree's extra images: a running mark and an auto-decoding mark.
// The page's pictures for the host: panel, navigation and menu.
QImage PagePicture(const Palette& c, int size) {
    QImage drawn = Blank(size, size);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    const double m = size / 8.0;
    Wall(p, QRectF(m, m * 1.5, size - 2 * m, size - 3 * m), c.accentDark, c.accent);
    p.end();
    return OnMask(drawn);
}


// The shell's launcher tile and page tab (PNG strips: normal, hover, pressed, disabled), as
// the other pages' launchers and tabs.
QImage PanoxPanelButton(const Palette& c) {
    return skinpaint::Strip(120, 110, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = frame == 3 ? QColor(150, 150, 150) : frame == 2 ? QColor(Qt::white) : c.accent;
        skinpaint::LauncherTile(p, c, frame, r, QString::fromUtf8(u8"解码上墙"), [&] {
            Wall(p, QRectF(r.left() + 30, r.top() + 27, 60, 48), ink, ink.darker(160));
        });
    });
}

QImage PanoxPageTab(const Palette& c) {
    return skinpaint::Strip(124, 27, 4, [&](QPainter& p, int frame, QRectF r) {
        skinpaint::TabFace(p, c, frame, r);
        const QColor ink = frame == 3 ? QColor(140, 140, 140) : c.glyph;
        Wall(p, QRectF(r.left() + 4, r.top() + 7, 16, 13), ink, ink.darker(160));
    });
}

// ---- the loading picture: an animated GIF, which Qt reads but does not write ----

constexpr int kGifSide = 240;
constexpr int kGifFrames = 8;
constexpr int kGifColours = 16;  // index 0 is transparent
constexpr int kGifCodeSize = 4;  // LZW minimum code size for 16 colours

// The frame's pixels as palette indices: eight dots on a ring, the lit one moving round, the
// ones behind it fading.
std::vector<uint8_t> SpinnerFrame(int frame) {
    std::vector<uint8_t> pixels(kGifSide * kGifSide, 0);
    const double ring = 70, dot = 13, centre = kGifSide / 2.0;
    for (int d = 0; d < kGifFrames; ++d) {
        const double angle = d * 2 * M_PI / kGifFrames - M_PI / 2;
        const double cx = centre + ring * std::cos(angle), cy = centre + ring * std::sin(angle);
        const int behind = (frame - d + kGifFrames) % kGifFrames;  // 0 the lit one
        const uint8_t index = static_cast<uint8_t>(1 + behind);
        for (int y = static_cast<int>(cy - dot); y <= static_cast<int>(cy + dot); ++y)
            for (int x = static_cast<int>(cx - dot); x <= static_cast<int>(cx + dot); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= dot * dot)
                    pixels[y * kGifSide + x] = index;
    }
    return pixels;
}

class BitWriter {
public:
    void Put(unsigned code, int width) {
        bits_ |= static_cast<uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<uint8_t>(bits_ & 0xff));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    std::vector<uint8_t> Finish() {
        if (count_ > 0) bytes_.push_back(static_cast<uint8_t>(bits_ & 0xff));
        return bytes_;
    }

private:
    std::vector<uint8_t> bytes_;
    uint32_t bits_ = 0;
    int count_ = 0;
};

// LZW without compression: every pixel a literal code, the table cleared before it would
// need wider codes, which any decoder reads.
std::vector<uint8_t> LzwLiterals(const std::vector<uint8_t>& pixels) {
    const unsigned clear = 1u << kGifCodeSize, end = clear + 1;
    const int width = kGifCodeSize + 1;
    constexpr int kRun = 10;
    BitWriter out;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % kRun == 0) out.Put(clear, width);
        out.Put(pixels[i], width);
    }
    out.Put(end, width);
    return out.Finish();
}

void Append16(QByteArray& b, int v) {
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>((v >> 8) & 0xff));
}

QByteArray LoadingGif(const Palette& c) {
    QByteArray b("GIF89a");
    Append16(b, kGifSide);
    Append16(b, kGifSide);
    b.append(static_cast<char>(0xF3));  // a global table of 16 colours
    b.append('\0').append('\0');
    for (int i = 0; i < kGifColours; ++i) {
        // The lit dot in the accent, the ones behind it fading towards the control face.
        const double t = i == 0 ? 1.0 : std::min(1.0, (i - 1) / 8.0);
        const QColor a = c.accent, d = c.face;
        b.append(static_cast<char>(a.red() + (d.red() - a.red()) * t));
        b.append(static_cast<char>(a.green() + (d.green() - a.green()) * t));
        b.append(static_cast<char>(a.blue() + (d.blue() - a.blue()) * t));
    }
    b.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);  // loops for ever
    Append16(b, 0);
    b.append('\0');
    for (int f = 0; f < kGifFrames; ++f) {
        b.append("\x21\xF9\x04\x09", 4);  // restore to background, index 0 transparent
        Append16(b, 10);                    // 1/10 s a frame
        b.append('\0').append('\0');
        b.append('\x2C');
        Append16(b, 0);
        Append16(b, 0);
        Append16(b, kGifSide);
        Append16(b, kGifSide);
        b.append('\0');
        b.append(static_cast<char>(kGifCodeSize));
        const std::vector<uint8_t> data = LzwLiterals(SpinnerFrame(f));
        for (size_t at = 0; at < data.size(); at += 255) {
            const size_t n = std::min<size_t>(255, data.size() - at);
            b.append(static_cast<char>(n));
            b.append(reinterpret_cast<const char*>(data.data() + at), static_cast<int>(n));
        }
        b.append('\0');
    }
    b.append('\x3B');
    return b;
}

bool SaveGif(const QByteArray& bytes, const QString& out, int id) {
    const QString sub = out + "/gif";
    QDir().mkpath(sub);
    QFile file(QString("%1/%2.gif").arg(sub).arg(id));
    if (file.exists() || !file.open(QIODevice::WriteOnly)) return false;
    return file.write(bytes) == bytes.size();
}

}  // namespace

bool SavePanoxImages(const Palette& c, const QString& out) {
    using skinpaint::Save;
    bool ok = true;
    ok &= Save(FramePiece(c, -1, 1), out, "png", 163);
    ok &= Save(FramePiece(c, 0, 1), out, "png", 164);
    ok &= Save(FramePiece(c, 1, 1), out, "png", 165);
    ok &= Save(FramePiece(c, -1, 0), out, "png", 166);
    ok &= Save(FramePiece(c, 1, 0), out, "png", 167);
    ok &= Save(FramePiece(c, -1, -1), out, "png", 168);
    ok &= Save(FramePiece(c, 0, -1), out, "png", 169);
    ok &= Save(FramePiece(c, 1, -1), out, "png", 170);
    ok &= Save(ChevronStrip(c, false), out, "png", 171);
    ok &= Save(ChevronStrip(c, true), out, "png", 172);
    ok &= Save(TitleBand(c), out, "png", 276);
    // The title band is painted as a picture and stretched under the name as a bitmap.
    ok &= Save(TitleBand(c).convertToFormat(QImage::Format_RGB32), out, "bitmap", 276);
    ok &= Save(PagePicture(c, 48), out, "bitmap", 270);
    ok &= Save(PagePicture(c, 24), out, "bitmap", 271);
    ok &= Save(PanoxPanelButton(c), out, "png", 270);
    ok &= Save(PanoxPageTab(c), out, "png", 271);
    ok &= Save(TreeStrip(32, TreeIcon), out, "bitmap", 272);
    // The third image list of both wall trees: their expand buttons.
    ok &= Save(TreeButtonStrip(c), out, "bitmap", 273);
    // The device panel's departments and cameras, as the other device trees show them.
    ok &= Save(TreeItemStrip(18), out, "bitmap", 274);
    ok &= Save(PagePicture(c, 16), out, "bitmap", 275);
    ok &= SaveGif(LoadingGif(c), out, 185);
    return ok;
}
