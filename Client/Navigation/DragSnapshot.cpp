/*
 * Turns a window's contents into a small translucent picture that trails the cursor. Take must
 * succeed before DragTo shows anything; Drop hides the window but keeps the picture, and Forget
 * discards both the display and the picture.
 */
#include "Client/Navigation/DragSnapshot.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "Platform/Ui/Dc.h"

bool CDragSnapshot::Take(CWnd& source) {
    QWidget* widget = source.GetQWidget();
    if (!widget || source.GetSafeHwnd() == 0) return false;
    const QImage grabbed = widget->grab().toImage();
    if (grabbed.isNull()) return false;
    picture_.Create(kWidth, kHeight);
    // Smooth shrinking, as a halftone stretch does.
    picture_.GetQImage() = grabbed.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!GetSafeHwnd() &&
        !CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, "", WS_POPUP,
                  CRect(0, 0, kWidth, kHeight), nullptr, 0)) {
        return false;
    }
    // Alpha 200 of 255 lets what lies beneath show through.
    SetLayeredWindowAttributes(0, 200, LWA_ALPHA);
    return true;
}

void CDragSnapshot::DragTo(const POINT& screen) {
    if (!GetSafeHwnd() || picture_.IsNull()) return;
    // Subtracting the negative hot spot adds 5: a cursor at (100, 100) puts the corner at (105,
    // 105).
    MoveWindow(screen.x - kHotSpot, screen.y - kHotSpot, kWidth, kHeight, FALSE);
    // SW_SHOWNA shows the window without activating it, so the drag keeps the focus.
    if (!dragging_) ShowWindow(SW_SHOWNA);
    dragging_ = true;
}

void CDragSnapshot::Drop() {
    if (GetSafeHwnd()) ShowWindow(SW_HIDE);
    dragging_ = false;
}

void CDragSnapshot::Forget() {
    Drop();
    picture_ = KvImage();
}

void CDragSnapshot::OnPaint() {
    CPaintDC dc(this);
    if (!picture_.IsNull()) dc.DrawImage(picture_, 0, 0);
}
