#include "plugins/Rewa/Query/DlgRecordGeneralQuery.h"

#include <cstdio>
#include <mutex>

#include "Business/IBusiness.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/SkinXml.h"
#include "plugins/Rewa/Grid/DlgPlaybackView.h"
#include "plugins/Rewa/Hub/RecordInfoHub.h"
#include "plugins/Rewa/Panel/DlgPlaybackGroup.h"
#include "plugins/Rewa/Query/QueryTexts.h"
#include "plugins/Rewa/Query/RecordCondition.h"
#include "plugins/Rewa/RewaGlobals.h"

namespace {

constexpr UINT kQueryImage = 740;
constexpr COLORREF kScheduledColour = RGB(59, 151, 255), kAlarmColour = RGB(206, 7, 7);
constexpr time_t kDaySeconds = 24 * 3600;

}  // namespace

CDlgRecordGeneralQuery::CDlgRecordGeneralQuery(CollectorClock& clock)
    : CDialog(kTemplateId),
      collector_([this](int id, std::vector<KvDOMAIN::RecordInfo>& rows) {
          // The collector's thread: the table and the hub are the GUI thread's.
          if (gui_ != nullptr)
              gui_->Post([this, id, rows]() mutable { OnQueryComplete(id, rows); });
      }, clock) {
    static std::once_flag once;
    std::call_once(once, [] { RegisterDialogTemplate(kTemplateId, DialogTemplate{WS_CHILD, 0, 0, 0}); });
}

CDlgRecordGeneralQuery::~CDlgRecordGeneralQuery() { collector_.Stop(); }

BOOL CDlgRecordGeneralQuery::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgRecordGeneralQuery::OnInitDialog() {
    CDialog::OnInitDialog();
    gui_ = std::make_unique<CGuiQueue>();
    WindowStyle style;
    style.bkColor = SkinColor{36, 38, 42};
    SkinXml::GetInstance()->GetWindowStyle("Function", "PlayBack", "DlgRecord", style);
    background_ = style.bkColor.ToColorRef();
    check_brush_.CreateSolidBrush(RGB(213, 211, 212));
    text_font_.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 0, 0, 0, 0, 0, "宋体");
    CreateControls();
    const time_t now = Now();
    start_day_.SetTime(now);
    end_day_.SetTime(now + kDaySeconds);
    location_.ResetContent();
    location_.AddString("存储服务器");
    location_.AddString("前端设备");
    location_.SetCurSel(1);
    scheduled_.SetCheck(BST_CHECKED);
    alarm_.SetCheck(BST_CHECKED);
    if (business_ != nullptr) {
        registered_ = business_->SetProcRecordInfoCallback(static_cast<int>(GetSafeHwnd()),
                                                           ProcRecordInfoCallback, this);
        if (!registered_)
            business_->WriteDebugLog(KV_LOG_DEBUG, "设置查询录像文件信息回调函数失败");
    }
    queries_.clear();
    return TRUE;
}

void CDlgRecordGeneralQuery::MakeLabel(CFontStatic& label, UINT id, const char* text) {
    TextStyle s;
    SkinXml::GetInstance()->GetTextStyle("Function", "RecordQuery", "Static", s);
    label.Create(text, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id);
    label.SetTextFont(s.fontFace.c_str(), s.fontSize, s.textColor.ToColorRef(), 0);
    label.SetAlignment(CFontStatic::kCentred);
    label.SetBkColor(s.bkColor.ToColorRef());
    label.SetTextLeftMargin(3);
    label.SetText(text);
    label.ShowWindow(SW_SHOW);
}

void CDlgRecordGeneralQuery::CreateControls() {
    MakeLabel(start_label_, 3001, "开始日期:");
    MakeLabel(end_label_, 3003, "结束日期:");
    MakeLabel(location_label_, 3005, "搜索位置:");
    query_.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                  kQueryButton);
    query_.LoadImageFromResource(skin_, kQueryImage);
    for (CDateTimeCtrl* day : {&start_day_, &end_day_}) {
        day->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this,
                    day == &start_day_ ? kStartDay : kEndDay);
        day->SetFormat("yyyy/MM/dd");
    }
    end_day_.EnableWindow(FALSE);
    location_.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL,
                     CRect(0, 0, 0, 0), this, kLocation);
    location_.SetFont(&text_font_);
    for (auto [legend, id, colour] : {std::tuple{&blue_legend_, 3007u, kScheduledColour},
                                      std::tuple{&red_legend_, 3008u, kAlarmColour}}) {
        legend->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id);
        legend->SetBkColor(colour);
        legend->ShowWindow(SW_SHOW);
    }
    scheduled_.Create("计划录像", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                      CRect(0, 0, 0, 0), this, kScheduled);
    alarm_.Create("报警录像", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                  CRect(0, 0, 0, 0), this, kAlarm);
    scheduled_.SetFont(&text_font_);
    alarm_.SetFont(&text_font_);
    info_tip_ = std::make_unique<CDlgCommonInfoTip>(nullptr);
    info_tip_->CreateTip(this);
    operate_tip_ = std::make_unique<CDlgOperateTip>();
    operate_tip_->CreateTip(skin_, this);
}

