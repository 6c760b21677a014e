/*
 * Hosts the alarm event window and stands between it and the main frame. OnInitDialog creates the
 * event window and the settings listener; WindowProc then passes the bar's messages on to the
 * host. The flag inPlugin_ marks the time the event window is lent out: it holds back ShowBar and
 * the layout until Restore clears it. SetContext and SetSkinModule come before Create, whose
 * initialisation uses their values.
 */
#include "Client/Alarm/DlgAlarm.h"

#include "Client/Alarm/AlarmBarHost.h"
#include "Client/Alarm/AlarmMessages.h"
#include "Client/Alarm/AlarmSettingsListener.h"
#include "Client/Alarm/AlarmTemplates.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/SkinXml.h"

CDlgAlarm::CDlgAlarm() : CDialog(kAlarmPopupTemplate, nullptr) { RegisterAlarmTemplates(); }

CDlgAlarm::~CDlgAlarm() = default;

void CDlgAlarm::SetContext(IBusiness* business, IUIManager* host) {
    business_ = business;
    uiManager_ = host;
}

BOOL CDlgAlarm::Create(CWnd* frame, IAlarmBarHost* host) {
    host_ = host;
    return CDialog::Create(kAlarmPopupTemplate, frame);
}

BOOL CDlgAlarm::OnInitDialog() {
    CDialog::OnInitDialog();
    AlarmDialogStyle style;
    // Without a skin entry the default colours of the members stay.
    if (SkinXml::GetInstance()->GetAlarmDialogStyle("Function", "DlgAlarm", style)) {
        left_ = style.leftEdgeColor.ToColorRef();
        body_ = style.bodyColor.ToColorRef();
        right_ = style.rightEdgeColor.ToColorRef();
        bottom_ = style.bottomEdgeColor.ToColorRef();
    }
    eventWindow_.SetContext(business_, uiManager_);
    // Pop-up requests go to the frame, also while the plug-in holds the event window.
    if (CWnd* frame = GetOwner()) eventWindow_.SetPopupTarget(frame->GetSafeHwnd());
    eventWindow_.Create(skin_ != 0 ? skin_ : GetKitSkinModule(), this);
    eventWindow_.ShowWindow(SW_SHOW);
    // A sound saved on the configuration page plays from the next alarm on.
    if (business_) settingsListener_ = std::make_unique<AlarmSettingsListener>(*business_, GetSafeHwnd());
    LayoutControls();
    return TRUE;
}

CRect CDlgAlarm::Placement(const CRect& frame, bool expanded) {
    const int height = expanded ? kExpandedHeight : kCollapsedHeight;
    // For a frame of 0,0 to 1000,700 the collapsed bar covers 1,668 to 999,699; expanded, its top
    // is 483. One pixel of the frame stays free at the sides and the bottom.
    return CRect(frame.left + 1, frame.bottom - 1 - height, frame.right - 1, frame.bottom - 1);
}

void CDlgAlarm::Place(const CRect& frameWindow, bool expanded) {
    MoveWindow(Placement(frameWindow, expanded));
}

void CDlgAlarm::ShowBar(bool show) {
    if (inPlugin_) return;
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgAlarm::Restore() {
    // Cleared first, because LayoutControls does nothing while it is set.
    inPlugin_ = false;
    if (eventWindow_.GetSafeHwnd() && eventWindow_.GetParent() != this) eventWindow_.SetParent(this);
    ShowWindow(SW_SHOW);
    eventWindow_.RestoreBar();
    eventWindow_.ShowWindow(SW_SHOW);
    LayoutControls();
}

void CDlgAlarm::EnableControls(bool enable) { eventWindow_.EnableControls(enable); }

LRESULT CDlgAlarm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ALARM_BAR_MAXIMIZE:
            if (host_) host_->LendAlarmWindow(eventWindow_.GetSafeHwnd());
            inPlugin_ = true;
            // Hidden directly, since ShowBar returns early once inPlugin_ is set.
            ShowWindow(SW_HIDE);
            return 0;
        case WM_ALARM_TYPES_CHANGED:
            ReloadAlarmTypes();
            return 0;
        case WM_ALARM_BAR_EXPANDED:
        case WM_ALARM_BAR_COLLAPSED:
            if (host_) host_->AlarmBarHeightChanged(message == WM_ALARM_BAR_EXPANDED);
            return 0;
        default:
            return CDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CDlgAlarm::PreTranslateMessage(MSG* msg) {
    return IsEnterOrEscape(msg) ? TRUE : CDialog::PreTranslateMessage(msg);
}

void CDlgAlarm::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgAlarm::OnDestroy() {
    // Unregistered while the window handle still exists, so that no settings message is posted to
    // a destroyed window.
    settingsListener_.reset();
    CDialog::OnDestroy();
}

void CDlgAlarm::LayoutControls() {
    if (!eventWindow_.GetSafeHwnd() || inPlugin_) return;
    CRect c;
    GetClientRect(&c);
    // Leaves free the one-pixel edges that OnPaint draws left, right and below; a client area of
    // 400 by 31 gives the event window 398 by 30.
    eventWindow_.MoveWindow(CRect(c.left + 1, c.top, c.right - 1, c.bottom - 1));
}

void CDlgAlarm::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(CRect(c.left, c.top, c.left + 1, c.bottom), left_);
    dc.FillSolidRect(CRect(c.left + 1, c.top, c.right - 1, c.bottom), body_);
    dc.FillSolidRect(CRect(c.right - 1, c.top, c.right, c.bottom), right_);
    // Drawn last, over the lower ends of the other three areas.
    dc.FillSolidRect(CRect(c.left, c.bottom - 1, c.right, c.bottom), bottom_);
}
