/*
 * Draws the caption of a floating plug-in window and turns mouse and button input into requests to
 * that window. OnInitDialog creates the tab row and the buttons, and SetTab later puts the
 * handed-over tab into the row. Maximise and Restore swap the two buttons and set the floating
 * window's show state, whether a button or a double-click asked for it. Closing is sent as a tab
 * close, so the floating window docks its page back instead of just vanishing.
 */
#include "Client/Navigation/DlgDragCaptionBar.h"

#include "Client/Navigation/DlgDrag.h"
#include "Client/Navigation/NavigationMessages.h"
#include "Client/Navigation/NavigationTemplates.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/PngPainter.h"

namespace kvdragcaption {
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_MULTILINE | BS_OWNERDRAW;
constexpr int kButtonSize = 20;
// The size a restored floating window takes; its earlier size is not remembered.
constexpr int kNormalWidth = 1024;
constexpr int kNormalHeight = 768;
}  // namespace kvdragcaption

CDlgDragCaptionBar::CDlgDragCaptionBar(CDlgDrag& floating, bool mainMaximised, CUIManager* ui,
                                       HMODULE skin)
    : CDialog(kDragCaptionBarTemplate, nullptr),
      floating_(floating),
      mainMaximised_(mainMaximised),
      skin_(skin) {
    RegisterNavigationTemplates();
    tabBar_.SetUIManager(ui);
    tabBar_.SetSkinModule(skin);
}

BOOL CDlgDragCaptionBar::OnInitDialog() {
    CDialog::OnInitDialog();
    tabBar_.Create(CRect(0, 0, 0, 0), this, kTabBarId);
    tabBar_.SetVisible(1);
    struct CaptionButton {
        CPngButton& button;
        UINT id;
        UINT image;
        const char* tip;
        bool shown;
    };
    // Maximise and restore are opposites: the floating window starts in the main window's state,
    // so exactly one of the two is shown.
    const CaptionButton buttons[] = {
        {close_, kCloseId, 514, "关闭", true},
        {maximise_, kMaximizeId, 515, "最大化", !mainMaximised_},
        {restore_, kRestoreId, 536, "还原", mainMaximised_},
        {lock_, kLockId, 517, "锁定", false},
        {settings_, kSettingsId, 518, "设置", false},
    };
    for (const CaptionButton& s : buttons) {
        s.button.Create("", kvdragcaption::kButtonStyle,
                        CRect(0, 0, kvdragcaption::kButtonSize, kvdragcaption::kButtonSize), this, s.id);
        s.button.LoadImageFromResource(skin_, s.image);
        s.button.SetToolTipText(s.tip, TRUE);
        s.button.ShowWindow(s.shown ? SW_SHOW : SW_HIDE);
    }
    LayoutControls();
    return TRUE;
}

CPngButton* CDlgDragCaptionBar::Button(UINT id) {
    switch (id) {
        case kCloseId: return &close_;
        case kMaximizeId: return &maximise_;
        case kRestoreId: return &restore_;
        case kLockId: return &lock_;
        case kSettingsId: return &settings_;
        default: return nullptr;
    }
}

void CDlgDragCaptionBar::SetTab(CNavigationBtn* tab) {
    // The close button later sends this id; it stays 0 while there is no tab.
    tabId_ = tab ? tab->GetDlgCtrlID() : 0;
    if (tab) tabBar_.AddHandedTab(tab);
}

