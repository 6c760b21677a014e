/*
 * Shows copies of the tool buttons that found no room on the tool bar and runs their commands on
 * the pane. SetButtons picks the copies by control id, SetButtonStates swaps one for its partner
 * when the pane's state changes, and both end in Layout, which places and shows the list in
 * m_shown. Commands go to RunToolCommand and mouse presses to SendToPane, each with the pane
 * looked up at that moment. The pane's handle and the skin must be set before CreateExpand.
 */
#include "plugins/Lumet/Pane/DlgVideoFloatBarExpand.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/SkinXml.h"
#include "plugins/Common/DlgVideoFloatBar.h"
#include "plugins/Lumet/Pane/LiveVideoWnd.h"
#include "plugins/Lumet/Pane/ToolBarLayout.h"

CDlgVideoFloatBarExpand::CDlgVideoFloatBarExpand(CWnd* toolBar)
    : CDialog(lumet::kExpandBarTemplate, toolBar), m_pToolBar(toolBar) {
    lumet::RegisterPaneBarTemplates();
}

BOOL CDlgVideoFloatBarExpand::CreateExpand() {
    return Create(lumet::kExpandBarTemplate, m_pToolBar);
}

BOOL CDlgVideoFloatBarExpand::OnInitDialog() {
    CDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_LAYERED);
    // The alpha applies only to a layered window, so the style is added first.
    SetLayeredWindowAttributes(0, CDlgVideoFloatBar::kAlpha, LWA_ALPHA);
    ViewStyle style;
    if (SkinXml::GetInstance()->GetViewStyle("Function", "FloatTitleBar", "FloatBarExpand", style)) {
        m_frameColour = style.frameColor.ToColorRef();
        m_fillColour = style.currentFrameColor.ToColorRef();
    }
    const auto& specs = lumet::ExpandBarButtons();
    for (size_t i = 0; i < specs.size(); ++i) {
        const lumet::ToolButtonSpec& s = specs[i];
        // The specs index the fixed array of ten buttons, so the list must not grow beyond it
        // without enlarging m_buttons.
        CPngButton& b = m_buttons[i];
        // A button starts visible only if it is the one its slot shows in the default states, so
        // partners do not cover each other.
        const bool first = lumet::SlotButton(lumet::SlotOf(s.id), lumet::ToolStates{}) == s.id;
        b.Create("", WS_CHILD | (first ? WS_VISIBLE : 0) | BS_OWNERDRAW | BS_MULTILINE,
                 CRect(0, 0, lumet::kToolButtonWidth, lumet::kToolButtonHeight), this, s.id);
        b.LoadImageFromResource(m_hSkinModule, s.image);
        b.SetToolTipText(s.tip, TRUE);
        b.SetNotifyParentClick(true);
        b.SetNotifyParentMouseLeave(true);
        m_all.push_back(&b);
    }
    Layout();
    return TRUE;
}

CPngButton* CDlgVideoFloatBarExpand::Button(UINT id) {
    for (CPngButton* b : m_all) {
        if (static_cast<UINT>(b->GetDlgCtrlID()) == id) return b;
    }
    return nullptr;
}

// The window handle is resolved on each call instead of keeping a pointer. The result is null when
// the handle no longer leads to a live pane, so callers must allow for that.
CLiveVideoWnd* CDlgVideoFloatBarExpand::Pane() const {
    return dynamic_cast<CLiveVideoWnd*>(CWnd::FromHandle(m_hPane));
}

void CDlgVideoFloatBarExpand::SetButtons(const std::vector<CPngButton*>& toolButtons) {
    m_shown.clear();
    for (CPngButton* t : toolButtons) {
        // A null entry, or an id for which this bar has no copy, is skipped and leaves no gap.
        if (CPngButton* own = t != nullptr ? Button(static_cast<UINT>(t->GetDlgCtrlID())) : nullptr)
            m_shown.push_back(own);
    }
    // Everything is hidden first and Layout shows the chosen ones again; the other order would
    // leave the bar empty.
    for (CPngButton* b : m_all) b->ShowWindow(SW_HIDE);
    Layout();
}