void CDlgRecordGeneralQuery::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    const std::pair<CWnd*, CRect> places[] = {
        {&start_label_, CRect(10, 5, 80, 25)},     {&start_day_, CRect(85, 5, 215, 25)},
        {&end_label_, CRect(10, 30, 80, 50)},      {&end_day_, CRect(85, 30, 215, 50)},
        {&location_label_, CRect(10, 55, 80, 75)}, {&location_, CRect(85, 55, 215, 75)},
        {&blue_legend_, CRect(10, 84, 22, 96)},    {&scheduled_, CRect(27, 80, 105, 100)},
        {&red_legend_, CRect(120, 84, 132, 96)},   {&alarm_, CRect(137, 80, 215, 100)},
        {&query_, CRect(6, 105, 215, 135)},
    };
    for (const auto& [wnd, r] : places)
        if (wnd->GetSafeHwnd() != 0) wnd->MoveWindow(&r);
}

void CDlgRecordGeneralQuery::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

HBRUSH CDlgRecordGeneralQuery::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    const HBRUSH base = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (wnd == &scheduled_ || wnd == &alarm_) {
        dc->SetBkMode(TRANSPARENT);
        return &check_brush_;
    }
    return base;
}

// The panel goes before its window's handle: no page may reach it any more, and nothing
// pending is delivered.
void CDlgRecordGeneralQuery::OnDestroy() {
    if (business_ != nullptr && registered_)
        business_->SetProcRecordInfoCallback(static_cast<int>(GetSafeHwnd()), nullptr, nullptr);
    registered_ = false;
    collector_.Stop();
    queries_.clear();
    for (CDialog* tip : {static_cast<CDialog*>(info_tip_.get()),
                         static_cast<CDialog*>(operate_tip_.get())})
        if (tip != nullptr) tip->DestroyWindow();
    info_tip_.reset();
    operate_tip_.reset();
    CDialog::OnDestroy();
}

void CDlgRecordGeneralQuery::ShowPanel(bool show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (!show && start_day_.GetSafeHwnd() != 0 && start_day_.IsDroppedDown())
        start_day_.CloseDropDown();
}

