/*
 * Takes a window of the shell under the panel and puts it back. HostWindow notes the former
 * parent, FitHosted follows each change of the panel's size, and ResetAlarm undoes the move.
 * GiveBack runs both when the panel's window is destroyed and when the object is deleted; a second
 * run finds nothing hosted and changes nothing.
 */
#include "plugins/Sirel/DlgAlarm.h"

#include <mutex>

namespace sirel {

CDlgAlarm::CDlgAlarm(IBusiness* business, IUIManager* host)
    : CPlugInPage(kAlarmPanelTemplate, SkinColor{36, 38, 42}), business_(business), host_(host) {
    // The template is registered once per process, before Create asks for it by number.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(kAlarmPanelTemplate, DialogTemplate{WS_CHILD, 0, 0, 0});
    });
    (void)host_;
}

CDlgAlarm::~CDlgAlarm() { GiveBack(); }

BOOL CDlgAlarm::Create(CWnd* parent) { return CDialog::Create(kAlarmPanelTemplate, parent); }

CWnd* CDlgAlarm::Hosted() const { return hosted_ != 0 ? CWnd::FromHandle(hosted_) : nullptr; }

void CDlgAlarm::HostWindow(HWND window) {
    CWnd* adopted = window != 0 ? CWnd::FromHandle(window) : nullptr;
    // Adopting the same window twice would note the panel itself as the former parent.
    if (adopted != nullptr && adopted != Hosted()) {
        CWnd* before = adopted->SetParent(this);
        previous_parent_ = before != nullptr ? before->GetSafeHwnd() : 0;
        hosted_ = window;
        hostedWidget_ = adopted->GetQWidget();
    }
    FitHosted();
}

void CDlgAlarm::FitHosted() {
    CWnd* hosted = Hosted();
    if (hosted == nullptr || GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    hosted->MoveWindow(c.left + 1, c.top + 1, c.Width() - 2, c.Height() - 2, TRUE);
}

void CDlgAlarm::ResetAlarm() {
    CWnd* hosted = Hosted();
    if (hosted != nullptr) hosted->SetParent(CWnd::FromHandle(previous_parent_));
    hosted_ = 0;
    previous_parent_ = 0;
    hostedWidget_.clear();
}

// The panel's window or object going: the shell's window back to its parent, or, with that
// parent gone or the shell's window without a handle, at least out of the panel's children.
void CDlgAlarm::GiveBack() {
    // Copied first, because ResetAlarm clears the member.
    QPointer<QWidget> widget = hostedWidget_;
    ResetAlarm();
    QWidget* panel = GetQWidget();
    // Still a child here means that ResetAlarm couldn't move it, and Qt would delete it along with
    // the panel.
    if (widget && panel != nullptr && widget->parentWidget() == panel) {
        widget->hide();
        widget->setParent(nullptr);
    }
}

void CDlgAlarm::ShowPanel(bool show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (CWnd* hosted = Hosted()) hosted->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgAlarm::OnDestroy() {
    // Before the base class's handler, while the panel's window still stands.
    GiveBack();
    CDialog::OnDestroy();
}

void CDlgAlarm::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    FitHosted();
}

}  // namespace sirel