void CDlgDragCaptionBar::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgDragCaptionBar::LayoutControls() {
    // A size message can arrive before OnInitDialog has created the controls.
    if (!tabBar_.GetSafeHwnd()) return;
    CRect c;
    GetClientRect(&c);
    // The right margin keeps the tabs clear of the buttons. At a width of 1024 the tab row runs
    // from 50 to 899, with close at 998 and maximise or restore at 977.
    CRect bar(c.left + 50, c.top, c.right - 125, c.bottom);
    tabBar_.SetWindowRect(&bar, TRUE);
    close_.SetWindowPos(0, c.right - 26, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    maximise_.SetWindowPos(0, c.right - 47, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Shares its place with the maximise button, since the two are never meant to show together.
    restore_.SetWindowPos(0, c.right - 47, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CDlgDragCaptionBar::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    CPngPainter painter(skin_);
    // The end pieces keep a fixed width of three pixels, and the middle image fills whatever lies
    // between.
    painter.Draw(&dc, 504, c.left, c.top, c.left + 3, c.bottom, TRUE);
    painter.Draw(&dc, 505, c.left + 3, c.top, c.right - 3, c.bottom, TRUE);
    painter.Draw(&dc, 506, c.right - 3, c.top, c.right, c.bottom, TRUE);
}

BOOL CDlgDragCaptionBar::OnEraseBkgnd(CDC*) { return TRUE; }

// The flag reaches PlacedByButton, which OnLButtonDown checks: maximised by the button, the window
// cannot be dragged; maximised by a double-click, it can.
void CDlgDragCaptionBar::Maximise(bool fromButton) {
    maximise_.ShowWindow(SW_HIDE);
    restore_.ShowWindow(SW_SHOW);
    floating_.SetShowState(CDlgDrag::kMaximised, fromButton);
    restoredBySize_ = false;
}

void CDlgDragCaptionBar::Restore(bool fromButton) {
    maximise_.ShowWindow(SW_SHOW);
    restore_.ShowWindow(SW_HIDE);
    floating_.SetShowState(CDlgDrag::kNormal, fromButton);
    // Needed because SetShowState moves the window only when maximising. It comes second, so the
    // resulting layout already uses the normal caption height.
    floating_.MoveWindow(0, 0, kvdragcaption::kNormalWidth, kvdragcaption::kNormalHeight);
    restoredBySize_ = true;
}

BOOL CDlgDragCaptionBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kCloseId:
            // Docking back destroys the floating window, and this caption with it, before the call
            // returns, so nothing here may use the windows afterwards.
            floating_.SendMessage(WM_NAVTAB_CLOSE, static_cast<WPARAM>(tabId_), 0);
            return TRUE;
        case kMaximizeId:
            Maximise(true);
            return TRUE;
        case kRestoreId:
            Restore(true);
            return TRUE;
        default:
            return CDialog::OnCommand(wParam, lParam);
    }
}

void CDlgDragCaptionBar::OnLButtonDblClk(UINT flags, CPoint point) {
    if (floating_.IsMaximised()) {
        Restore(false);
    } else {
        Maximise(false);
    }
    CDialog::OnLButtonDblClk(flags, point);
}

void CDlgDragCaptionBar::OnLButtonDown(UINT flags, CPoint point) {
    // A window maximised by its button stays where it is.
    if (floating_.IsMaximised() && floating_.PlacedByButton()) return;
    POINT screen = point;
    ClientToScreen(&screen);
    // Only the top 33 rows start a move: a press at row 20 does, one at row 40 does not. The
    // maximised caption, 30 high, lies wholly inside this band; the normal one, 50 high, does not.
    if (point.y < kMoveBand) {
        POINT inFloating = screen;
        floating_.ScreenToClient(&inFloating);
        // Poses as a press on a system title bar, which starts the system's own window move. It is
        // posted, so this handler finishes first.
        floating_.PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(inFloating.x, inFloating.y));
    }
    // Must be sent rather than posted, because it carries the address of a local variable.
    floating_.SendMessage(WM_FLOATCAPTION_PRESS, 0, reinterpret_cast<LPARAM>(&screen));
    CDialog::OnLButtonDown(flags, point);
}

void CDlgDragCaptionBar::OnLButtonUp(UINT flags, CPoint point) {
    POINT screen = point;
    ClientToScreen(&screen);
    floating_.SendMessage(WM_FLOATCAPTION_RELEASE, 0, reinterpret_cast<LPARAM>(&screen));
    CDialog::OnLButtonUp(flags, point);
}

LRESULT CDlgDragCaptionBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NAVTAB_CLOSE:
            // Passed up with the tab's own id, so closing by the tab and by the caption button
            // take the same path.
            floating_.SendMessage(WM_NAVTAB_CLOSE, wParam, 0);
            return 1;
        case WM_NAVTAB_PRESS:
        case WM_NAVTAB_DRAGMOVE:
        case WM_NAVTAB_DROP:
            // Answered but not acted on: a tab in a floating window cannot be dragged out again.
            return 1;
        default:
            return CDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CDlgDragCaptionBar::PreTranslateMessage(MSG* msg) {
    // Escape ends no part of the floating window.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}
