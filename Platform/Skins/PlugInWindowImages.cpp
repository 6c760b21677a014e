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

}  // namespace

bool SavePlugInWindowImages(const skinpaint::Palette& c, const QString& out) {
    return skinpaint::Save(FloatBarBackground(c), out, "png", 650);
}
