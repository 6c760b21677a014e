/*
 * Passes calls both ways between the main frame and the alarm pop-up. The frame's calls go down
 * only while the pop-up has a window, so they are harmless before CreatePopup and after
 * DestroyPopup. The pop-up's requests come up through LendAlarmWindow and AlarmBarHeightChanged
 * and go to frame_, which CreatePopup sets.
 */
#include "Client/Frame/FrameAlarmBar.h"

#include "Client/Alarm/DlgAlarm.h"
#include "Client/Frame/MainFrame.h"
#include "Client/Host/ShellContext.h"

CFrameAlarmBar::CFrameAlarmBar(IBusiness* business, IUIManager* host, double timeScale)
    : business_(business), host_(host), login_(business, timeScale) {}

CFrameAlarmBar::~CFrameAlarmBar() {
    login_.Stop();
    DestroyPopup();
}

void CFrameAlarmBar::StartLogin(HWND frame) {
    // The target is set before the start, so that the thread has it from its first notice on.
    login_.SetNotifyWnd(frame);
    login_.Start();
}

void CFrameAlarmBar::StopLogin() { login_.Stop(); }

bool CFrameAlarmBar::CreatePopup(CWnd* frame) {
    if (popup_) return true;
    // Gives null for a window that is not a CMainFrame; the pop-up is still made, but its requests
    // are then dropped.
    frame_ = dynamic_cast<CMainFrame*>(frame);
    auto popup = kvui::MakeWnd<CDlgAlarm>();
    popup->SetContext(business_, host_);
    popup->SetSkinModule(GetShellSkinModule());
    // popup_ is filled only after Create succeeds, so a failed try leaves HasPopup false and a
    // later call can start again.
    if (!popup->Create(frame, this)) return false;
    popup->ShowBar(true);
    popup_ = std::move(popup);
    return true;
}

bool CFrameAlarmBar::HasPopup() const { return popup_ && popup_->GetSafeHwnd(); }

void CFrameAlarmBar::DestroyPopup() {
    if (!popup_) return;
    // The window may be gone while its object remains, so only a live window is destroyed; the
    // object is released either way.
    if (popup_->GetSafeHwnd()) popup_->DestroyWindow();
    popup_.reset();
}

void CFrameAlarmBar::Place(const CRect& frameWindow, bool expanded) {
    if (HasPopup()) popup_->Place(frameWindow, expanded);
}

void CFrameAlarmBar::ShowPopup(bool show) {
    if (HasPopup()) popup_->ShowBar(show);
}

void CFrameAlarmBar::EnableControls(bool enable) {
    if (HasPopup()) popup_->EnableControls(enable);
}

void CFrameAlarmBar::Restore() {
    if (HasPopup()) popup_->Restore();
}

void CFrameAlarmBar::LendAlarmWindow(HWND eventWindow) {
    if (frame_) frame_->MaximizeAlarmPage(eventWindow);
}

void CFrameAlarmBar::AlarmBarHeightChanged(bool expanded) {
    if (!frame_) return;
    if (expanded) frame_->ExpandAlarm();
    else frame_->CollapseAlarm();
}
