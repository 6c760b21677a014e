#pragma once
// A copy of an installed skin with the device-tree images the skin packages do not carry yet:
// the tree's item strip (281: departments, online and offline cameras), its extra strip
// (280), the check boxes (282) and the search button (691). Opened as one resource module.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "Platform/Ui/ResourceModule.h"
#include "UiKit/tests/KitTestSupport.h"

namespace treeimages {

constexpr int kIcon = 16;
constexpr int kCheck = 13;
// The strips saved as bitmaps have no alpha channel, so this colour marks the pixels that belong
// to no picture.
const QColor kMask(255, 0, 255);

inline void Folder(QPainter& p, int x, bool selected) {
    const QColor body = selected ? QColor(250, 205, 90) : QColor(226, 178, 64);
    p.fillRect(QRect(x + 1, 3, 6, 3), body.darker(125));
    p.fillRect(QRect(x + 1, 5, 14, 9), body);
}

// x is the left edge of a 16-pixel cell, and the shapes end at x + 14. Offline differs by its grey
// body and by the red stroke across it.
inline void Camera(QPainter& p, int x, bool online, bool selected) {
    const QColor body = online ? QColor(60, 170, 90) : QColor(128, 132, 138);
    p.fillRect(QRect(x + 1, 5, 10, 7), selected ? body.lighter(125) : body);
    p.fillRect(QRect(x + 11, 6, 4, 5), body.darker(130));
    p.fillRect(QRect(x + 4, 12, 3, 3), body.darker(140));
    if (!online) {
        p.setPen(QPen(QColor(210, 50, 50), 2));
        p.drawLine(x + 2, 14, x + 14, 2);
    }
}

// Eighteen cells, 288 pixels wide. Cells 4 to 15 stay in the mask colour, yet must exist so that
// the offline cameras land at 16 and 17.
inline QImage ItemStrip() {
    QImage image(kIcon * 18, kIcon, QImage::Format_RGB32);
    image.fill(kMask);
    QPainter p(&image);
    Folder(p, 0, false);
    Folder(p, kIcon, true);
    Camera(p, 2 * kIcon, true, false);
    Camera(p, 3 * kIcon, true, true);
    Camera(p, 16 * kIcon, false, false);
    Camera(p, 17 * kIcon, false, true);
    return image;
}

inline QImage CheckStrip() {
    QImage image(kCheck * 5, kCheck, QImage::Format_RGB32);
    image.fill(kMask);
    QPainter p(&image);
    // Cell 0 stays empty; 1 and 3 are clear boxes, 2 and 4 ticked ones.
    for (int i = 1; i < 5; ++i) {
        const int x = i * kCheck;
        p.fillRect(QRect(x, 0, kCheck, kCheck), QColor(96, 102, 112));
        p.fillRect(QRect(x + 1, 1, kCheck - 2, kCheck - 2), QColor(240, 242, 245));
        if (i == 2 || i == 4) {
            p.setPen(QPen(QColor(40, 120, 220), 2));
            p.drawLine(x + 3, 6, x + 5, 9);
            p.drawLine(x + 5, 9, x + 10, 3);
        }
    }
    return image;
}

inline QImage SearchImage() {
    QImage image(80, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(150, 160, 175), 2));
        p.drawEllipse(QRect(i * 20 + 4, 3, 10, 10));
        p.drawLine(i * 20 + 12, 12, i * 20 + 17, 17);
    }
    return image;
}

class TreeImagePackage {
public:
    explicit TreeImagePackage(const char* skin) {
        const QString from = QString::fromStdString(kittest::SkinFolder()) + "/" + skin;
        QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            // Keeps the path below the skin folder: "/png/5.png" stays "/png/5.png" under the
            // temporary one.
            const QString to = dir_.path() + file.mid(from.size());
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(file, to);
        }
        // QImage::save creates no folders, and the skin may lack these two. Saving after the copy
        // lets the drawn images replace any of the same name.
        QDir().mkpath(dir_.path() + "/bitmap");
        QDir().mkpath(dir_.path() + "/png");
        ItemStrip().save(dir_.path() + "/bitmap/281.bmp");
        ItemStrip().copy(0, 0, kIcon * 2, kIcon).save(dir_.path() + "/bitmap/280.bmp");
        CheckStrip().save(dir_.path() + "/bitmap/282.bmp");
        SearchImage().save(dir_.path() + "/png/691.png");
        module_ = LoadResourceModule(dir_.path().toStdString());
    }
    // Runs before the members are destroyed, so the module is released while its folder still
    // exists.
    ~TreeImagePackage() { FreeResourceModule(module_); }
    HMODULE Module() const { return module_; }

private:
    QTemporaryDir dir_;
    HMODULE module_ = 0;
};

}  // namespace treeimages