void CDlgVideoFloatBarExpand::SetButtonStates(const lumet::ToolStates& states) {
    // The loop takes a reference to the stored pointer, so assigning the partner keeps the
    // button's place in the row.
    for (CPngButton*& b : m_shown) {
        const UINT fits = lumet::SlotButton(lumet::SlotOf(static_cast<UINT>(b->GetDlgCtrlID())), states);
        CPngButton* other = Button(fits);
        if (other == nullptr || other == b) continue;
        b->ShowWindow(SW_HIDE);
        b = other;
    }
    Layout();
}

void CDlgVideoFloatBarExpand::Layout() {
    CRect c;
    GetClientRect(&c);
    int i = 0;
    for (CPngButton* b : m_shown) {
        // Positions count from the left: with the step s, the third button starts at 5 + 2 * s.
        // The row stands 25 above the bottom edge.
        b->MoveWindow(static_cast<int>(c.left) + 5 + lumet::kToolButtonStep * i,
                      static_cast<int>(c.bottom) - 25, lumet::kToolButtonWidth,
                      lumet::kToolButtonHeight);
        b->ShowWindow(SW_SHOW);
        ++i;
    }
}

void CDlgVideoFloatBarExpand::ShowExpand(bool show) {
    m_bShown = show;
    ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

BOOL CDlgVideoFloatBarExpand::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // A negative slot means the id is no tool button, and the base class gets the command.
    if (lumet::SlotOf(id) < 0) return CDialog::OnCommand(wParam, lParam);
    if (CLiveVideoWnd* pane = Pane()) lumet::RunToolCommand(*pane, id);
    return TRUE;
}

LRESULT CDlgVideoFloatBarExpand::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CPngButton::kLeftPressMessage || message == CPngButton::kRightPressMessage) {
        const auto* at = reinterpret_cast<const POINT*>(lParam);
        if (at != nullptr)
            lumet::SendToPane(Pane(),
                              message == CPngButton::kLeftPressMessage ? WM_BAR_LBUTTONDOWN
                                                                       : WM_BAR_RBUTTONDOWN,
                              wParam, *at);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgVideoFloatBarExpand::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

void CDlgVideoFloatBarExpand::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    // The frame is what remains of the first fill: in an area of 100 by 30 the second fill covers
    // 96 by 26 and leaves a border of 2.
    dc.FillSolidRect(&c, m_frameColour);
    c.DeflateRect(2, 2);
    dc.FillSolidRect(&c, m_fillColour);
}

// OnPaint fills the whole client area, so erasing before it would only cause flicker.
BOOL CDlgVideoFloatBarExpand::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgVideoFloatBarExpand::Relay(UINT message, UINT flags, CPoint client) {
    POINT screen{client.x, client.y};
    ClientToScreen(&screen);
    lumet::SendToPane(Pane(), message, flags, screen);
}

void CDlgVideoFloatBarExpand::OnLButtonDown(UINT f, CPoint p) { Relay(WM_BAR_LBUTTONDOWN, f, p); }
void CDlgVideoFloatBarExpand::OnLButtonUp(UINT f, CPoint p) { Relay(WM_BAR_LBUTTONUP, f, p); }
void CDlgVideoFloatBarExpand::OnLButtonDblClk(UINT f, CPoint p) { Relay(WM_BAR_DBLCLK, f, p); }
void CDlgVideoFloatBarExpand::OnRButtonDown(UINT f, CPoint p) { Relay(WM_BAR_RBUTTONDOWN, f, p); }

void CDlgVideoFloatBarExpand::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bMouseTracked) {
        TRACKMOUSEEVENT track{};
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        m_bMouseTracked = TrackMouseEvent(&track) != FALSE;
    }
    CDialog::OnMouseMove(flags, point);
}

// A leave into one of its own buttons is no leave for the pane.
void CDlgVideoFloatBarExpand::OnMouseLeave() {
    // Cleared before the early return below, so that the next move over the bar can track the
    // mouse again.
    m_bMouseTracked = false;
    POINT cursor{};
    CRect r;
    GetWindowRect(&r);
    if (GetCursorPos(&cursor) && r.PtInRect(CPoint(cursor.x, cursor.y))) return;
    if (CLiveVideoWnd* pane = Pane()) pane->PostMessage(WM_MOUSELEAVE, 0, 0);
}