BOOL CDlgRecordGeneralQuery::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kQueryButton) {
        OnQuery();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgRecordGeneralQuery::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kStartDay && header->code == DTN_DATETIMECHANGE) {
        OnStartDateChanged();
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CDlgRecordGeneralQuery::OnStartDateChanged() {
    const time_t now = Now();
    time_t picked = 0;
    if (start_day_.GetTime(picked) != GDT_VALID) return;
    if (picked > now) {
        ShowInfo("选择时间已经超出当前系统时间");
        start_day_.SetTime(now);
        picked = now;
    }
    end_day_.SetTime(picked + kDaySeconds);
}

void CDlgRecordGeneralQuery::ShowInfo(const std::string& text) {
    if (info_tip_ != nullptr && info_tip_->GetSafeHwnd() != 0) info_tip_->ShowTip(text);
}

void CDlgRecordGeneralQuery::ShowOperate(const std::string& text) {
    if (operate_tip_ != nullptr && operate_tip_->GetSafeHwnd() != 0) operate_tip_->ShowTip(text);
}

void CDlgRecordGeneralQuery::OnQuery() {
    const bool scheduled = scheduled_.GetCheck() == BST_CHECKED;
    const bool alarm = alarm_.GetCheck() == BST_CHECKED;
    if (!scheduled && !alarm) return ShowInfo("请勾选至少一种录像。");
    std::vector<std::string> cameras;
    if (g_pDlgPlaybackGroup != nullptr) g_pDlgPlaybackGroup->GetCheckedCameras(cameras);
    if (cameras.empty()) return ShowInfo("请选择监控点。");
    if (cameras.size() > static_cast<size_t>(kMaxCameras))
        return ShowInfo(rewa::Format("最大支持 %d 摄像机查询", kMaxCameras));
    RecordInfoHub::GetInstance()->ClearRecordInfo();
    queries_.clear();
    if (business_ == nullptr) return;
    time_t day = Now();
    start_day_.GetTime(day);
    const time_t now = Now();
    const int target = location_.GetCurSel() < 0 ? 0 : location_.GetCurSel();
    int window = 1;
    for (const std::string& id : cameras) {
        if (!rewa::SearchAllowed(*business_, id, [this](const std::string& t) { ShowOperate(t); }))
            continue;
        HLV_DATA_TYPE::RECORD_FILECOND condition =
            rewa::MakeRecordCondition(id, day, now, scheduled, alarm, target);
        CLocalLogInfo log;
        log.nType = 1;
        log.szDesc = rewa::Format("远程查询<%s>摄像机从<%s>到<%s>的录像文件信息操作", id.c_str(),
                                  rewa::SearchLogTimeText(condition.StartTime).c_str(),
                                  rewa::SearchLogTimeText(condition.EndTime).c_str());
        const long queryId =
            business_->RecordFileQuery(static_cast<int>(GetSafeHwnd()), &condition);
        if (queryId < 0) {
            const std::string name =
                g_pDlgPlaybackGroup != nullptr ? g_pDlgPlaybackGroup->GetCameraName(id) : "";
            ShowInfo(rewa::Format("%s 查询失败!", name.c_str()));
            business_->WriteDebugLog(KV_LOG_INFO, "执行查询<%s>摄像机从<%s>到<%s>时间失败:<%ld>",
                                     id.c_str(), rewa::SearchLogTimeText(condition.StartTime).c_str(),
                                     rewa::SearchLogTimeText(condition.EndTime).c_str(), queryId);
            log.szNote = "失败";
        } else {
            queries_[static_cast<int>(queryId)] = window;
            log.szNote = "成功";
        }
        business_->WriteLocalLog(log);
        ++window;
    }
    if (g_pDlgPlaybackView != nullptr &&
        static_cast<int>(cameras.size()) >
            CDlgPlaybackView::WindowCountOf(g_pDlgPlaybackView->GetLayout()))
        g_pDlgPlaybackView->SetLayoutForCount(static_cast<int>(cameras.size()));
    if (g_pDlgPlaybackGroup != nullptr) g_pDlgPlaybackGroup->ClearChecks();
}

// The business library's thread: the page is copied and handed to the GUI thread.
long CDlgRecordGeneralQuery::ProcRecordInfoCallback(const char* cameraId, int queryId, int error,
                                                    int total,
                                                    std::vector<KvDOMAIN::RecordInfo>& page,
                                                    void* user) {
    auto* panel = static_cast<CDlgRecordGeneralQuery*>(user);
    if (panel == nullptr || panel->gui_ == nullptr) return -5;
    std::string id = cameraId != nullptr ? cameraId : "";
    panel->gui_->Post([panel, id, queryId, error, total, page] {
        panel->OnPage(id, queryId, error, total, page);
    });
    return 0;
}

void CDlgRecordGeneralQuery::OnPage(const std::string& cameraId, int queryId, int error,
                                    int total, const std::vector<KvDOMAIN::RecordInfo>& page) {
    const auto found = queries_.find(queryId);
    if (found == queries_.end()) return;
    if (error != 0) {
        queries_.erase(found);
        return OnQueryResultTip(cameraId, error);
    }
    if (total <= 0) {
        queries_.erase(found);
        return OnQueryResultTip(cameraId, 0);
    }
    if (found->second < 1) return;
    if (g_pDlgPlaybackView != nullptr) g_pDlgPlaybackView->SetWindowRecordInfo(found->second, page);
    collector_.AddPage(queryId, total, page);
}

void CDlgRecordGeneralQuery::OnQueryResultTip(const std::string& cameraId, int error) {
    const std::string name =
        g_pDlgPlaybackGroup != nullptr ? g_pDlgPlaybackGroup->GetCameraName(cameraId) : "";
    ShowInfo(rewa::RecordResultTip(name, error));
}

void CDlgRecordGeneralQuery::OnQueryComplete(int queryId, std::vector<KvDOMAIN::RecordInfo>& records) {
    const auto found = queries_.find(queryId);
    if (found == queries_.end()) return;
    const int window = found->second;
    queries_.erase(found);
    if (window > 0) RecordInfoHub::GetInstance()->SetRecordInfo(window, records);
}
