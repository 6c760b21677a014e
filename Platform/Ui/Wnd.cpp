/*
 * Lets message-driven window code run on Qt widgets. Qt events enter at RouteEvent, become
 * numbered messages and pass through RouteQtMessage and WindowProc to the handlers, whose base
 * versions call Default for the standard action. BindWidget must come first, CreateEx then gives
 * the handle and DestroyWindow takes it away; SendMessage does nothing without one. A window let
 * go while a message is in hand is deleted later, through the dispatch and doomed lists. Paint
 * events share one painter, and a video frame is drawn over the window's own painting or instead
 * of it.
 */
#include "Platform/Ui/Wnd.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QGraphicsOpacityEffect>
#include <QWidget>

#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/GuiThread.h"
#include "Platform/Ui/InternalMessages.h"
#include "Platform/Ui/ManualTimerClock.h"
#include "Platform/Ui/Rgn.h"
#include "Platform/Ui/ScrollBar.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Ui/WindowRegistry.h"

namespace {

// The window that asked for the mouse. DestroyWindow and UnbindWidget clear it, so that it does
// not outlive its window.
CWnd* g_capture = nullptr;  // GUI thread only

// GUI thread only: the windows with a message in hand (innermost last), and the window
// objects let go meanwhile, deleted once no message to them or their children is in hand.
std::vector<CWnd*> g_dispatching;
std::vector<CWnd*> g_doomed;

// Searches from the start after every delete, because a destructor may let go further windows and
// change the list. The entry is taken out before the delete, so a nested call cannot delete the
// same window again.
void DeleteDoomed() {
    for (;;) {
        auto ready = std::find_if(g_doomed.begin(), g_doomed.end(),
                                  [](CWnd* wnd) { return !wnd->IsInDispatch(); });
        if (ready == g_doomed.end()) return;
        CWnd* wnd = *ready;
        g_doomed.erase(ready);
        delete wnd;
    }
}

constexpr DWORD kDefaultHoverMs = 400;

// Left button with Ctrl gives 0x0001 | 0x0008 = 0x0009. Qt reports the buttons still held after
// the event, so the flags of a release lack the button just released.
UINT KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

// Qt's key codes for letters do not depend on Shift, so "a" and "A" both give 0x41. 0 means the
// key has no code here, and RouteKey then leaves the event to Qt.
UINT VirtualKey(const QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; without this case it would give 0 and never
        // reach window code.
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        default:
            return 0;
    }
}

