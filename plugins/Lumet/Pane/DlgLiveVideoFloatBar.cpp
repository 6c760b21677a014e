/*
 * Runs the pane's tool bar: it makes the buttons, fits them into the width and passes clicks and
 * mouse events to the pane. m_slots holds the button now standing in each slot; SetButtonStates
 * swaps entries as states change, and Layout places them and collects those without room in
 * m_overflow. ToggleExpand hands that overflow to the expanded bar, a second window opened under
 * the expand button. Layout must therefore run after a swap, before the overflow is handed over.
 */
#include "plugins/Lumet/Pane/DlgLiveVideoFloatBar.h"

#include "plugins/Lumet/Pane/DlgVideoFloatBarExpand.h"
#include "plugins/Lumet/Pane/LiveVideoWnd.h"
#include "plugins/Lumet/Pane/ToolBarLayout.h"

CDlgLiveVideoFloatBar::CDlgLiveVideoFloatBar(CLiveVideoWnd* pane)
    : CDlgVideoFloatBar(lumet::kToolBarTemplate, pane), m_pPane(pane) {
    lumet::RegisterPaneBarTemplates();
}

CDlgLiveVideoFloatBar::~CDlgLiveVideoFloatBar() = default;

BOOL CDlgLiveVideoFloatBar::CreateBar(HMODULE skin) {
    // Stored before Create, because OnInitDialog runs inside it and loads the images from this
    // module.
    m_hSkinModule = skin;
    return Create(lumet::kToolBarTemplate, m_pPane);
}

BOOL CDlgLiveVideoFloatBar::OnInitDialog() {
    CDlgVideoFloatBar::OnInitDialog();
    SetSkinModule(m_hSkinModule);
    m_nVisible = 0;
    const auto& specs = lumet::ToolBarButtons();
    for (size_t i = 0; i < specs.size(); ++i) {
        const lumet::ToolButtonSpec& s = specs[i];
        CPngButton& b = m_buttons[i];
        const bool expand = s.id == lumet::kToolExpand;
        // The buttons of all states are created, but at first only the one its slot shows with
        // every state off is visible; the expand button stays hidden until Layout.
        const bool first = !expand && lumet::SlotButton(lumet::SlotOf(s.id), {}) == s.id;
        const int width = expand ? lumet::kOverflowButtonWidth : lumet::kToolButtonWidth;
        b.Create("", WS_CHILD | (first ? WS_VISIBLE : 0) | BS_OWNERDRAW | BS_MULTILINE,
                 CRect(0, 0, width, lumet::kToolButtonHeight), this, s.id);
        b.LoadImageFromResource(m_hSkinModule, s.image);
        b.SetToolTipText(s.tip, TRUE);
        b.SetNotifyParentClick(true);
        b.SetNotifyParentMouseLeave(true);
    }
    for (UINT id : lumet::FirstSlotButtons()) m_slots.push_back(Button(id));
    if (m_pExpand == nullptr) {
        auto expand = std::make_unique<CDlgVideoFloatBarExpand>(this);
        expand->SetPaneWindow(m_pPane != nullptr ? m_pPane->GetSafeHwnd() : 0);
        expand->SetSkinModule(m_hSkinModule);
        // Kept only if its window was made, so a null m_pExpand means there is no expanded bar and
        // the tool bar works without it.
        if (expand->CreateExpand()) {
            expand->ShowExpand(false);
            m_pExpand = std::move(expand);
        }
    }
    Layout();
    return TRUE;
}

CPngButton* CDlgLiveVideoFloatBar::Button(UINT id) {
    for (CPngButton& b : m_buttons) {
        if (b.GetSafeHwnd() != 0 && static_cast<UINT>(b.GetDlgCtrlID()) == id) return &b;
    }
    return nullptr;
}

