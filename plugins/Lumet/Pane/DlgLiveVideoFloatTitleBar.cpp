/*
 * Puts a camera's name and a close button on a strip over a live pane and hands its mouse input to
 * that pane. CreateBar stores the skin and creates the window, and OnInitDialog then builds the
 * two child controls that OnSize places. Presses on the bar and on its controls end in SendToPane
 * with a screen point, while the close button calls CloseVideo directly. A mouse leave is posted
 * to the pane, which decides whether its bars stay.
 */
#include "plugins/Lumet/Pane/DlgLiveVideoFloatTitleBar.h"

#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Pane/LiveVideoWnd.h"
#include "plugins/Lumet/Pane/ToolButtons.h"

namespace {
constexpr UINT kCloseImage = 144;
}  // namespace

CDlgLiveVideoFloatTitleBar::CDlgLiveVideoFloatTitleBar(CLiveVideoWnd* pane)
    : CDlgVideoFloatBar(lumet::kTitleBarTemplate, pane), m_pPane(pane) {
    // CreateBar names its template by id, so the templates are registered before it can run.
    lumet::RegisterPaneBarTemplates();
}

BOOL CDlgLiveVideoFloatTitleBar::CreateBar(HMODULE skin) {
    // OnInitDialog loads the images from this module, so it has to be stored before Create.
    m_hSkinModule = skin;
    return Create(lumet::kTitleBarTemplate, m_pPane);
}

BOOL CDlgLiveVideoFloatTitleBar::OnInitDialog() {
    CDlgVideoFloatBar::OnInitDialog();
    m_nVisible = 0;
    WindowStyle window;
    // Without a style in the skin the bar keeps the default colour of m_background.
    if (SkinXml::GetInstance()->GetWindowStyle("Function", "FloatTitleBar", "Dialog", window))
        m_background = window.bkColor.ToColorRef();
    SetSkinModule(m_hSkinModule);
    TextStyle text;
    SkinXml::GetInstance()->GetTextStyle("Function", "FloatTitleBar", "TitleStatic", text);
    m_title.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 0, 0), this, kTitleId);
    m_title.SetTextFont(text.fontFace.c_str(), text.fontSize, text.textColor.ToColorRef(),
                        CFontStatic::kBold);
    m_title.SetBkColor(text.bkColor.ToColorRef());
    m_title.SetSingleLine(true);  // a long camera name is cut short, never wrapped
    m_title.SetNotifyParent(true);
    m_title.SetNotifyParentMouseLeave(true);
    m_close.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_MULTILINE, CRect(0, 0, 18, 18),
                   this, kCloseId);
    m_close.LoadImageFromResource(m_hSkinModule, kCloseImage);
    m_close.SetToolTipText("关闭视频", TRUE);
    m_close.SetNotifyParentClick(true);
    m_close.SetNotifyParentMouseLeave(true);
    return TRUE;
}

void CDlgLiveVideoFloatTitleBar::SetTitle(const std::string& text) {
    // A title set before the window exists is dropped; the pane sets it again in MakeBars.
    if (m_title.GetSafeHwnd() == 0) return;
    m_title.SetText(text.c_str());
    m_title.Invalidate();
}

void CDlgLiveVideoFloatTitleBar::SetVisible(int visible) {
    m_nVisible = visible;
    if (GetSafeHwnd() != 0) ShowWindow(visible != 0 ? SW_SHOWNOACTIVATE : SW_HIDE);
}

BOOL CDlgLiveVideoFloatTitleBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != kCloseId) return CDlgVideoFloatBar::OnCommand(wParam, lParam);
    // CloseVideo hides this bar but does not destroy it, so the object still exists when the call
    // returns.
    if (m_pPane != nullptr) m_pPane->CloseVideo();
    return TRUE;
}

LRESULT CDlgLiveVideoFloatTitleBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    UINT relay = 0;
    if (message == CPngButton::kLeftPressMessage || message == CFontStatic::kLeftDownMessage)
        relay = WM_BAR_LBUTTONDOWN;
    if (message == CPngButton::kRightPressMessage || message == CFontStatic::kRightDownMessage)
        relay = WM_BAR_RBUTTONDOWN;
    // The controls report a press with a point behind lParam. It is passed on unconverted, whereas
    // Relay first turns the bar's own client points into screen ones.
    if (relay != 0) {
        if (const auto* at = reinterpret_cast<const POINT*>(lParam))
            lumet::SendToPane(m_pPane, relay, wParam, *at);
        return 0;
    }
    if (message == WM_MOUSELEAVE) {
        // One tracking request yields one leave, so the flag is cleared to let the next move ask
        // again.
        m_bMouseTracked = false;
        if (m_pPane != nullptr && m_pPane->GetSafeHwnd() != 0)
            m_pPane->PostMessage(WM_MOUSELEAVE, wParam, lParam);
        return 1;
    }
    return CDlgVideoFloatBar::WindowProc(message, wParam, lParam);
}

// Both controls hang from the bottom right corner. In a client area of 300 by 30 the title starts
// at 5, 10 and is 300 - 50 - 5 = 245 wide, and the close button sits at 270, 11.
void CDlgLiveVideoFloatTitleBar::OnSize(UINT type, int cx, int cy) {
    CDlgVideoFloatBar::OnSize(type, cx, cy);
    CRect c;
    GetClientRect(&c);
    const int left = static_cast<int>(c.left) + 5;
    if (m_title.GetSafeHwnd() != 0)
        m_title.MoveWindow(left, static_cast<int>(c.bottom) - 20,
                           static_cast<int>(c.right) - 50 - left, 20);
    if (m_close.GetSafeHwnd() != 0)
        m_close.MoveWindow(static_cast<int>(c.right) - 30, static_cast<int>(c.bottom) - 19, 18, 18);
}

void CDlgLiveVideoFloatTitleBar::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, m_background);
}

void CDlgLiveVideoFloatTitleBar::Relay(UINT message, UINT flags, CPoint client) {
    POINT screen{client.x, client.y};
    ClientToScreen(&screen);
    lumet::SendToPane(m_pPane, message, flags, screen);
}

void CDlgLiveVideoFloatTitleBar::OnLButtonDown(UINT f, CPoint p) { Relay(WM_BAR_LBUTTONDOWN, f, p); }
void CDlgLiveVideoFloatTitleBar::OnLButtonUp(UINT f, CPoint p) { Relay(WM_BAR_LBUTTONUP, f, p); }
void CDlgLiveVideoFloatTitleBar::OnLButtonDblClk(UINT f, CPoint p) { Relay(WM_BAR_DBLCLK, f, p); }
void CDlgLiveVideoFloatTitleBar::OnRButtonDown(UINT f, CPoint p) {
    Relay(WM_BAR_RBUTTONDOWN, f, p);
}

// Unlike the tool bar, no move reaches the pane.
void CDlgLiveVideoFloatTitleBar::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bMouseTracked) {
        TRACKMOUSEEVENT track{};
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        m_bMouseTracked = TrackMouseEvent(&track) != FALSE;
    }
    CDlgVideoFloatBar::OnMouseMove(flags, point);
}
