#pragma once
// Where the pictures of the kit's windows go, and how they are taken. Under Xvfb (the X11
// platform) they land in the build folder's screenshots/, on the offscreen platform in a
// folder of their own, so that two runs never write the same file.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "Platform/Ui/Rgn.h"
#include "Platform/Ui/Wnd.h"

namespace kittest {

inline QString ScreenshotDir() {
    const QString dir = QGuiApplication::platformName() == QLatin1String("offscreen")
                            ? QString(KV_SCREENSHOT_DIR) + "/offscreen"
                            : QString(KV_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    return dir;
}

// The window as the screen shows it: outside its region the desktop shows through.
inline QImage Shot(CWnd& wnd) {
    QImage image = wnd.GetQWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    CRgn region;
    if (wnd.GetWindowRgn(&region) == RGN_ERROR) return image;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!region.PtInRegion(x, y)) image.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return image;
}

}  // namespace kittest