// The value is kept because OnSize applies it again. Showing does not activate the bar, so the
// focus stays where it was; hiding takes the expanded bar along.
void CDlgLiveVideoFloatBar::SetVisible(int visible) {
    m_nVisible = visible;
    if (GetSafeHwnd() == 0) return;
    if (visible == 0) {
        HideExpand();
        ShowWindow(SW_HIDE);
    } else {
        ShowWindow(SW_SHOWNOACTIVATE);
    }
}

void CDlgLiveVideoFloatBar::HideExpand() {
    if (m_pExpand != nullptr && m_pExpand->IsShown()) m_pExpand->ShowExpand(false);
}

void CDlgLiveVideoFloatBar::SetButtonStates(bool recording, bool soundOn, bool talking,
                                            bool locked) {
    m_states = lumet::ToolStates{recording, soundOn, talking, locked};
    if (GetSafeHwnd() == 0) return;
    // Taken by reference, so assigning fits replaces the slot's entry itself. A slot whose button
    // already suits the states is skipped and its tip left alone.
    for (CPngButton*& slot : m_slots) {
        CPngButton* fits =
            Button(lumet::SlotButton(lumet::SlotOf(static_cast<UINT>(slot->GetDlgCtrlID())), m_states));
        if (fits == nullptr || fits == slot) continue;
        // Its tip named the action before the click.
        slot->ShowWindow(SW_HIDE);
        if (CustomToolTipPlain* tip = slot->GetToolTip()) tip->HideTip();
        slot = fits;
    }
    // Shows the swapped-in buttons that have room and rebuilds m_overflow, which may still point
    // to replaced ones.
    Layout();
    if (m_pExpand != nullptr && m_pExpand->IsShown()) m_pExpand->SetButtonStates(m_states);
}

void CDlgLiveVideoFloatBar::Layout() {
    // WM_SIZE can arrive while the window is being created, before m_slots is filled; nothing is
    // placed then.
    if (m_slots.empty()) return;
    CRect c;
    GetClientRect(&c);
    // An area without size has no room to place anything, so the buttons stay as they are and only
    // the expanded bar is hidden.
    if (c.IsRectEmpty()) {
        HideExpand();
        return;
    }
    const lumet::ToolBarPlaces places = lumet::PlaceToolBar(c, static_cast<int>(m_slots.size()));
    m_overflow.clear();
    for (size_t k = 0; k < m_slots.size(); ++k) {
        CPngButton* b = m_slots[k];
        // With eight slots and five places, slots 0 to 4 are moved and shown, while 5 to 7 are
        // hidden and go to m_overflow in order.
        if (k < places.buttons.size()) {
            b->MoveWindow(static_cast<int>(places.buttons[k].x), static_cast<int>(places.buttons[k].y),
                          lumet::kToolButtonWidth, lumet::kToolButtonHeight);
            b->ShowWindow(SW_SHOW);
        } else {
            m_overflow.push_back(b);
            b->ShowWindow(SW_HIDE);
        }
    }
    CPngButton* expand = Button(lumet::kToolExpand);
    if (expand == nullptr) return;
    if (places.overflowShown) {
        expand->MoveWindow(static_cast<int>(places.overflow.x), static_cast<int>(places.overflow.y),
                           lumet::kOverflowButtonWidth, lumet::kToolButtonHeight);
        expand->ShowWindow(SW_SHOW);
    } else {
        expand->ShowWindow(SW_HIDE);
    }
}

// When the expanded bar was hidden another way, the click only clears the flag.
void CDlgLiveVideoFloatBar::ToggleExpand() {
    CPngButton* expand = Button(lumet::kToolExpand);
    if (m_pExpand == nullptr || m_pExpand->GetSafeHwnd() == 0 || expand == nullptr) return;
    if (m_bExpanded) {
        m_bExpanded = false;
        HideExpand();
        return;
    }
    m_pExpand->SetButtons(m_overflow);
    CRect at;
    expand->GetWindowRect(&at);
    CRect c;
    GetClientRect(&c);
    // Three overflow buttons need three steps plus 10 pixels; the expanded bar's right edge lines
    // up with the expand button's, in screen coordinates.
    const int width = lumet::kToolButtonStep * static_cast<int>(m_overflow.size()) + 10;
    m_pExpand->MoveWindow(static_cast<int>(at.right) - width, static_cast<int>(at.bottom), width,
                          c.Height());
    m_pExpand->ShowExpand(true);
    m_bExpanded = true;
}

BOOL CDlgLiveVideoFloatBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == lumet::kToolExpand) {
        ToggleExpand();
        return TRUE;
    }
    if (lumet::SlotOf(id) < 0) return CDlgVideoFloatBar::OnCommand(wParam, lParam);
    if (m_pPane != nullptr) lumet::RunToolCommand(*m_pPane, id);
    return TRUE;
}

LRESULT CDlgLiveVideoFloatBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CPngButton::kLeftPressMessage || message == CPngButton::kRightPressMessage) {
        const auto* at = reinterpret_cast<const POINT*>(lParam);
        if (at != nullptr)
            lumet::SendToPane(m_pPane,
                              message == CPngButton::kLeftPressMessage ? WM_BAR_LBUTTONDOWN
                                                                       : WM_BAR_RBUTTONDOWN,
                              wParam, *at);
        return 0;
    }
    // Its own leave and its buttons' leaves alike: the pane decides where the cursor went.
    if (message == WM_MOUSELEAVE) {
        // A leave ends the tracking that TrackMouseEvent set up, so the next move over the bar
        // must request it again.
        m_bMouseTracked = false;
        if (m_pPane != nullptr && m_pPane->GetSafeHwnd() != 0)
            m_pPane->PostMessage(WM_MOUSELEAVE, wParam, lParam);
        return 1;
    }
    return CDlgVideoFloatBar::WindowProc(message, wParam, lParam);
}

void CDlgLiveVideoFloatBar::OnSize(UINT type, int cx, int cy) {
    CDlgVideoFloatBar::OnSize(type, cx, cy);
    Layout();
    SetVisible(m_nVisible);
}

void CDlgLiveVideoFloatBar::OnDestroy() {
    // The expanded bar's window goes before its object, and both before the base class handles the
    // destruction.
    if (m_pExpand != nullptr) m_pExpand->DestroyWindow();
    m_pExpand.reset();
    CDlgVideoFloatBar::OnDestroy();
}

// Turns a client point into a screen point for the pane: with the bar's client origin at (100,
// 50), (5, 5) becomes (105, 55).
void CDlgLiveVideoFloatBar::Relay(UINT message, UINT flags, CPoint client) {
    POINT screen{client.x, client.y};
    ClientToScreen(&screen);
    lumet::SendToPane(m_pPane, message, flags, screen);
}

void CDlgLiveVideoFloatBar::OnLButtonDown(UINT f, CPoint p) { Relay(WM_BAR_LBUTTONDOWN, f, p); }
void CDlgLiveVideoFloatBar::OnLButtonUp(UINT f, CPoint p) { Relay(WM_BAR_LBUTTONUP, f, p); }
void CDlgLiveVideoFloatBar::OnLButtonDblClk(UINT f, CPoint p) { Relay(WM_BAR_DBLCLK, f, p); }
void CDlgLiveVideoFloatBar::OnRButtonDown(UINT f, CPoint p) { Relay(WM_BAR_RBUTTONDOWN, f, p); }

// The point of 1084 stays in the bar's own coordinates: the pane moves it down itself.
void CDlgLiveVideoFloatBar::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bMouseTracked) {
        TRACKMOUSEEVENT track{};
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        m_bMouseTracked = TrackMouseEvent(&track) != FALSE;
    }
    lumet::SendToPane(m_pPane, WM_BAR_MOUSEMOVE, flags, POINT{point.x, point.y});
    CDlgVideoFloatBar::OnMouseMove(flags, point);
}
