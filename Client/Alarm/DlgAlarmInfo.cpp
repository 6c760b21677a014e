/*
 * Keeps an alarm list in two parallel stores, the visible list control and the deque of row data,
 * which must change together because a list index is used directly as a deque index. AddAlarm
 * fills both and hands the notice to the business layer, whose stored links OnAlarmPreview later
 * asks for by source id. A preview turns those links, or the source itself, into a pop-up request
 * posted to the target window. The business pointer and the window must be in place before alarms
 * arrive.
 */
#include "Client/Alarm/DlgAlarmInfo.h"

#include "Business/IBusiness.h"
#include "UiKit/ListSkinStyle.h"
#include "Client/Alarm/AlarmMessages.h"
#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Alarm/AlarmTemplates.h"
#include "Client/Alarm/AlarmTypes.h"
#include "Client/Alarm/ShowAlarmCameraDlg.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"

namespace kvalarminfo {
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT |
                             LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS;
const char* const kColumns[] = {"报警时间", "报警源", "报警类型", "预览"};
}  // namespace kvalarminfo

CDlgAlarmInfo::CDlgAlarmInfo(CWnd* parent) : CDialog(kAlarmInfoTemplate, parent) {
    RegisterAlarmTemplates();
}

BOOL CDlgAlarmInfo::Create(CWnd* parent) { return CDialog::Create(kAlarmInfoTemplate, parent); }

BOOL CDlgAlarmInfo::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    // Without a skin entry the default background colour stays.
    if (SkinXml::GetInstance()->GetWindowStyle("Function", "FuncBaseLib", "AlarmInfo", style))
        background_ = style.bkColor.ToColorRef();
    list_.Create(kvalarminfo::kListStyle, CRect(0, 0, 0, 0), this, kListId);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The skin's whole list look, the selected row's colour with it.
    ApplySelectableListStyle(list_);
    list_.LoadButtonStrip(skin_);
    // Columns start with width 0; LayoutControls gives them their real width.
    for (int i = 0; i < 4; ++i) list_.InsertColumn(i, kvalarminfo::kColumns[i], LVCFMT_LEFT, 0, i);
    LayoutControls();
    return TRUE;
}

void CDlgAlarmInfo::AddAlarm(const KvDOMAIN::ClientTriggerInfo& notice) {
    // Before the list window exists, or without a business object, the alarm is neither shown nor
    // stored.
    if (!list_.GetSafeHwnd() || !business_) return;
    // At 10000 rows the front one leaves both stores, making 9999, and the new alarm brings them
    // back to 10000.
    if (rows_.size() >= kMaxRows) {
        list_.DeleteItem(0);
        rows_.pop_front();
    }
    AlarmRow row;
    row.sourceId = notice.DeviceID;
    row.sourceName = notice.DeviceName;
    row.typeName = GetAlarmTypeName(notice.AlarmType);
    row.deviceType = notice.DeviceType;
    const std::string source = row.sourceName + "(" + row.sourceId + ")";
    const int index = list_.InsertItem(list_.GetItemCount(), notice.Time.c_str());
    list_.SetItemText(index, 1, source.c_str());
    list_.SetItemText(index, 2, row.typeName.c_str());
    rows_.push_back(std::move(row));
    // The call gets a copy, so the caller's notice stays unchanged.
    KvDOMAIN::ClientTriggerInfo links = notice;
    business_->WriteClientTriggerInfo(links);
}

void CDlgAlarmInfo::DeleteAllRows() {
    if (list_.GetSafeHwnd()) list_.DeleteAllItems();
    rows_.clear();
}

void CDlgAlarmInfo::OnAlarmPreview(int index) {
    if (index < 0 || static_cast<size_t>(index) >= rows_.size() || !business_) return;
    // A copy, not a reference: the chooser below runs its own message loop, in which a new alarm
    // can drop the front row or a clear can empty the deque.
    const AlarmRow row = rows_[static_cast<size_t>(index)];
    std::string sourceId = row.sourceId;
    std::vector<std::string> linked;
    business_->GetClientTriggerDevList(sourceId, linked);

    std::vector<std::string> cameras;
    // Linked cameras take precedence. The source stands in for them only when there are none and
    // it is a camera itself.
    if (!linked.empty()) {
        CShowAlarmCameraDlg chooser(this);
        chooser.SetSkinModule(skin_);
        chooser.SetBusiness(business_);
        chooser.SetCameraList(linked);
        if (chooser.DoModal() == IDOK) chooser.GetSelectedCameras(cameras);
    } else if (IsCameraDeviceType(row.deviceType)) {
        cameras.push_back(row.sourceId);
    }
    // Reached with nothing after a cancel, a confirmation without marks, or a source that is no
    // camera and has no links.
    if (cameras.empty()) return;

    const std::string name = row.sourceName.empty() ? std::string("未获取") : row.sourceName;
    auto record = std::make_unique<AlarmPopupInfo>(row.sourceId, name, row.typeName, cameras);
    record->isAutoPopup = false;
    PostAlarmPopup(popupTarget_, std::move(record));
}

LRESULT CDlgAlarmInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ALARM_PREVIEW) {
        OnAlarmPreview(static_cast<int>(wParam));
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgAlarmInfo::PreTranslateMessage(MSG* msg) {
    // Enter and Escape end no alarm window: they stop here.
    return IsEnterOrEscape(msg) ? TRUE : CDialog::PreTranslateMessage(msg);
}

void CDlgAlarmInfo::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

void CDlgAlarmInfo::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgAlarmInfo::LayoutControls() {
    // Size messages can come before OnInitDialog has created the list.
    if (!list_.GetSafeHwnd()) return;
    CRect c;
    GetClientRect(&c);
    list_.SetRedraw(FALSE);
    list_.MoveWindow(&c);
    // Integer division: a width of 1003 gives four columns of 250 and leaves 3 pixels over.
    for (int i = 0; i < 4; ++i) list_.SetColumnWidth(i, c.Width() / 4);
    list_.SetRedraw(TRUE);
    Invalidate();
}

void CDlgAlarmInfo::OnDestroy() {
    rows_.clear();
    CDialog::OnDestroy();
}
