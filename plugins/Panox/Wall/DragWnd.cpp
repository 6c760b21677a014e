/*
 * A child window that follows the mouse and changes its own place or size within its parent.
 * Outside a drag, mouse movement chooses the zone cursor; the press freezes that choice, confines
 * the pointer and stores the starting rectangle; movement applies pointer steps, and the release
 * snaps the result and reports it to the canvas. Mode() works out the operation afresh from the
 * cursor and the pair flag, so neither may change while a drag runs.
 */
#include "plugins/Panox/Wall/DragWnd.h"

#include <QWidget>
#include <vector>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Pointer.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/Wall/DecScreenWnd.h"
#include "plugins/Panox/Wall/DlgDecScreenS.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// With the arrow as the first cursor, a press before any zone test starts no move or resize.
CDragWnd::CDragWnd() : m_nCursor(IDC_ARROW) {}

BOOL CDragWnd::Create(const RECT& rect, CWnd* parent, UINT id, bool visible) {
    const DWORD shown = visible ? WS_VISIBLE : 0;
    if (!CStatic::Create("", WS_CHILD | SS_NOTIFY | shown, rect, parent, id)) return FALSE;
    // A screen fills all of itself: a dragged one is moved as it stands, and the canvas and
    // the screens beneath it are not painted under it.
    GetQWidget()->setAttribute(Qt::WA_OpaquePaintEvent);
    WindowStyle style;
    if (SkinXml::GetInstance()->GetWindowStyle("Function", "DecodeWall", "DragWnd", style))
        m_frameColour = style.bkColor.ToColorRef();
    return TRUE;
}

void CDragWnd::SetActive(bool active) {
    m_bActive = active;
    // Losing the selection during a drag must not reset the cursor, or Mode() would become kNone
    // and the release would finish nothing. The first zone test after the release restores the
    // arrow.
    if (active || m_bDragging) return;
    m_nCursor = IDC_ARROW;
    SetWindowCursor(IDC_ARROW);
}

void CDragWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_frameColour);
}

BOOL CDragWnd::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

BOOL CDragWnd::OnSetCursor(POINT client) {
    if (!m_bActive) {
        m_nCursor = IDC_ARROW;
        SetWindowCursor(IDC_ARROW);
        return FALSE;
    }
    CRect rect;
    GetClientRect(&rect);
    const panox::CursorZone zone = panox::ZoneAt(rect, client);
    m_nCursor = zone.cursor;
    // A negative value keeps the previous flag; the zones that give it do not use the flag.
    if (zone.firstOfPair >= 0) m_bFirstOfPair = zone.firstOfPair == 1;
    SetWindowCursor(zone.cursor);
    return TRUE;
}

RECT CDragWnd::RectInParent() const {
    CRect r;
    GetWindowRect(&r);
    // Without a parent the result stays in screen coordinates.
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
    return r;
}

void CDragWnd::OnLButtonDown(UINT flags, CPoint point) {
    // Capture keeps movement and the release coming here when the pointer is outside the window.
    SetCapture();
    // Set for the arrow as well: zone tests then pause until the release, though nothing is moved.
    m_bDragging = true;
    if (m_nCursor != IDC_ARROW) {
        m_dragStart = RectInParent();
        POINT p = point;
        // Pointer positions are kept in screen coordinates, because client coordinates would shift
        // along with the window being dragged.
        ClientToScreen(&p);
        m_last = p;
        m_bRaised = false;
        CRect w, c;
        GetClientRect(&w);
        ClientToScreen(&w);
        if (CWnd* parent = GetParent()) {
            parent->GetClientRect(&c);
            parent->ClientToScreen(&c);
            const RECT clip = panox::DragClipRect(Mode(), c, w, p, panox::kMinScreenWidth,
                                                  panox::kMinScreenHeight);
            ClipCursor(&clip);
        }
    }
    CStatic::OnLButtonDown(flags, point);
}

void CDragWnd::OnMouseMove(UINT flags, CPoint point) {
    // A leave request is used up by one notice, so OnMouseLeave clears the flag and the next
    // movement asks again.
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        m_bTrackingLeave = TrackMouseEvent(&track) != FALSE;
    }
    if (!m_bDragging) OnSetCursor(point);
    if (m_bDragging && m_nCursor != IDC_ARROW) {
        POINT p = point;
        ClientToScreen(&p);
        // The step runs from the previous pointer position and applies to the current rectangle,
        // so m_last has to be updated after each move.
        const RECT moved = panox::StepRect(Mode(), RectInParent(), p.x - m_last.x, p.y - m_last.y);
        // Raised once per drag and not before the first movement, so a plain click leaves the
        // stacking order alone here.
        if (!m_bRaised) {
            SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            m_bRaised = true;
        }
        // A move shows the same picture elsewhere: what it uncovers is painted by Qt, the window
        // itself only when its size changed.
        MoveWindow(&moved, Mode() != panox::DragMode::kMove);
        m_last = p;
    }
    CStatic::OnMouseMove(flags, point);
}

// A release without a press of ours (one that began elsewhere) finishes nothing.
void CDragWnd::OnLButtonUp(UINT flags, CPoint point) {
    if (m_bDragging && m_nCursor != IDC_ARROW) {
        // Finish needs m_dragStart and the drag's cursor, so it runs before the state is cleared.
        Finish();
        m_dragStart = RECT{};
        m_last = POINT{};
    }
    ReleaseCapture();
    m_bDragging = false;
    // Lifts the limit set by the press; otherwise the pointer would stay confined after the drag.
    ClipCursor(nullptr);
    CStatic::OnLButtonUp(flags, point);
}

void CDragWnd::OnMouseLeave() { m_bTrackingLeave = false; }

// Snapping works in screen coordinates, as the cells and the other screens are met there.
void CDragWnd::Finish() {
    CDlgDecScreenS* canvas = g_pDecScreenS;
    // Without a canvas the window stays where the drag left it, neither snapped nor reported.
    if (canvas == nullptr) return;
    std::vector<RECT> cells;
    canvas->GetCellRects(cells);
    for (RECT& cell : cells) canvas->ClientToScreen(&cell);
    std::vector<CDecScreenWnd*> screens;
    canvas->GetOtherScreens(m_nWallPosition, screens);
    std::vector<RECT> others;
    for (CDecScreenWnd* screen : screens) {
        // The frame must not snap to itself, and a screen without a window has no rectangle to
        // offer.
        if (screen == this || screen->GetSafeHwnd() == 0) continue;
        RECT r;
        screen->GetWindowRect(&r);
        others.push_back(r);
    }
    CRect frame;
    GetWindowRect(&frame);
    CRect snapped = panox::SnapFrame(Mode(), frame, cells, others);
    CWnd* parent = GetParent();
    // Back to the parent's coordinates, which both MoveWindow and the position report use.
    if (parent != nullptr) parent->ScreenToClient(&snapped);
    if (!SameRect(snapped, RectInParent())) MoveWindow(&snapped, TRUE);
    // Compared with the start of the drag, not with the current place: a drag that needed no
    // snapping is still reported, while one that ends where it began is not.
    if (!SameRect(snapped, m_dragStart))
        canvas->UpdateScreenPosition(m_nWallPosition, snapped.left, snapped.top, snapped.right,
                                     snapped.bottom);
}
