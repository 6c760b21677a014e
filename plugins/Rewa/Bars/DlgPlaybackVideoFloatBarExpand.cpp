/*
 * Shows capture, recording and sound in a half-transparent window of its own and carries out their
 * commands on the playback window. That window is looked up from its handle through Window() each
 * time, and a failed lookup makes the methods do nothing. The buttons start disabled; ShowExpand
 * refreshes them on opening, and the float bar refreshes them while the bar is shown.
 */
#include "plugins/Rewa/Bars/DlgPlaybackVideoFloatBarExpand.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/MouseLeave.h"
#include "plugins/Rewa/RewaTemplates.h"
#include "plugins/Rewa/Window/PlayBackVideoWnd.h"

namespace {

constexpr BYTE kAlpha = 128;

struct ExpandButton {
    UINT id;
    const char* tip;
    UINT image;
    bool shown;
    int x;
};

// Rows match buttons_ by index. The two recording buttons share x = 28 and the two sound buttons x
// = 52, as one of each pair is shown at a time; places are one button width of 24 apart.
constexpr ExpandButton kExpandButtons[] = {
    {2003, "抓拍", 653, true, 4},      {2005, "录像开启", 687, true, 28},
    {2006, "录像停止", 688, false, 28}, {2007, "关闭声音", 689, false, 52},
    {2008, "打开声音", 690, true, 52},
};

}  // namespace

CDlgPlaybackVideoFloatBarExpand::CDlgPlaybackVideoFloatBarExpand(HWND wnd, HMODULE skin,
                                                                 CWnd* owner)
    : CDialog(kTemplateId, owner), wnd_(wnd), skin_(skin), owner_(owner) {
    rewa::RegisterRewaTemplates();
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i].id = kExpandButtons[i].id;
}

BOOL CDlgPlaybackVideoFloatBarExpand::CreateExpand() { return Create(kTemplateId, owner_); }

BOOL CDlgPlaybackVideoFloatBarExpand::OnInitDialog() {
    CDialog::OnInitDialog();
    // The layered style has to be set first, or SetLayeredWindowAttributes fails. An alpha of 128
    // out of 255 is about half opaque.
    ModifyStyleEx(0, WS_EX_LAYERED);
    SetLayeredWindowAttributes(0, kAlpha, LWA_ALPHA);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const ExpandButton& s = kExpandButtons[i];
        CPngButton& b = buttons_[i].button;
        b.Create("", WS_CHILD | (s.shown ? WS_VISIBLE : 0) | BS_MULTILINE | BS_OWNERDRAW,
                 CRect(0, 0, 24, 23), this, s.id);
        b.LoadImageFromResource(skin_, s.image);
        b.SetNotifyParentClick(true);
        b.SetNotifyParentMouseLeave(true);
        b.SetToolTipText(s.tip, TRUE);
        b.EnableWindow(FALSE);
    }
    Layout();
    return TRUE;
}

CPngButton* CDlgPlaybackVideoFloatBarExpand::GetButton(UINT id) {
    for (Entry& e : buttons_) {
        if (e.id == id) return e.button.GetSafeHwnd() != 0 ? &e.button : nullptr;
    }
    return nullptr;
}

// The cast gives null when the handle no longer leads to a playback window, so callers must test
// the result.
CPlayBackVideoWnd* CDlgPlaybackVideoFloatBarExpand::Window() const {
    return dynamic_cast<CPlayBackVideoWnd*>(CWnd::FromHandle(wnd_));
}

void CDlgPlaybackVideoFloatBarExpand::ShowExpand(bool show) {
    if (show == shown_) return;
    shown_ = show;
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The state may have changed while the bar was hidden, because the float bar does not refresh
    // a hidden one.
    if (show) UpdateButtons();
}

void CDlgPlaybackVideoFloatBarExpand::UpdateButtons() {
    CPlayBackVideoWnd* wnd = Window();
    if (wnd == nullptr) return;
    auto show = [this](UINT id, bool on) {
        if (CPngButton* b = GetButton(id)) b->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    show(2005, !wnd->IsRecording());
    show(2006, wnd->IsRecording());
    for (UINT id : {2007u, 2008u, 2005u, 2006u, 2003u}) {
        if (CPngButton* b = GetButton(id)) b->EnableWindow(wnd->IsPlaying() ? TRUE : FALSE);
    }
    // Without playback sound counts as off, so exactly one of the pair is chosen in every state.
    const bool sound = wnd->IsPlaying() && wnd->IsSoundOn();
    show(2007, sound);
    show(2008, !sound);
}

void CDlgPlaybackVideoFloatBarExpand::Layout() {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].button.GetSafeHwnd() != 0)
            buttons_[i].button.MoveWindow(kExpandButtons[i].x, 4, 24, 23);
    }
}

BOOL CDlgPlaybackVideoFloatBarExpand::OnCommand(WPARAM wParam, LPARAM lParam) {
    CPlayBackVideoWnd* wnd = Window();
    const UINT id = LOWORD(wParam);
    // 2004 lies inside the range but belongs to no button here, so it goes to the base class like
    // the ids outside.
    if (id < 2003 || id > 2008 || id == 2004) return CDialog::OnCommand(wParam, lParam);
    if (wnd == nullptr) return TRUE;
    switch (id) {
    case 2003: wnd->CapturePic(); break;
    case 2005: wnd->RecordStart(); break;
    case 2006: wnd->RecordStop(); break;
    case 2007: wnd->AudioStop(); break;
    case 2008: wnd->AudioStart(); break;
    default: break;
    }
    // Swaps the recording or sound button right after the command. As on the float bar, the click
    // then counts as a press on the window.
    UpdateButtons();
    POINT at{};
    GetCursorPos(&at);
    wnd->OnPress(CPoint(at.x, at.y));
    return TRUE;
}

void CDlgPlaybackVideoFloatBarExpand::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    // Fills everything grey, then a rectangle 2 pixels smaller on each side in near black, which
    // leaves a grey frame.
    dc.FillSolidRect(&c, RGB(128, 128, 128));
    c.DeflateRect(2, 2);
    dc.FillSolidRect(&c, RGB(23, 23, 23));
}

BOOL CDlgPlaybackVideoFloatBarExpand::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgPlaybackVideoFloatBarExpand::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

void CDlgPlaybackVideoFloatBarExpand::OnMouseMove(UINT, CPoint) {
    if (!tracking_) tracking_ = TrackMouseLeave(*this);
}

void CDlgPlaybackVideoFloatBarExpand::OnMouseLeave() {
    tracking_ = false;
    POINT at{};
    GetCursorPos(&at);
    CRect mine;
    GetWindowRect(&mine);
    // The pointer also leaves the bar's surface when it moves onto one of its buttons. While it is
    // still within the bar's rectangle, the playback window is not told.
    if (mine.PtInRect(at)) return;
    if (CPlayBackVideoWnd* wnd = Window()) wnd->OnPointerLeave();
}
