// Draws the product's pictures into the program's image folder at build time: the logo on the
// main frame's caption bar, the picture behind the start-up and exit windows' progress line,
// and the home page's platform name and logo.
// Usage: ProductPictures <image folder>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cstdio>

namespace {

const char* const kProductName = "Halvo-5100";
const char* const kProductKind = u8"监控客户端";
// The lower part of the start-up picture, under the progress line; the skins' start-up and exit
// text styles take the same background colour.
const QColor kProgressBand(20, 30, 46);

// A camera lens: a dark ring round a blue glass with a highlight.
void Lens(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ring(r.topLeft(), r.bottomRight());
    ring.setColorAt(0, QColor(236, 242, 250));
    ring.setColorAt(1, QColor(150, 170, 196));
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(r);
    const QRectF glass =
        r.adjusted(r.width() * 0.16, r.height() * 0.16, -r.width() * 0.16, -r.height() * 0.16);
    QRadialGradient g(glass.center() - QPointF(glass.width() * 0.15, glass.height() * 0.15),
                      glass.width() * 0.7);
    g.setColorAt(0, QColor(64, 170, 255));
    g.setColorAt(0.6, QColor(16, 82, 176));
    g.setColorAt(1, QColor(8, 30, 70));
    p.setBrush(g);
    p.drawEllipse(glass);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QRectF(glass.left() + glass.width() * 0.24, glass.top() + glass.height() * 0.2,
                         glass.width() * 0.22, glass.height() * 0.22));
    p.restore();
}

QFont NameFont(int pixels) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// The lens and the product's name side by side, see-through, `height` pixels high, drawn at
// its own size by the windows that show it. They draw it at their left or right edge, so it
// keeps its own margin there.
QImage Emblem(int height, int namePixels, const QColor& ink, int leftMargin) {
    const QFont font = NameFont(namePixels);
    const int textWidth = QFontMetrics(font).horizontalAdvance(kProductName);
    const int lens = height - 4;
    const int nameLeft = leftMargin + lens + 8;
    QImage image(nameLeft + textWidth + 4, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Lens(p, QRectF(leftMargin + 1, 2, lens, lens));
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(nameLeft, 0, textWidth + 2, height), Qt::AlignLeft | Qt::AlignVCenter,
               kProductName);
    return image;
}

// On the caption band of either skin.
QImage CaptionLogo() { return Emblem(26, 15, QColor(240, 244, 250), 8); }

// On the home page below its banner, over the page colour of either skin: a muted ink.
QImage HomeLogo() { return Emblem(40, 20, QColor(128, 140, 156), 0); }

// The platform's name centred on the home page's 42-pixel banner.
QImage PlatformName() {
    QFont font("WenQuanYi Micro Hei");
    font.setPixelSize(20);
    font.setBold(true);
    const QString name = QString::fromUtf8(kProductName) + " " + QString::fromUtf8(kProductKind);
    const int width = QFontMetrics(font).horizontalAdvance(name) + 8;
    QImage image(width, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(QRectF(5, 1, width - 8, 32), Qt::AlignCenter, name);
    p.setPen(QColor(244, 247, 252));
    p.drawText(QRectF(4, 0, width - 8, 32), Qt::AlignCenter, name);
    return image;
}

// Stretched over the start-up and exit windows (605 x 327 pixels at their template size).
QImage StartPicture() {
    constexpr int kWidth = 605, kHeight = 327, kBandTop = 196;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, kWidth, kBandTop);
    sky.setColorAt(0, QColor(30, 74, 136));
    sky.setColorAt(1, QColor(14, 34, 66));
    p.fillRect(QRect(0, 0, kWidth, kBandTop), sky);
    // Faint rings spreading from the lens, the picture's only ornament.
    const QPointF centre(470, 98);
    for (int i = 1; i <= 5; ++i) {
        p.setPen(QPen(QColor(120, 180, 255, 60 - i * 9), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 44.0 + i * 26, 44.0 + i * 26);
    }
    Lens(p, QRectF(centre.x() - 46, centre.y() - 46, 92, 92));
    p.setPen(QColor(244, 247, 252));
    p.setFont(NameFont(40));
    p.drawText(QRectF(48, 58, 360, 52), Qt::AlignLeft | Qt::AlignVCenter, kProductName);
    QFont kind("WenQuanYi Micro Hei");
    kind.setPixelSize(20);
    p.setFont(kind);
    p.setPen(QColor(176, 200, 232));
    p.drawText(QRectF(50, 112, 360, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(kProductKind));
    p.fillRect(QRect(0, kBandTop, kWidth, kHeight - kBandTop), kProgressBand);
    p.fillRect(QRect(0, kBandTop, kWidth, 2), QColor(240, 150, 40));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ProductPictures <image folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = QDir().mkpath(folder);
    ok = ok && CaptionLogo().save(folder + "/product_logo.png");
    ok = ok && StartPicture().save(folder + "/init_picture.png");
    ok = ok && PlatformName().save(folder + "/plat_name.png");
    ok = ok && HomeLogo().save(folder + "/logo.png");
    if (!ok) std::fprintf(stderr, "ProductPictures: could not write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
