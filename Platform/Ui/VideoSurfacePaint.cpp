#include "Platform/Ui/VideoSurfacePaint.h"

#include <cstdint>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "Platform/Ui/VideoSurface.h"

bool WriteVideoFrameInPlace(QWidget* widget, const VideoSurface& surface, const QRegion& dirty) {
    const QRect area = widget->rect();
    if (area.isEmpty() || !(QRegion(area) - dirty).isEmpty()) return false;
    QPainter painter(widget);
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
    // Painted through the window's backing store, the engine's device is its image; a grab or
    // a print paints into some other device.
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return false;
    auto* image = static_cast<QImage*>(device);
    // Opaque 0xFFRRGGBB words are pixels of both formats as they stand.
    if (image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied) {
        return false;
    }
    const QTransform transform = painter.deviceTransform();
    if (image->devicePixelRatio() != 1.0 || transform.type() > QTransform::TxTranslate)
        return false;
    const QPoint offset(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    if (offset.x() != transform.dx() || offset.y() != transform.dy()) return false;
    const QRect onImage = area.translated(offset);
    if (!image->rect().contains(onImage)) return false;
    // The painter has drawn nothing, so the image's bits are the engine's own.
    const qsizetype stride = image->bytesPerLine();
    uint8_t* rows = image->bits() + onImage.y() * stride + onImage.x() * 4;
    return surface.WriteDeferred(rows, static_cast<int>(stride), area.width(), area.height());
}
