/*
 * Supplies the frame of a small notice window: a plain background, a close button in the upper
 * right corner, a place beside the taskbar and a timer that hides it. The shown mark ties these
 * together. The timer closes the tip only while the mark is set, and both ways of closing clear it
 * and stop the timer.
 */
#include "UiKit/DlgInfoTip.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/SkinXml.h"

namespace kvinfotip {
constexpr DWORD kCloseStyle = 0x5001200B;  // child, visible, tab stop, multi-line, owner-drawn
}  // namespace kvinfotip

CDlgInfoTip::CDlgInfoTip(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

BOOL CDlgInfoTip::OnInitDialog() {
    CDialog::OnInitDialog();
    // No task-bar button.
    ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    WindowStyle style;
    // Without a style from the skin, the background keeps the colour it had.
    if (SkinXml::GetInstance()->GetChildWindowStyle("Function", "FuncBaseLib", "InfoTip", "Dialog",
                                                    style)) {
        background_ = style.bkColor.ToColorRef();
    }
    InitControls();
    PlaceCloseButton();
    return TRUE;
}

void CDlgInfoTip::InitControls() {
    // With IDCANCEL as its id, a click arrives as the dialog's cancel and so passes through
    // OnCancel.
    close_button_.Create("", kvinfotip::kCloseStyle, CRect(0, 0, 11, 11), this, IDCANCEL);
    close_button_.LoadImageFromResource(skin_module_, kCloseStrip);
    ButtonStyle style;
    SkinXml::GetInstance()->GetBaseButtonStyle(style);
    close_button_.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef());
    close_button_.SetButtonText("关闭");
    close_button_.ShowWindow(SW_SHOW);
}

void CDlgInfoTip::PlaceCloseButton() {
    if (close_button_.GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    // Moves the button without resizing it. In a client area 200 wide its 11 pixels run from 186
    // to 197, leaving 3 at the right as at the top.
    close_button_.SetWindowPos(0, static_cast<int>(c.right - 14), static_cast<int>(c.top + 3), 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER);
}

void CDlgInfoTip::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    PlaceCloseButton();
}

void CDlgInfoTip::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

void CDlgInfoTip::PlaceAboveTaskbar() {
    CRect bar;
    GetTaskbarRect(&bar);
    long x = GetSystemMetrics(SM_CXSCREEN) - kPlaceWidth;
    long y = GetSystemMetrics(SM_CYSCREEN) - kPlaceHeight;
    // A left edge above 0 means a bar at the right, a top above 0 one at the bottom. A bottom bar
    // from 1040 to 1080 lifts the tip by 40; a bar at the left or top changes nothing.
    if (bar.left > 0) x -= bar.Width();
    if (bar.top > 0) y -= bar.Height();
    SetWindowPos(0, static_cast<int>(x), static_cast<int>(y), 0, 0, SWP_NOSIZE);
}

void CDlgInfoTip::OnTimer(UINT_PTR id) {
    if (id == kAutoCloseTimer) {
        POINT cursor;
        if (GetCursorPos(&cursor)) {
            ScreenToClient(&cursor);
            CRect c;
            GetClientRect(&c);
            // A cursor over the tip keeps it open; the timer runs on and the next tick looks
            // again.
            if (!c.PtInRect(cursor) && shown_) {
                shown_ = false;
                KillTimer(kAutoCloseTimer);
                ShowWindow(SW_HIDE);
            }
        }
    }
    CDialog::OnTimer(id);
}

void CDlgInfoTip::OnCancel() {
    KillTimer(kAutoCloseTimer);
    // If the mark stayed set, the next request to show would take the tip for visible and not
    // bring it back.
    shown_ = false;
    CDialog::OnCancel();
}
