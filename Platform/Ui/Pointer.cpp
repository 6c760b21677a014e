/*
 * Confines the pointer on top of Qt by rewriting mouse events in an application-wide event filter,
 * and finds and names the windows under a point. One owned CursorClip holds the rectangle:
 * creating it installs the filter and destroying it removes the filter. ClipCursor swaps that
 * object, while GetClipCursor and ClampToCursorClip read it, so a caller that clamps a position
 * gets the same limits as delivered events.
 */
#include "Platform/Ui/Pointer.h"

#include <cxxabi.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <typeinfo>

#include "Platform/Ui/Wnd.h"

namespace kvpointer {

// Replaces every mouse move or release outside the confining rectangle by the same event at
// the nearest point inside it.
class CursorClip : public QObject {
public:
    explicit CursorClip(const RECT& rect) : rect_(rect) { qApp->installEventFilter(this); }
    ~CursorClip() override { qApp->removeEventFilter(this); }

    const RECT& Rect() const { return rect_; }

    POINT Clamp(POINT p) const {
        // Right and bottom are exclusive, hence the - 1: with left 0 and right 100, x = 150
        // becomes 99. The inner max keeps the upper limit from falling below the lower one, which
        // std::clamp forbids; an empty rectangle pins the point to its left, top corner.
        p.x = std::clamp<long>(p.x, rect_.left, std::max(rect_.left, rect_.right - 1));
        p.y = std::clamp<long>(p.y, rect_.top, std::max(rect_.top, rect_.bottom - 1));
        return p;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        const POINT inside = Clamp(POINT{global.x(), global.y()});
        // Also ends the recursion: the event sent below passes through this filter again, and a
        // clamped point is left unchanged by a second Clamp.
        if (inside.x == global.x() && inside.y == global.y()) return false;
        const QPointF clampedGlobal(inside.x, inside.y);
        QMouseEvent clamped(type, widget->mapFromGlobal(clampedGlobal), clampedGlobal,
                            mouse->button(), mouse->buttons(), mouse->modifiers(),
                            mouse->pointingDevice());
        QCoreApplication::sendEvent(widget, &clamped);
        // Stops the original event, so the widget gets only the replacement.
        return true;
    }

private:
    RECT rect_;
};

std::unique_ptr<CursorClip>& Clip() {
    static std::unique_ptr<CursorClip> clip;
    return clip;
}

}  // namespace kvpointer

BOOL ClipCursor(LPCRECT rect) {
    auto& clip = kvpointer::Clip();
    // Releasing the old clip first removes its filter before another is installed, and is all that
    // a null rectangle needs.
    clip.reset();
    if (rect != nullptr && qApp != nullptr) clip = std::make_unique<kvpointer::CursorClip>(*rect);
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
    if (rect == nullptr) return FALSE;
    if (const auto& clip = kvpointer::Clip()) {
        *rect = clip->Rect();
        return TRUE;
    }
    // Grows to the bounding rectangle of all screens. The edges come from width and height because
    // QRect::right() is inclusive: a screen at 0 of width 1920 gives 1920, not 1919.
    QRect desktop;
    for (QScreen* screen : QGuiApplication::screens()) desktop |= screen->geometry();
    *rect = RECT{desktop.left(), desktop.top(), desktop.left() + desktop.width(),
                 desktop.top() + desktop.height()};
    return TRUE;
}

CWnd* WindowFromPoint(POINT point) {
    for (QWidget* w = QApplication::widgetAt(QPoint(point.x, point.y)); w != nullptr;
         w = w->parentWidget()) {
        CWnd* wnd = CWnd::FromWidget(w);
        if (wnd != nullptr && wnd->GetSafeHwnd() != 0) return wnd;
    }
    return nullptr;
}

std::string GetRuntimeClassName(const CWnd* wnd) {
    if (wnd == nullptr) return std::string();
    // Applied to the object, not the pointer, typeid gives the dynamic class.
    const char* mangled = typeid(*wnd).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so std::free has to release it.
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

namespace kvui {
namespace detail {

POINT ClampToCursorClip(POINT point) {
    const auto& clip = kvpointer::Clip();
    return clip ? clip->Clamp(point) : point;
}

}  // namespace detail
}  // namespace kvui
