#pragma once
// CWnd: a window as window code of this system knows it, over a Qt widget. Qt's events arrive
// as messages and reach the handlers by their usual names (OnPaint, OnSize, OnLButtonDown ...);
// SendMessage and PostMessage deliver the same way. A subclass handles further messages by
// overriding WindowProc and passing on what it does not handle.
//
// Window objects live on the GUI thread. Other threads reach a window only through its handle
// (Platform/Ui/WindowHandle.h).
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Platform/Ui/Geometry.h"
#include "Platform/Ui/WinMessages.h"
#include "Platform/Ui/WinStyles.h"

class QEvent;
class QPainter;
class QWidget;
class CDC;
class CFont;
class CBrush;
class CRgn;
using HBRUSH = CBrush*;
struct SCROLLINFO;
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HWND hwndParent = 0;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    DWORD style = 0;
    const char* lpszName = nullptr;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// Cursor shapes a window can show over its client area.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_HAND = 32649;

class CWnd {
public:
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // GUI thread: the live window of a handle, or null.
    static CWnd* FromHandle(HWND hwnd);
    // The window object over a widget, or null when the widget is not one of ours.
    static CWnd* FromWidget(QWidget* widget);

    HWND GetSafeHwnd() const { return hwnd_; }
    QWidget* GetQWidget() const { return widget_; }

    // Creation and destruction. The class name of the original API has no meaning here.
    virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                          const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
    // Destroys this window and its children: WM_DESTROY to each, handles dead, widgets hidden.
    // The objects stay and can create their windows again.
    BOOL DestroyWindow();

    // Tree.
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner);
    CWnd* GetTopLevelParent() const;
    // Moves a child window into another parent (same position in the new parent's client
    // area, visibility kept); the old parent, or null when this is no live child window.
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return id_; }
    void SetDlgCtrlID(int id) { id_ = id; }

    // Styles.
    DWORD GetStyle() const { return style_; }
    DWORD GetExStyle() const { return ex_style_; }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    BOOL SetLayeredWindowAttributes(COLORREF key, BYTE alpha, DWORD flags);
    BYTE GetLayeredAlpha() const { return alpha_; }

    // Geometry: client rectangles start at (0, 0); window rectangles are in screen coordinates.
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    // Child windows take parent client coordinates, top-level windows screen coordinates.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    // The region takes a copy; null removes it.
    int SetWindowRgn(const CRgn* region, BOOL redraw);
    // RGN_ERROR (0) without a region, else SIMPLEREGION (2) or COMPLEXREGION (3).
    int GetWindowRgn(CRgn* region) const;

    // Texts are GBK. Edits keep their text in the control itself.
    virtual void SetWindowText(const char* text);
    virtual std::string GetWindowText() const { return text_; }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const { return font_; }

    // Painting.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void UpdateWindow();
    void SetRedraw(BOOL redraw = TRUE);
    void SetWindowCursor(int cursorId);

    // The window's own scroll bars (Platform/Ui/ScrollBar.h). The position is clamped to the
    // range less the page; the previous position is answered.
    int SetScrollInfo(int bar, LPCSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = 0x0017) const;
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const;
    // Moves every child window by (dx, dy) and repaints; with a scroll rectangle only that part
    // is repainted and the children stay.
    void ScrollWindow(int dx, int dy, LPCRECT scrollRect = nullptr, LPCRECT clipRect = nullptr);

    // Messages to this window; PostMessage may be called from any thread through the handle.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Timers deliver WM_TIMER with the id as wParam; a second SetTimer with an id restarts it.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // Input.
    CWnd* SetCapture();
    CWnd* SetFocus();
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;

    // Pre-translation of key messages, from the window that has them up to its top-level
    // window; TRUE swallows the message.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Entry of every message.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Used by the Qt side of the window (CWndT); not for window code.
    bool RouteEvent(QEvent* event);

    // Whether a message to this window or to one of its child windows is being handled.
    bool IsInDispatch() const;

