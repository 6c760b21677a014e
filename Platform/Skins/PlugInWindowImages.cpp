#include "Platform/Skins/PlugInWindowImages.h"

#include <QLinearGradient>

namespace {

// Stretched over the whole bar, which the window shows at half strength over the video: a
// band of the caption's colours with a light line along its top.
QImage FloatBarBackground(const skinpaint::Palette& c) {
    constexpr int kWidth = 16, kHeight = 30;
    QImage image = skinpaint::Blank(kWidth, kHeight);
    QPainter p(&image);
    QLinearGradient band(0, 0, 0, kHeight);
    band.setColorAt(0, c.bandTop);
    band.setColorAt(1, c.bandBottom);
    p.fillRect(QRectF(0, 0, kWidth, kHeight), band);
    p.fillRect(QRectF(0, 0, kWidth, 1), c.bandLine);
    return image;
}

// The tab buttons of the plug-ins' pages (normal, hover, selected, disabled); the caption is the
// button's text.
QImage TabButton(const skinpaint::Palette& c, int w, int h) {
    return skinpaint::Strip(w, h, 4, [&](QPainter& p, int frame, QRectF r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, frame == 2 ? c.bandTop.lighter(125) : frame == 1 ? c.bandTop.lighter(112) : c.bandTop);
        g.setColorAt(1, frame == 3 ? c.bandBottom.lighter(150) : c.bandBottom);
        p.setPen(QPen(c.outline, 1));
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        if (frame == 2) p.fillRect(QRectF(r.left() + 3, r.top() + 1, r.width() - 6, 2), c.chosen);
    });
}

}  // namespace

bool SavePlugInWindowImages(const skinpaint::Palette& c, const QString& out) {
    bool ok = skinpaint::Save(FloatBarBackground(c), out, "png", 650);
    ok &= skinpaint::Save(TabButton(c, 120, 24), out, "png", 134);
    return ok;
}
