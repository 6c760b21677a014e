/*
 * Answers questions about the screen, work area, task bar and cursor, asking the matching provider
 * first and Qt if none is set. The providers sit in one shared object behind Desktop(), read anew
 * on each call, so a replacement takes effect at once. Qt's rectangles become RECTs with exclusive
 * edges on the way out.
 */
#include "Platform/Ui/Desktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "Platform/Ui/DesktopProviders.h"
#include "Platform/Ui/Pointer.h"

namespace kvui {
namespace detail {

DesktopProviders& Desktop() {
    static DesktopProviders providers;
    return providers;
}

}  // namespace detail
}  // namespace kvui

namespace kvdesktop {

// QRect::right() is left + width - 1, so the exclusive edge is built from the width: 0 and 1920
// give 1920, not 1919.
RECT ToRect(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QScreen* PrimaryScreen() { return QGuiApplication::primaryScreen(); }

SIZE ScreenSize() {
    const auto& provider = kvui::detail::Desktop().screen;
    if (provider) return provider();
    QScreen* screen = PrimaryScreen();
    // Without a screen the size is zero, and GetSystemMetrics answers 0.
    if (screen == nullptr) return SIZE{};
    return SIZE{screen->geometry().width(), screen->geometry().height()};
}

// The strip of the screen outside its available area, when that is one band along an edge.
bool ScreenTaskbar(RECT* rect) {
    QScreen* screen = PrimaryScreen();
    if (screen == nullptr) return false;
    const QRect all = screen->geometry();
    const QRect free = screen->availableGeometry();
    if (free == all || free.isEmpty()) return false;
    QRect bar;
    // The first edge that differs wins, in the order top, bottom, left, right. Qt's bottom is
    // inclusive: with a screen 1080 high and 1040 of it free, the bottoms are 1079 and 1039, so
    // the bar starts at 1040 and is 40 high.
    if (free.top() > all.top())
        bar = QRect(all.left(), all.top(), all.width(), free.top() - all.top());
    else if (free.bottom() < all.bottom())
        bar = QRect(all.left(), free.bottom() + 1, all.width(), all.bottom() - free.bottom());
    else if (free.left() > all.left())
        bar = QRect(all.left(), all.top(), free.left() - all.left(), all.height());
    else if (free.right() < all.right())
        bar = QRect(free.right() + 1, all.top(), all.right() - free.right(), all.height());
    else
        return false;
    *rect = ToRect(bar);
    return true;
}

}  // namespace kvdesktop

int GetSystemMetrics(int index) {
    const SIZE size = kvdesktop::ScreenSize();
    if (index == SM_CXSCREEN) return static_cast<int>(size.cx);
    if (index == SM_CYSCREEN) return static_cast<int>(size.cy);
    return 0;
}

BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT) {
    // Any other action is refused, and the two unnamed parameters are ignored.
    if (action != SPI_GETWORKAREA || value == nullptr) return FALSE;
    RECT* area = static_cast<RECT*>(value);
    const auto& provider = kvui::detail::Desktop().workArea;
    if (provider) {
        *area = provider();
        return TRUE;
    }
    QScreen* screen = kvdesktop::PrimaryScreen();
    if (screen == nullptr) return FALSE;
    *area = kvdesktop::ToRect(screen->availableGeometry());
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
    if (point == nullptr) return FALSE;
    // Provider and Qt positions both pass through ClampToCursorClip, so callers see the same
    // limits either way.
    const auto& provider = kvui::detail::Desktop().cursor;
    if (provider) {
        POINT p;
        if (!provider(&p)) return FALSE;
        *point = kvui::detail::ClampToCursorClip(p);
        return TRUE;
    }
    const QPoint p = QCursor::pos();
    *point = kvui::detail::ClampToCursorClip(POINT{p.x(), p.y()});
    return TRUE;
}

BOOL GetTaskbarRect(LPRECT rect) {
    if (rect == nullptr) return FALSE;
    RECT bar;
    const auto& provider = kvui::detail::Desktop().taskbar;
    // bar is used only when found is true, so a provider that fails may leave anything in it.
    const bool found = provider ? provider(&bar) : kvdesktop::ScreenTaskbar(&bar);
    *rect = found ? bar : RECT{};
    return found ? TRUE : FALSE;
}
