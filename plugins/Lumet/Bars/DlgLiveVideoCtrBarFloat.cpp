/*
 * Hosts a control bar it does not own in a top-most window along the screen's bottom edge.
 * Attaching makes the bar a child and stretches it over the client area, and state is then passed
 * through to it. The bar must outlive the host or be detached with a null pointer.
 */
#include "plugins/Lumet/Bars/DlgLiveVideoCtrBarFloat.h"

#include <mutex>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "plugins/Lumet/Bars/DlgLiveVideoCtrlBar.h"

namespace {

void RegisterCtrBarFloatTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(CDlgLiveVideoCtrBarFloat::kTemplateId,
                               DialogTemplate{WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 509, 29});
    });
}

}  // namespace

CDlgLiveVideoCtrBarFloat::CDlgLiveVideoCtrBarFloat() : CDialog(kTemplateId) {
    RegisterCtrBarFloatTemplate();
}

BOOL CDlgLiveVideoCtrBarFloat::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgLiveVideoCtrBarFloat::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect r;
    GetWindowRect(&r);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - r.Width()) / 2;
    // On a screen 1080 pixels high the host's top is 1080 - 49 = 1031. The width stays as the
    // template gave it and only the height is replaced.
    const int y = GetSystemMetrics(SM_CYSCREEN) - kHeight;
    SetWindowPos(0, x, y, r.Width(), kHeight, SWP_NOZORDER);
    StretchBar();
    return TRUE;
}

void CDlgLiveVideoCtrBarFloat::StretchBar() {
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == 0 || GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    m_pBar->MoveWindow(&c);
}

void CDlgLiveVideoCtrBarFloat::AttachBar(CDlgLiveVideoCtrlBar* bar) {
    m_pBar = bar;
    // The pointer is kept even when a window is missing, but the bar is moved into the host only
    // if both windows exist at this call.
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == 0 || GetSafeHwnd() == 0) return;
    m_pBar->SetParent(this);
    StretchBar();
}

void CDlgLiveVideoCtrBarFloat::SetStates(bool anyOpen, bool playing, bool recording, bool soundOn,
                                         bool cycling) {
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == 0) return;
    // SetFlags only stores the values; the refresh after it puts them on the buttons.
    m_pBar->SetFlags(anyOpen, playing, recording, soundOn, cycling);
    m_pBar->UpdateButtons(CDlgLiveVideoCtrlBar::kEventNone);
}

// The bar covers the host.
void CDlgLiveVideoCtrBarFloat::OnPaint() { CPaintDC dc(this); }

BOOL CDlgLiveVideoCtrBarFloat::OnEraseBkgnd(CDC*) { return TRUE; }