protected:
    // Marks a message to this window as in hand for as long as it lives.
    class DispatchScope {
    public:
        explicit DispatchScope(CWnd* wnd);
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
    };

    CWnd();
    void BindWidget(QWidget* widget);
    void UnbindWidget();
    // Runs the Qt widget's own handling of an event.
    virtual void CallQtDefault(QEvent* event) = 0;

    // The default handling of the message being handled (the widget's own handling of the
    // event behind it, or DefWindowProc).
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    virtual int OnCreate(LPCREATESTRUCT cs);
    virtual void OnDestroy();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    virtual void OnMouseHover(UINT flags, CPoint point);
    virtual void OnMouseLeave();
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnSetFocus(CWnd* old);
    virtual void OnKillFocus(CWnd* next);
    virtual void OnClose();
    virtual void OnNcLButtonDown(UINT hitTest, CPoint point);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    // A message about this control that its parent hands back to it (the colours of an
    // edit); TRUE when the control answered it in result.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Set by CDialog: the brush that erases the window and backs its statics.
    void SetDefaultBackground(bool faceColour) { face_background_ = faceColour; }
    bool IsPainting() const { return painting_; }
    friend class CPaintDC;

private:
    friend BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
    friend void ReleaseCapture();

    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT RouteQtMessage(QEvent* event, UINT message, WPARAM wParam, LPARAM lParam);
    bool RoutePaint(QEvent* event);
    bool RouteMouse(QEvent* event);
    bool RouteKey(QEvent* event);
    bool RouteCaptionMove(QEvent* event);
    bool RouteTimer(QEvent* event);
    void StartCaptionMove();
    void NotifySizeIfChanged();
    // The surface's newest frame; with onlyCovering, only one that covers the client area.
    // True when a frame was painted.
    bool PaintVideoFrame(bool onlyCovering);
    // Whether the surface's newest frame covers the client area.
    bool VideoFrameCovers() const;
    void ApplyWindowFlags(CWnd* parent);
    void ApplyExStyle();
    void StartHoverTimer();
    void StopHoverTimer();
    void DestroyChildren();
    // The one painter of the paint event in hand, begun by the first paint DC that takes it;
    // each DC gets it in the state it was in and gives it back so.
    QPainter* TakePaintPainter();
    void GiveBackPaintPainter();

    QWidget* widget_ = nullptr;
    HWND hwnd_ = 0;
    int id_ = 0;
    DWORD style_ = 0;
    DWORD ex_style_ = 0;
    BYTE alpha_ = 255;
    CWnd* owner_ = nullptr;
    CFont* font_ = nullptr;
    std::string text_;
    bool face_background_ = false;
    bool painting_ = false;
    // Set once the window has a bar of its own: most never do, and the client area of those
    // is asked for at every paint and layout without a search among their children.
    bool has_scroll_bars_ = false;
    std::unique_ptr<QPainter> paint_painter_;
    int paint_painter_users_ = 0;
    // In WM_PAINT the outermost DC is the painter's last user: its state is not saved for
    // anyone after it. A user after it all the same gets a painter begun anew.
    bool paint_message_ = false;
    bool paint_outer_unsaved_ = false;
    bool paint_painter_clean_ = true;

    // The message in hand and the Qt event behind it, for Default().
    QEvent* current_event_ = nullptr;
    bool current_default_done_ = false;
    UINT current_message_ = 0;
    WPARAM current_wparam_ = 0;
    LPARAM current_lparam_ = 0;
    int last_width_ = -1;
    int last_height_ = -1;

    // Timers by window-code id, with the Qt timer behind each.
    std::map<UINT_PTR, int> timers_;

    // Mouse tracking (TrackMouseEvent).
    DWORD track_flags_ = 0;
    DWORD hover_time_ = 0;
    int hover_timer_ = 0;
    CPoint last_mouse_;

    // Moving by the caption band.
    bool left_down_ = false;
    bool caption_moving_ = false;
    CPoint press_global_;
    CPoint move_origin_;
};

// Deletes a window object as its owner lets it go: at once, or, while a message to it or to
// one of its child windows is being handled, after the outermost such message returns, since
// the handlers still on the stack use it. Its window is destroyed at once either way.
struct CWndDeleter {
    void operator()(CWnd* wnd) const;
};

namespace kvui {
template <class T>
using WndPtr = std::unique_ptr<T, CWndDeleter>;

template <class T, class... Args>
WndPtr<T> MakeWnd(Args&&... args) {
    return WndPtr<T>(new T(std::forward<Args>(args)...));
}
}  // namespace kvui

// Requests WM_MOUSEHOVER / WM_MOUSELEAVE for a window, once each per request.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
void ReleaseCapture();
CWnd* GetCapture();
CWnd* GetFocus();