// RECT has exclusive edges, QRect takes a size: {10, 20, 110, 70} becomes 100 x 50 at (10, 20).
QRect ToQRect(const RECT& r) {
    return QRect(static_cast<int>(r.left), static_cast<int>(r.top),
                 static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
}

Qt::CursorShape CursorShape(int cursorId) {
    switch (cursorId) {
        case IDC_SIZEWE:
            return Qt::SizeHorCursor;
        case IDC_SIZENS:
            return Qt::SizeVerCursor;
        case IDC_HAND:
            return Qt::PointingHandCursor;
        case IDC_SIZEALL:
            return Qt::SizeAllCursor;
        // Qt's "F" diagonal runs from top left to bottom right, its "B" diagonal the other way.
        case IDC_SIZENWSE:
            return Qt::SizeFDiagCursor;
        case IDC_SIZENESW:
            return Qt::SizeBDiagCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

// ---- identity and creation ----

CWnd::CWnd() = default;
CWnd::~CWnd() = default;

// Scopes live on the stack and nest strictly, so the pop in the destructor removes exactly the
// entry pushed here.
CWnd::DispatchScope::DispatchScope(CWnd* wnd) { g_dispatching.push_back(wnd); }

// The pop comes first, so that a window let go during this very message can be deleted now if no
// outer message holds it. The window this scope was made for may therefore be gone once the scope
// has ended.
CWnd::DispatchScope::~DispatchScope() {
    g_dispatching.pop_back();
    if (!g_doomed.empty()) DeleteDoomed();
}

// A message in hand in a descendant counts too: deleting a widget deletes its children, which
// would pull the object from under the child's running handler. Qt's isAncestorOf looks within one
// top-level window only, so an owned pop-up does not hold back its owner.
bool CWnd::IsInDispatch() const {
    for (const CWnd* wnd : g_dispatching) {
        if (wnd == this) return true;
        if (widget_ != nullptr && wnd->widget_ != nullptr && widget_->isAncestorOf(wnd->widget_))
            return true;
    }
    return false;
}

void CWndDeleter::operator()(CWnd* wnd) const {
    if (wnd == nullptr) return;
    if (!wnd->IsInDispatch()) {
        delete wnd;
        return;
    }
    // The handle goes at once, so no new message is sent to the window, while the object lives on
    // until the messages in hand have returned.
    wnd->DestroyWindow();
    // Out of its parent's widget, so that the parent's going cannot delete it first.
    if (QWidget* widget = wnd->GetQWidget()) widget->setParent(nullptr);
    // From here DeleteDoomed owns the object; it runs as each DispatchScope ends.
    g_doomed.push_back(wnd);
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    return hwnd == 0 ? nullptr : WindowRegistry::Instance().Find(hwnd);
}

// A cross cast: it finds the CWnd side of an object that derives from both classes, and gives null
// for a plain Qt widget or a null pointer.
CWnd* CWnd::FromWidget(QWidget* widget) { return dynamic_cast<CWnd*>(widget); }

// Must run before CreateEx, which refuses without a widget. The handle is not made here, so events
// arriving before creation are not routed.
void CWnd::BindWidget(QWidget* widget) {
    widget_ = widget;
    // Window code sees every mouse move, not only those with a button held.
    widget_->setMouseTracking(true);
    GuiThread::Instance().Attach();
}

void CWnd::UnbindWidget() {
    // The object goes without DestroyWindow: the handle dies with it, quietly, since the
    // subclass that would handle WM_DESTROY is already gone.
    if (hwnd_ != 0) {
        // The manual clock files its timers by handle, so they are stopped while hwnd_ still holds
        // it. Qt's own timers end with the widget object.
        ManualTimerClock::Instance().StopAll(hwnd_);
        WindowRegistry::Instance().Unregister(hwnd_);
        hwnd_ = 0;
    }
    if (g_capture == this) g_capture = nullptr;
    widget_ = nullptr;
}

// Fails when no widget is bound, when the window already exists, when a child's parent has no
// handle, or when a handler refuses or destroys the window during creation. The class name is
// ignored. The window is shown last, after WM_CREATE and WM_SIZE, so handlers set it up unseen.
BOOL CWnd::CreateEx(DWORD exStyle, const char*, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, void* param) {
    if (widget_ == nullptr || hwnd_ != 0) return FALSE;
    if ((style & WS_CHILD) && (parent == nullptr || parent->hwnd_ == 0)) return FALSE;
    GuiThread::Instance().Attach();
    style_ = style;
    ex_style_ = exStyle;
    id_ = static_cast<int>(id);
    alpha_ = (exStyle & WS_EX_LAYERED) ? 0 : 255;
    // Done while hwnd_ is still 0, so RouteEvent ignores the events Qt sends as the parent and
    // flags change.
    ApplyWindowFlags(parent);
    hwnd_ = WindowRegistry::Instance().Register(this);
    text_ = windowName != nullptr ? windowName : "";
    if (widget_->isWindow()) widget_->setWindowTitle(kvui::ToQString(text_));
    widget_->setGeometry(ToQRect(rect));
    // Entered before WM_CREATE, so that its handler and other threads already read the real size.
    WindowRegistry::Instance().SetClientSize(hwnd_, widget_->width(), widget_->height());
    widget_->setEnabled(!(style & WS_DISABLED));
    ApplyExStyle();

    CREATESTRUCT cs;
    // The record lives on this stack frame, so a handler may use the pointer during WM_CREATE
    // only.
    cs.lpCreateParams = param;
    cs.hwndParent = parent != nullptr ? parent->hwnd_ : 0;
    cs.x = static_cast<int>(rect.left);
    cs.y = static_cast<int>(rect.top);
    cs.cx = static_cast<int>(rect.right - rect.left);
    cs.cy = static_cast<int>(rect.bottom - rect.top);
    cs.style = style;
    cs.dwExStyle = exStyle;
    cs.lpszName = text_.c_str();
    // A result of -1 from the handler refuses the creation; the window is then taken down the
    // usual way, with WM_DESTROY.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // WM_SIZE follows WM_CREATE, unless the handler has already caused one for this size.
    NotifySizeIfChanged();
    // hwnd_ is tested again because a WM_SIZE handler may have destroyed the window.
    if (hwnd_ != 0 && (style_ & WS_VISIBLE)) {
        widget_->show();
    } else if (hwnd_ != 0 && (style_ & WS_CHILD)) {
        // Hidden until shown: Qt would otherwise show it with its parent.
        widget_->hide();
    }
    return hwnd_ != 0;
}

// Makes a child part of its parent's widget, and any other window a top-level one. Extended styles
// are not looked at here; ApplyExStyle adds them once the handle exists.
void CWnd::ApplyWindowFlags(CWnd* parent) {
    QWidget* parentWidget = parent != nullptr ? parent->widget_ : nullptr;
    if (style_ & WS_CHILD) {
        widget_->setParent(parentWidget, Qt::Widget);
        owner_ = nullptr;
        return;
    }
    // A pop-up's parent is its owner: it stays above it and goes with it.
    owner_ = parent;
    const bool isDialog = qobject_cast<QDialog*>(widget_) != nullptr;
    Qt::WindowFlags flags = isDialog ? Qt::Dialog : Qt::Window;
    // WS_CAPTION is two bits: a style with WS_BORDER alone gives 0x00800000, not 0x00C00000, and
    // so a frameless window.
    if ((style_ & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
    // An owner that is itself a child is replaced by its top-level window, so the pop-up hangs on
    // a real window.
    widget_->setParent(parentWidget != nullptr ? parentWidget->window() : nullptr, flags);
}

// Works out the full set of Qt flags from both styles. Child windows return at once, since these
// flags and the window opacity apply to top-level windows only.
void CWnd::ApplyExStyle() {
    if (!widget_->isWindow()) return;
    const bool isDialog = qobject_cast<QDialog*>(widget_) != nullptr;
    Qt::WindowFlags flags =
        (ex_style_ & WS_EX_TOOLWINDOW) ? Qt::Tool : (isDialog ? Qt::Dialog : Qt::Window);
    if ((style_ & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
    if (ex_style_ & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    // Setting flags makes Qt hide the window, so it is done only when they differ, and a window
    // that was visible is shown again.
    if (widget_->windowFlags() != flags) {
        const bool visible = widget_->isVisible();
        widget_->setWindowFlags(flags);
        if (visible) widget_->show();
    }
    widget_->setWindowOpacity((ex_style_ & WS_EX_LAYERED) ? alpha_ / 255.0 : 1.0);
}

// The order matters: WM_DESTROY goes out while the handle, the children and the timers still
// exist, then the children go, then this window's own resources, and the handle last. The object
// and its widget stay, so CreateEx can be called again.
BOOL CWnd::DestroyWindow() {
    if (hwnd_ == 0) return FALSE;
    SendMessage(WM_DESTROY);
    DestroyChildren();
    for (const auto& timer : timers_) {
        // Only positive values are Qt timer ids; 0 marks a timer of the manual clock, which
        // StopAll ends below.
        if (timer.second > 0) widget_->killTimer(timer.second);
    }
    timers_.clear();
    StopHoverTimer();
    ManualTimerClock::Instance().StopAll(hwnd_);
    if (g_capture == this) ReleaseCapture();
    WindowRegistry::Instance().Unregister(hwnd_);
    hwnd_ = 0;
    track_flags_ = 0;
    caption_moving_ = false;
    left_down_ = false;
    // No widget has a size of -1, so a window created again gets its WM_SIZE even at the size it
    // had before.
    last_width_ = last_height_ = -1;
    // Hidden after hwnd_ is cleared, so that the events this causes do not reach window code.
    widget_->hide();
    return TRUE;
}

void CWnd::DestroyChildren() {
    // A copy of the list, since WM_DESTROY handlers may change the widget tree during the walk.
    // Pop-ups owned by a top-level window are among its Qt children and are destroyed here too.
    const auto children = widget_->children();
    for (QObject* child : children) {
        CWnd* wnd = dynamic_cast<CWnd*>(child);
        if (wnd != nullptr && wnd->hwnd_ != 0) wnd->DestroyWindow();
    }
}

// ---- tree ----

CWnd* CWnd::GetParent() const {
    // For a pop-up this is its owner's top-level window, where ApplyWindowFlags attached it.
    if (widget_ == nullptr) return nullptr;
    return FromWidget(widget_->parentWidget());
}

// For children only. Returns the former parent, so null means either a refusal or a parent that is
// not a CWnd.
CWnd* CWnd::SetParent(CWnd* newParent) {
    if (widget_ == nullptr || hwnd_ == 0 || !(style_ & WS_CHILD)) return nullptr;
    if (newParent == nullptr || newParent->widget_ == nullptr || newParent->hwnd_ == 0)
        return nullptr;
    CWnd* old = GetParent();
    // Asks whether the child would show if its parent did; plain isVisible would be false under a
    // hidden parent, and the child would then stay hidden for good.
    const bool visible = widget_->isVisibleTo(widget_->parentWidget());
    const QRect geometry = widget_->geometry();
    // Qt hides a widget that changes its parent.
    widget_->setParent(newParent->widget_, Qt::Widget);
    // The position counts from the parent: a child at (10, 10) in the old one stands at (10, 10)
    // in the new one.
    widget_->setGeometry(geometry);
    if (visible) widget_->show();
    return old;
}

CWnd* CWnd::GetOwner() const { return owner_ != nullptr ? owner_ : GetParent(); }

void CWnd::SetOwner(CWnd* owner) { owner_ = owner; }

CWnd* CWnd::GetTopLevelParent() const {
    if (widget_ == nullptr) return nullptr;
    return FromWidget(widget_->window());
}

CWnd* CWnd::GetDlgItem(int id) const {
    if (widget_ == nullptr) return nullptr;
    for (QObject* child : widget_->children()) {
        CWnd* wnd = dynamic_cast<CWnd*>(child);
        // Only direct children are searched. The WS_CHILD test leaves out owned pop-ups, which sit
        // in the same Qt list and may carry the same id.
        if (wnd != nullptr && wnd->hwnd_ != 0 && wnd->id_ == id && (wnd->style_ & WS_CHILD))
            return wnd;
    }
    return nullptr;
}

// ---- styles ----

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    const DWORD old = style_;
    // Removal comes first, so a bit named in both `remove` and `add` ends up set.
    style_ = (style_ & ~remove) | add;
    if (hwnd_ == 0) return old != style_;
    // old ^ style_ holds the bits that changed, so Qt is called only for a real change.
    if ((old ^ style_) & WS_DISABLED) widget_->setEnabled(!(style_ & WS_DISABLED));
    if ((old ^ style_) & WS_VISIBLE) widget_->setVisible((style_ & WS_VISIBLE) != 0);
    return old != style_;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
    const DWORD old = ex_style_;
    ex_style_ = (ex_style_ & ~remove) | add;
    // A window that turns layered shows nothing until its alpha is set.
    if (!(old & WS_EX_LAYERED) && (ex_style_ & WS_EX_LAYERED)) alpha_ = 0;
    if (hwnd_ != 0) ApplyExStyle();
    return old != ex_style_;
}

// The colour key is ignored; without LWA_ALPHA the call changes nothing and still returns TRUE.
// Alpha 51 becomes an opacity of 51 / 255 = 0.2.
BOOL CWnd::SetLayeredWindowAttributes(COLORREF, BYTE alpha, DWORD flags) {
    if (hwnd_ == 0 || !(ex_style_ & WS_EX_LAYERED)) return FALSE;
    if (flags & LWA_ALPHA) {
        alpha_ = alpha;
        if (widget_->isWindow()) {
            widget_->setWindowOpacity(alpha_ / 255.0);
        } else if (alpha_ == 255) {
            // Qt deletes the effect here, so a fully opaque child is painted directly again.
            widget_->setGraphicsEffect(nullptr);
        } else {
            // Qt composes no child window translucent: an opacity effect draws it so.
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget_->graphicsEffect());
            // An effect already in place is reused, so a fade does not make a new one for every
            // step.
            if (effect == nullptr) {
                effect = new QGraphicsOpacityEffect(widget_);
                widget_->setGraphicsEffect(effect);
            }
            effect->setOpacity(alpha_ / 255.0);
        }
    }
    return TRUE;
}

// ---- geometry ----

void CWnd::GetClientRect(LPRECT rect) const {
    if (rect == nullptr) return;
    if (widget_ == nullptr) {
        *rect = RECT{0, 0, 0, 0};
        return;
    }
    // The window's own scroll bars stand outside its client area.
    const SIZE bars = has_scroll_bars_ ? kvui::detail::ScrollBarSpace(widget_) : SIZE{0, 0};
    *rect = RECT{0, 0, std::max<long>(0, widget_->width() - bars.cx),
                 std::max<long>(0, widget_->height() - bars.cy)};
}

// The right edge is left plus width, because QRect::right() is one less than an exclusive edge:
// 100 pixels from x = 10 give 110, not 109. A top-level window is measured with its frame, a child
// without one in screen coordinates.
void CWnd::GetWindowRect(LPRECT rect) const {
    if (rect == nullptr || widget_ == nullptr) return;
    QRect r = widget_->isWindow() ? widget_->frameGeometry()
                                  : QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size());
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CWnd::ClientToScreen(LPPOINT point) const {
    if (point == nullptr || widget_ == nullptr) return;
    const QPoint p = widget_->mapToGlobal(QPoint(point->x, point->y));
    point->x = p.x();
    point->y = p.y();
}

void CWnd::ClientToScreen(LPRECT rect) const {
    if (rect == nullptr) return;
    POINT tl{rect->left, rect->top}, br{rect->right, rect->bottom};
    ClientToScreen(&tl);
    ClientToScreen(&br);
    *rect = RECT{tl.x, tl.y, br.x, br.y};
}

void CWnd::ScreenToClient(LPPOINT point) const {
    if (point == nullptr || widget_ == nullptr) return;
    const QPoint p = widget_->mapFromGlobal(QPoint(point->x, point->y));
    point->x = p.x();
    point->y = p.y();
}

void CWnd::ScreenToClient(LPRECT rect) const {
    if (rect == nullptr) return;
    POINT tl{rect->left, rect->top}, br{rect->right, rect->bottom};
    ScreenToClient(&tl);
    ScreenToClient(&br);
    *rect = RECT{tl.x, tl.y, br.x, br.y};
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    if (widget_ == nullptr) return;
    widget_->setGeometry(x, y, std::max(0, width), std::max(0, height));
    // Qt holds back the resize event of a hidden widget until it is shown; this sends WM_SIZE at
    // once. Where the event has already come, the size comparison prevents a second message.
    NotifySizeIfChanged();
    if (repaint) widget_->update();
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    if (rect == nullptr) return;
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// Moves and sizes first, then restacks, then shows or hides. With SWP_NOMOVE and SWP_NOSIZE both
// set, the position and size arguments are not used.
BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (hwnd_ == 0) return FALSE;
    if (!(flags & SWP_NOMOVE) && !(flags & SWP_NOSIZE)) {
        MoveWindow(x, y, cx, cy, !(flags & SWP_NOREDRAW));
    } else if (!(flags & SWP_NOMOVE)) {
        widget_->move(x, y);
    } else if (!(flags & SWP_NOSIZE)) {
        widget_->resize(std::max(0, cx), std::max(0, cy));
        NotifySizeIfChanged();
    }
    if (!(flags & SWP_NOZORDER)) {
        // Both topmost values change the style and then still fall through to raise() below.
        if (insertAfter == HWND_TOPMOST) ModifyStyleEx(0, WS_EX_TOPMOST);
        if (insertAfter == HWND_NOTOPMOST) ModifyStyleEx(WS_EX_TOPMOST, 0);
        if (insertAfter == HWND_BOTTOM) {
            widget_->lower();
        } else if (CWnd* above = FromHandle(insertAfter);
                   above != nullptr && insertAfter > HWND_BOTTOM) {
            // Puts this window directly beneath the named one; the special values up to
            // HWND_BOTTOM are kept out by the test above.
            widget_->stackUnder(above->widget_);
        } else {
            widget_->raise();
        }
    }
    // Shown without taking the focus, whether or not SWP_NOACTIVATE is given.
    if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return TRUE;
}

// Returns whether the window was visible before, not whether the call worked.
BOOL CWnd::ShowWindow(int command) {
    if (hwnd_ == 0) return FALSE;
    const BOOL wasVisible = widget_->isVisible();
    if (command == SW_HIDE) {
        style_ &= ~WS_VISIBLE;
        widget_->hide();
    } else {
        style_ |= WS_VISIBLE;
        // Set anew on each show, so that an earlier show without activation does not affect this
        // one.
        widget_->setAttribute(Qt::WA_ShowWithoutActivating,
                              command == SW_SHOWNA || command == SW_SHOWNOACTIVATE);
        widget_->show();
    }
    NotifySizeIfChanged();
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return hwnd_ != 0 && widget_->isVisible(); }

void CWnd::CenterWindow(CWnd* alternateOwner) {
    if (widget_ == nullptr || !widget_->isWindow()) return;
    CWnd* owner = alternateOwner != nullptr ? alternateOwner : GetOwner();
    QRect area;
    if (owner != nullptr && owner->widget_ != nullptr && owner->widget_->isVisible()) {
        area = owner->widget_->window()->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    const QSize size = widget_->frameGeometry().size();
    // An owner 1000 wide at x = 200 and a window 400 wide give 200 + (1000 - 400) / 2 = 500.
    int x = area.left() + (area.width() - size.width()) / 2;
    int y = area.top() + (area.height() - size.height()) / 2;
    // Kept inside the work area, as an owner near the screen's edge would push it out.
    RECT work;
    if (SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) {
        // The left edge wins when the window is wider than the work area: with an area from 0 to
        // 1920 and a width of 2000, min gives at most -80 and max brings it back to 0, so the top
        // left corner stays on screen.
        x = std::max(static_cast<int>(work.left),
                     std::min(x, static_cast<int>(work.right) - size.width()));
        y = std::max(static_cast<int>(work.top),
                     std::min(y, static_cast<int>(work.bottom) - size.height()));
    }
    widget_->move(x, y);
}

// A null or uncreated region takes the mask away, and the window is a full rectangle again.
int CWnd::SetWindowRgn(const CRgn* region, BOOL redraw) {
    if (hwnd_ == 0) return 0;
    if (region == nullptr || !region->IsCreated())
        widget_->clearMask();
    else
        widget_->setMask(region->GetQRegion());
    if (redraw) widget_->update();
    return 1;
}

int CWnd::GetWindowRgn(CRgn* region) const {
    if (hwnd_ == 0 || region == nullptr) return RGN_ERROR;
    const QRegion mask = widget_->mask();
    // No mask at all is reported as an error as well, since the window then has no region to
    // return.
    if (mask.isEmpty()) return RGN_ERROR;
    region->SetQRegion(mask);
    return mask.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// ---- texts and painting ----

void CWnd::SetWindowText(const char* text) {
    text_ = text != nullptr ? text : "";
    if (widget_ == nullptr) return;
    if (widget_->isWindow()) widget_->setWindowTitle(kvui::ToQString(text_));
    widget_->update();
}

// Only the pointer is kept, so the font must live for as long as the window uses it.
void CWnd::SetFont(CFont* font, BOOL redraw) {
    font_ = font;
    if (redraw && widget_ != nullptr) widget_->update();
}

// The erase argument has no effect, as a paint that runs the window's own painting sends
// WM_ERASEBKGND anyway. Qt merges several requests into one later paint event.
void CWnd::Invalidate(BOOL) {
    if (hwnd_ != 0) widget_->update();
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    if (hwnd_ == 0) return;
    if (rect == nullptr)
        Invalidate(erase);
    else
        widget_->update(ToQRect(*rect));
}

// Paints before it returns, unlike Invalidate, so the window's paint handlers run inside this
// call.
void CWnd::UpdateWindow() {
    if (hwnd_ != 0 && widget_->isVisible()) widget_->repaint();
}

void CWnd::SetRedraw(BOOL redraw) {
    if (widget_ != nullptr) widget_->setUpdatesEnabled(redraw != FALSE);
}

void CWnd::SetWindowCursor(int cursorId) {
    if (widget_ != nullptr) widget_->setCursor(CursorShape(cursorId));
}

// ---- messages ----

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd_ == 0) return 0;
    return Dispatch(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(hwnd_, message, wParam, lParam);
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // The layer's own messages never reach window code.
    if (message == kWmKvInvalidate) {
        Invalidate(static_cast<BOOL>(wParam));
        return 0;
    }
    // Here the repaint is only scheduled; the frame is drawn in RoutePaint when Qt sends the paint
    // event. Passing false to Surface avoids making a surface for a window that has none.
    if (message == kWmKvVideoRepaint) {
        if (auto surface = WindowRegistry::Instance().Surface(hwnd_, false))
            surface->RepaintDelivered();
        // A covering frame paints every pixel, so Qt need not paint the parents beneath it
        // first (a fill as large as the picture, every frame).
        widget_->setAttribute(Qt::WA_OpaquePaintEvent, VideoFrameCovers());
        widget_->update();
        return 0;
    }
    return RouteQtMessage(nullptr, message, wParam, lParam);
}

LRESULT CWnd::RouteQtMessage(QEvent* event, UINT message, WPARAM wParam, LPARAM lParam) {
    // A handler may have this window let go (an exit from one of its buttons): it is deleted
    // only once this and every outer message to it or its children have returned.
    DispatchScope scope(this);
    // Messages nest: a handler that sends another one to the same window runs this method again,
    // and when it then calls Default, that must still find its own event and parameters.
    QEvent* savedEvent = current_event_;
    const bool savedDone = current_default_done_;
    const UINT savedMessage = current_message_;
    const WPARAM savedW = current_wparam_;
    const LPARAM savedL = current_lparam_;
    current_event_ = event;
    current_default_done_ = false;
    current_message_ = message;
    current_wparam_ = wParam;
    current_lparam_ = lParam;
    const LRESULT result = WindowProc(message, wParam, lParam);
    // Runs before `scope` ends, since its end may delete this window; only the local result is
    // used after that.
    current_event_ = savedEvent;
    current_default_done_ = savedDone;
    current_message_ = savedMessage;
    current_wparam_ = savedW;
    current_lparam_ = savedL;
    return result;
}

// The standard action for the message in hand. If it came from a Qt event, that is Qt's own
// handling, run at most once per message even if the handler calls this twice; otherwise it is
// DefWindowProc with the original parameters.
LRESULT CWnd::Default() {
    if (current_event_ != nullptr) {
        if (!current_default_done_) {
            current_default_done_ = true;
            // Qt's own painting begins a painter of its own, which needs the shared one ended.
            if (current_event_->type() == QEvent::Paint && paint_painter_users_ == 0) {
                paint_painter_.reset();
            }
            CallQtDefault(current_event_);
        }
        return 0;
    }
    return DefWindowProc(current_message_, current_wparam_, current_lparam_);
}

// TRUE would swallow the key before its target sees it; see RouteKey, which asks the target and
// its parents.
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Decoded for all messages but meaningful only for those that carry coordinates. The halves
    // are signed, so 0xFFFF is -1, a point just outside the left or top edge.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const UINT flags = static_cast<UINT>(wParam);
    switch (message) {
        case WM_CREATE:
            return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
        case WM_DESTROY:
            OnDestroy();
            return 0;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            // The device context belongs to the sender and is good only during this call.
            return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
        case WM_SIZE:
            OnSize(flags, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_MOVE:
            OnMove(point.x, point.y);
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_LBUTTONDOWN:
            OnLButtonDown(flags, point);
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp(flags, point);
            return 0;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(flags, point);
            return 0;
        case WM_RBUTTONDOWN:
            OnRButtonDown(flags, point);
            return 0;
        case WM_RBUTTONUP:
            OnRButtonUp(flags, point);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(flags, point);
            return 0;
        case WM_MOUSEWHEEL:
            // The high word is a signed delta: 0xFF88 becomes -120. The point is in screen
            // coordinates here, unlike that of the other mouse messages, which count from the
            // client area.
            return OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), point);
        case WM_MOUSEHOVER:
            OnMouseHover(flags, point);
            return 0;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            return 0;
        case WM_KEYDOWN:
            OnKeyDown(flags, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_KEYUP:
            OnKeyUp(flags, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_SETFOCUS:
            // RouteEvent sends the focus messages with wParam 0, so the handler gets null instead
            // of the other window.
            OnSetFocus(FromHandle(static_cast<HWND>(wParam)));
            return 0;
        case WM_KILLFOCUS:
            OnKillFocus(FromHandle(static_cast<HWND>(wParam)));
            return 0;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_NCLBUTTONDOWN:
            OnNcLButtonDown(flags, point);
            return 0;
        case WM_COMMAND:
            if (OnCommand(wParam, lParam)) return 0;
            return DefWindowProc(message, wParam, lParam);
        case WM_NOTIFY: {
            LRESULT result = 0;
            // `result` counts only when the handler says it has dealt with the record.
            if (OnNotify(wParam, lParam, &result)) return result;
            return DefWindowProc(message, wParam, lParam);
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG: {
            const UINT kind = message == WM_CTLCOLORSTATIC ? CTLCOLOR_STATIC
                              : message == WM_CTLCOLORBTN  ? CTLCOLOR_BTN
                                                           : CTLCOLOR_DLG;
            return reinterpret_cast<LRESULT>(OnCtlColor(
                reinterpret_cast<CDC*>(wParam), FromHandle(static_cast<HWND>(lParam)), kind));
        }
        default:
            return DefWindowProc(message, wParam, lParam);
    }
}

// What happens when no handler took the message: closing destroys the window, pressing on the
// caption starts a move, and the colour requests get the system's dialog colours. Other messages
// return 0.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow();
            return 0;
        case WM_ERASEBKGND: {
            CDC* dc = reinterpret_cast<CDC*>(wParam);
            // 0 tells the sender that nothing was erased; windows without a face background paint
            // all of their area themselves.
            if (!face_background_ || dc == nullptr) return 0;
            CRect rect;
            GetClientRect(&rect);
            dc->FillSolidRect(&rect, GetSysColor(COLOR_3DFACE));
            return 1;
        }
        case WM_NCLBUTTONDOWN:
            if (wParam == HTCAPTION) StartCaptionMove();
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG: {
            CDC* dc = reinterpret_cast<CDC*>(wParam);
            if (dc != nullptr) {
                dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
                dc->SetBkColor(GetSysColor(COLOR_3DFACE));
            }
            return reinterpret_cast<LRESULT>(CBrush::SysColorBrush(COLOR_3DFACE));
        }
        default:
            return 0;
    }
}

// ---- default handlers ----

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The base handlers end in Default, so an override that calls its base keeps the standard action
// and one that does not call it suppresses it.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
// FALSE means not handled; WindowProc then goes on to DefWindowProc.
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

// ---- timers and input ----

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) {
    if (hwnd_ == 0) return 0;
    // A running timer with this id is replaced, not doubled.
    KillTimer(id);
    if (ManualTimerClock::Instance().IsOn()) {
        ManualTimerClock::Instance().Start(hwnd_, id, elapse);
        // 0 marks a timer run by the manual clock. KillTimer tells the two kinds apart by this
        // value, so the right one is stopped even if the clock has been switched since.
        timers_[id] = 0;
    } else {
        // Qt fires a zero interval whenever its event loop is idle, so 0 is raised to 1 ms.
        timers_[id] = widget_->startTimer(static_cast<int>(std::max<UINT>(elapse, 1)));
    }
    // 0 would mean failure, so a timer with id 0 reports 1; it is still filed under 0, the id that
    // KillTimer needs.
    return id == 0 ? 1 : id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return FALSE;
    if (it->second > 0)
        widget_->killTimer(it->second);
    else
        ManualTimerClock::Instance().Stop(hwnd_, id);
    timers_.erase(it);
    return TRUE;
}

CWnd* CWnd::SetCapture() {
    CWnd* old = g_capture;
    // The former holder's grab is released first, so that only one window holds the mouse.
    if (old != nullptr && old != this && old->widget_ != nullptr) old->widget_->releaseMouse();
    g_capture = this;
    // Qt can grab the mouse only for a visible widget; a hidden one is still recorded as the
    // holder.
    if (widget_ != nullptr && widget_->isVisible()) widget_->grabMouse();
    return old;
}

void ReleaseCapture() {
    if (g_capture == nullptr) return;
    if (g_capture->widget_ != nullptr) g_capture->widget_->releaseMouse();
    g_capture = nullptr;
}

CWnd* GetCapture() { return g_capture; }

CWnd* CWnd::SetFocus() {
    CWnd* old = GetFocus();
    if (hwnd_ != 0) widget_->setFocus(Qt::OtherFocusReason);
    // Null when nothing had the focus or when a plain Qt widget had it.
    return old;
}

CWnd* GetFocus() { return CWnd::FromWidget(QApplication::focusWidget()); }

// Returns whether the window was disabled before. A disabled parent counts as well, because Qt's
// isEnabled includes it.
BOOL CWnd::EnableWindow(BOOL enable) {
    if (hwnd_ == 0) return FALSE;
    const BOOL wasDisabled = !widget_->isEnabled();
    if (enable)
        style_ &= ~WS_DISABLED;
    else
        style_ |= WS_DISABLED;
    widget_->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return hwnd_ != 0 && widget_->isEnabled(); }

// Each request is good for one message: RouteTimer drops the hover flag as it fires and a leave
// clears both, so a handler has to ask again.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (track == nullptr) return FALSE;
    CWnd* wnd = CWnd::FromHandle(track->hwndTrack);
    if (wnd == nullptr) return FALSE;
    const DWORD kinds = track->dwFlags & (TME_HOVER | TME_LEAVE);
    if (track->dwFlags & TME_CANCEL) {
        wnd->track_flags_ &= ~kinds;
        if (kinds & TME_HOVER) wnd->StopHoverTimer();
        return TRUE;
    }
    wnd->track_flags_ |= kinds;
    if (kinds & TME_HOVER) {
        wnd->hover_time_ =
            track->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverMs : track->dwHoverTime;
        wnd->StartHoverTimer();
    }
    return TRUE;
}

// Starting again begins the full wait anew. RouteMouse does so on every move, so with 400 ms and
// moves at 0 and 300 ms the hover comes at 700 ms, once the mouse has rested.
void CWnd::StartHoverTimer() {
    StopHoverTimer();
    hover_timer_ = widget_->startTimer(static_cast<int>(std::max<DWORD>(hover_time_, 1)));
}

void CWnd::StopHoverTimer() {
    if (hover_timer_ != 0 && widget_ != nullptr) widget_->killTimer(hover_timer_);
    hover_timer_ = 0;
}

// ---- Qt events ----

bool CWnd::RouteEvent(QEvent* event) {
    // Without a handle, events are left to Qt. In the cases below, true means the event was dealt
    // with here and false leaves Qt's handling to follow.
    if (hwnd_ == 0 || widget_ == nullptr) return false;
    switch (event->type()) {
        case QEvent::Paint:
            return RoutePaint(event);
        case QEvent::Resize:
            NotifySizeIfChanged();
            return false;
        case QEvent::Move: {
            // For a top-level window pos() would include the frame; geometry() gives the client
            // area's corner. A child's position counts from its parent.
            const QPoint p = widget_->isWindow() ? widget_->geometry().topLeft() : widget_->pos();
            SendMessage(WM_MOVE, 0, MAKELPARAM(p.x(), p.y()));
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // A caption move in progress comes first and takes the mouse events away from the
            // handlers.
            return RouteCaptionMove(event) || RouteMouse(event);
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint global = wheel->globalPosition().toPoint();
            const UINT keys = KeyFlags(wheel->buttons(), wheel->modifiers());
            // One notch of a usual wheel is 120, up positive and down negative, and goes into the
            // high word.
            RouteQtMessage(event, WM_MOUSEWHEEL, MAKEWPARAM(keys, wheel->angleDelta().y()),
                           MAKELPARAM(global.x(), global.y()));
            event->accept();
            return true;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return RouteKey(event);
        case QEvent::FocusIn:
            SendMessage(WM_SETFOCUS);
            return false;
        case QEvent::FocusOut:
            SendMessage(WM_KILLFOCUS);
            return false;
        case QEvent::Leave:
            if (track_flags_ & TME_LEAVE) {
                // Leaving ends a pending hover request too, or WM_MOUSEHOVER could arrive after
                // the mouse has gone.
                track_flags_ = 0;
                StopHoverTimer();
                SendMessage(WM_MOUSELEAVE);
            }
            return false;
        case QEvent::Close:
            // Whether the window goes is window code's decision (WM_CLOSE), not Qt's.
            event->ignore();
            SendMessage(WM_CLOSE);
            return true;
        case QEvent::Timer:
            return RouteTimer(event);
        default:
            return false;
    }
}

bool CWnd::RoutePaint(QEvent* event) {
    // TakePaintPainter hands out the shared painter only while this is set.
    painting_ = true;
    // A video frame over the whole client area hides whatever the window paints beneath it:
    // the window's own painting is skipped (it would cost as much as the picture's conversion).
    if (hwnd_ == 0 || !PaintVideoFrame(true)) {
        {
            // The inner block closes this device context before WM_PAINT begins.
            CPaintDC dc(this);
            SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc));
        }
        // Tells TakePaintPainter that it serves WM_PAINT, where the outermost user need not save
        // the painter's state.
        paint_message_ = true;
        if (hwnd_ != 0) RouteQtMessage(event, WM_PAINT, 0, 0);
        paint_message_ = false;
        // Qt allows one active painter on a widget, so the shared one must end before
        // PaintVideoFrame begins its own.
        paint_painter_.reset();
        // Reached when no frame covered the whole window: a frame with a smaller target is drawn
        // on top of what the window has just painted.
        if (hwnd_ != 0) PaintVideoFrame(false);
    }
    painting_ = false;
    return true;
}

// Null outside a paint event; otherwise each call needs one GiveBackPaintPainter. During the
// erase, the outermost user saves the state and restores it, so the painter stays clean for
// WM_PAINT. There the outermost user saves nothing and leaves the painter unclean, so a second
// outermost user gets a new painter. Nested users always save.
QPainter* CWnd::TakePaintPainter() {
    if (!painting_ || widget_ == nullptr) return nullptr;
    // Beginning a painter costs more than most of what is drawn with it: the erase and the
    // paint of one event share it.
    const bool outermost = paint_painter_users_ == 0;
    // The last user left its pens, clips and the like behind without a saved state to return to.
    if (outermost && !paint_painter_clean_) paint_painter_.reset();
    if (!paint_painter_) {
        paint_painter_ = std::make_unique<QPainter>(widget_);
        paint_painter_clean_ = true;
    }
    // A save copies the whole painter state, as dear as the fill of a small window.
    if (outermost) paint_outer_unsaved_ = paint_message_;
    if (!(outermost && paint_outer_unsaved_)) paint_painter_->save();
    ++paint_painter_users_;
    return paint_painter_.get();
}

// Undoes one TakePaintPainter. The outermost user within WM_PAINT has no save to restore, so the
// painter is only marked unclean.
void CWnd::GiveBackPaintPainter() {
    --paint_painter_users_;
    if (paint_painter_users_ == 0 && paint_outer_unsaved_) {
        paint_outer_unsaved_ = false;
        paint_painter_clean_ = false;
        return;
    }
    paint_painter_->restore();
}

bool CWnd::VideoFrameCovers() const {
    auto surface = WindowRegistry::Instance().Surface(hwnd_, false);
    bool hasTarget = false;
    RECT target{};
    if (!surface || !surface->FrameTarget(&hasTarget, &target)) return false;
    // A frame without a target fills the client area. With one it must contain the whole widget,
    // or the parts beside it would be left unpainted.
    return !hasTarget || ToQRect(target).contains(widget_->rect());
}

// True only if a frame was drawn. With onlyCovering, a frame that leaves part of the window free
// is passed over, and RoutePaint calls again after the window's own painting.
bool CWnd::PaintVideoFrame(bool onlyCovering) {
    auto surface = WindowRegistry::Instance().Surface(hwnd_, false);
    if (!surface) return false;
    bool painted = false;
    surface->ReadFrame([&](const uint8_t* pixels, int width, int height, int stride,
                           const RECT* target) {
        const QRect area = target != nullptr ? ToQRect(*target) : widget_->rect();
        if (onlyCovering && !area.contains(widget_->rect())) return;
        // QImage wraps these pixels without copying them, so it must not be used after the
        // callback returns. RGB32 ignores the fourth byte.
        const QImage frame(pixels, width, height, stride, QImage::Format_RGB32);
        QPainter painter(widget_);
        // A frame made for the area (its sides made even) is a plain copy, its last column and
        // row drawn twice where the area is one wider or higher; only a frame of another size
        // is scaled here.
        const int extraX = area.width() - width;
        const int extraY = area.height() - height;
        // An area of 641 x 361 with a frame of 640 x 360 has 1 extra each way: the copy fills
        // columns 0 to 639, and frame column 639 is drawn again at 640. Row 359 is repeated at 360
        // likewise.
        if ((extraX == 0 || extraX == 1) && (extraY == 0 || extraY == 1)) {
            painter.drawImage(area.topLeft(), frame);
            if (extraX == 1) {
                painter.drawImage(QPoint(area.left() + width, area.top()), frame,
                                  QRect(width - 1, 0, 1, height));
            }
            if (extraY == 1) {
                painter.drawImage(QPoint(area.left(), area.top() + height), frame,
                                  QRect(0, height - 1, width, 1));
                // The repeated column and row both stop short of the corner pixel, so it is drawn
                // by itself.
                if (extraX == 1) {
                    painter.drawImage(QPoint(area.left() + width, area.top() + height), frame,
                                      QRect(width - 1, height - 1, 1, 1));
                }
            }
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(area, frame);
        }
        painted = true;
    });
    return painted;
}

// Turns a new widget size into one WM_SIZE, however many callers notice it: Qt's resize event,
// MoveWindow, SetWindowPos, ShowWindow and CreateEx all come here.
void CWnd::NotifySizeIfChanged() {
    if (hwnd_ == 0) return;
    const int width = widget_->width();
    const int height = widget_->height();
    if (width == last_width_ && height == last_height_) return;
    // Stored before the message goes out, so a handler that lays out again without changing the
    // size does not cause another WM_SIZE.
    last_width_ = width;
    last_height_ = height;
    WindowRegistry::Instance().SetClientSize(hwnd_, width, height);
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

bool CWnd::RouteMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    const bool left = mouse->button() == Qt::LeftButton;
    const bool right = mouse->button() == Qt::RightButton;
    UINT message = 0;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Other buttons give 0: no message is sent, yet the event is still accepted below.
            message = left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
            break;
        case QEvent::MouseButtonRelease:
            message = left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
            break;
        case QEvent::MouseButtonDblClick:
            message = left ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONDBLCLK : 0;
            break;
        default:
            message = WM_MOUSEMOVE;
            break;
    }
    // Qt reports the second press of a double click as a double click instead of a press, so both
    // count as the button going down.
    if (left && (event->type() == QEvent::MouseButtonPress ||
                 event->type() == QEvent::MouseButtonDblClick)) {
        left_down_ = true;
        // Kept in screen coordinates, because the window itself moves during the caption move that
        // measures from this point.
        press_global_ =
            CPoint(mouse->globalPosition().toPoint().x(), mouse->globalPosition().toPoint().y());
    }
    if (left && event->type() == QEvent::MouseButtonRelease) left_down_ = false;
    last_mouse_ = CPoint(p.x(), p.y());
    if (message == WM_MOUSEMOVE && (track_flags_ & TME_HOVER)) StartHoverTimer();
    if (message != 0) {
        RouteQtMessage(event, message, KeyFlags(mouse->buttons(), mouse->modifiers()),
                       MAKELPARAM(p.x(), p.y()));
    }
    // Mouse messages go to the window under the mouse only, never on to its parent.
    event->accept();
    return true;
}

bool CWnd::RouteKey(QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const UINT vk = VirtualKey(key);
    if (vk == 0) return false;
    const bool down = event->type() == QEvent::KeyPress;
    MSG msg;
    msg.hwnd = hwnd_;
    msg.message = down ? WM_KEYDOWN : WM_KEYUP;
    msg.wParam = vk;
    // Laid out as key messages have it: repeat count 1 in the low word, bit 30 for a key that was
    // already down, bit 31 for a release. A first press is 0x00000001, a repeated one 0x40000001,
    // a release 0xC0000001.
    uint32_t flags = 1;
    if (key->isAutoRepeat()) flags |= 1u << 30;
    if (!down) flags |= 3u << 30;
    msg.lParam = static_cast<LPARAM>(flags);
    // Offers the key to this window and then to each parent up to the top-level window, not to
    // that window's owner. The first to return TRUE ends it.
    for (QWidget* w = widget_; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
        CWnd* wnd = FromWidget(w);
        if (wnd != nullptr && wnd->hwnd_ != 0 && wnd->PreTranslateMessage(&msg)) {
            event->accept();
            return true;
        }
    }
    // A filter above may have destroyed this window, hence the test.
    if (hwnd_ != 0) RouteQtMessage(event, msg.message, msg.wParam, msg.lParam);
    event->accept();
    return true;
}

bool CWnd::RouteTimer(QEvent* event) {
    const int id = static_cast<QTimerEvent*>(event)->timerId();
    if (id == hover_timer_ && id != 0) {
        // Qt timers repeat; stopping this one makes the hover fire once.
        StopHoverTimer();
        if (track_flags_ & TME_HOVER) {
            // Cleared before the message, so that the handler can ask for the next hover.
            track_flags_ &= ~TME_HOVER;
            SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(last_mouse_.x, last_mouse_.y));
        }
        return true;
    }
    for (const auto& timer : timers_) {
        if (timer.second == id) {
            SendMessage(WM_TIMER, timer.first, 0);
            // Leaves the loop right after the message: the handler may have set or killed timers,
            // and the iteration could not safely go on. Timers of the manual clock hold 0 and
            // match no Qt id.
            return true;
        }
    }
    return false;
}

void CWnd::StartCaptionMove() {
    // The button may be up again by the time the posted request arrives: then nothing moves.
    if (!left_down_ || widget_ == nullptr || !widget_->isWindow()) return;
    caption_moving_ = true;
    // Taken with pos(), the same measure that move() sets, so the window does not jump by its
    // frame.
    move_origin_ = CPoint(widget_->pos().x(), widget_->pos().y());
}

bool CWnd::RouteCaptionMove(QEvent* event) {
    if (!caption_moving_) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseMove) {
        // Measured from the start of the move, not from the last event, so no error adds up: a
        // window at (100, 100), pressed at (150, 110) with the mouse now at (170, 105), goes to
        // (120, 95).
        widget_->move(move_origin_.x + global.x() - press_global_.x,
                      move_origin_.y + global.y() - press_global_.y);
    } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        caption_moving_ = false;
        left_down_ = false;
    }
    // The events are used up here, the release included, so window code gets no WM_LBUTTONUP at
    // the end of a caption move.
    event->accept();
    return true;
}
