/*
 * Searches for recordings of the chosen kinds and carries the answers from the business library to
 * the playback windows and the hub. A page arrives in ProcRecordInfoCallback on the library's
 * thread and is posted to OnPage on the GUI thread, which feeds the window and the collector. The
 * collector's worker posts the gathered rows back to OnQueryComplete. The search stays in queries_
 * until it completes or fails, and each GUI step looks it up there again, because it may have been
 * dropped while the post was waiting.
 */
#include "plugins/Rewa/Query/DlgRecordGeneralQuery.h"

#include "Business/IBusiness.h"
#include "Platform/Ui/Dc.h"
#include "plugins/Rewa/Grid/DlgPlaybackView.h"
#include "plugins/Rewa/Hub/RecordInfoHub.h"
#include "plugins/Rewa/Query/QueryTexts.h"
#include "plugins/Rewa/Query/RecordCondition.h"
#include "plugins/Rewa/RewaGlobals.h"

namespace {

constexpr COLORREF kScheduledColour = RGB(59, 151, 255), kAlarmColour = RGB(206, 7, 7);

}  // namespace

// The rows are copied into the posted task because the worker's vector is gone once the delivery
// returns. The query button starts at 105, just below the check boxes, which end at 100.
CDlgRecordGeneralQuery::CDlgRecordGeneralQuery(CollectorClock& clock)
    : CDlgQueryBase(Look{kTemplateId, 25, 105, 740}),
      collector_([this](int id, std::vector<KvDOMAIN::RecordInfo>& rows) {
          // The collector's thread: the table and the hub are the GUI thread's.
          if (gui_ != nullptr)
              gui_->Post([this, id, rows]() mutable { OnQueryComplete(id, rows); });
      }, clock) {}

// Stop joins the worker, whose delivery uses this panel and gui_, before any member is destroyed.
CDlgRecordGeneralQuery::~CDlgRecordGeneralQuery() { collector_.Stop(); }

// Runs inside the base OnInitDialog, after text_font_ is made. Both kinds start ticked, so Ready
// passes until the user clears both.
void CDlgRecordGeneralQuery::CreateOwnControls() {
    check_brush_.CreateSolidBrush(RGB(213, 211, 212));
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
    scheduled_.SetCheck(BST_CHECKED);
    alarm_.SetCheck(BST_CHECKED);
}

// With a pitch of 25 the location row ends at 75, so these controls fit between it and the button.
void CDlgRecordGeneralQuery::PlaceOwnControls() {
    const std::pair<CWnd*, CRect> places[] = {
        {&blue_legend_, CRect(10, 84, 22, 96)},  {&scheduled_, CRect(27, 80, 105, 100)},
        {&red_legend_, CRect(120, 84, 132, 96)}, {&alarm_, CRect(137, 80, 215, 100)},
    };
    for (const auto& [wnd, r] : places)
        if (wnd->GetSafeHwnd() != 0) wnd->MoveWindow(&r);
}

// The brush is a member because Windows paints with it after this handler has returned; the
// transparent mode lets it show behind the text.
HBRUSH CDlgRecordGeneralQuery::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    const HBRUSH base = CDlgQueryBase::OnCtlColor(dc, wnd, ctlColor);
    if (wnd == &scheduled_ || wnd == &alarm_) {
        dc->SetBkMode(TRANSPARENT);
        return &check_brush_;
    }
    return base;
}

bool CDlgRecordGeneralQuery::Ready() {
    if (scheduled_.GetCheck() == BST_CHECKED || alarm_.GetCheck() == BST_CHECKED) return true;
    ShowInfo("请勾选至少一种录像。");
    return false;
}

void CDlgRecordGeneralQuery::ClearResults() { RecordInfoHub::GetInstance()->ClearRecordInfo(); }

long CDlgRecordGeneralQuery::StartSearch(const std::string& id, time_t day, time_t now,
                                         std::string* logText) {
    // With no selection the index is negative and becomes 0, the storage server; the preselected
    // entry gives 1, the front-end device.
    const int target = Location().GetCurSel() < 0 ? 0 : Location().GetCurSel();
    HLV_DATA_TYPE::RECORD_FILECOND condition = rewa::MakeRecordCondition(
        id, day, now, scheduled_.GetCheck() == BST_CHECKED, alarm_.GetCheck() == BST_CHECKED,
        target);
    const std::string start = rewa::SearchLogTimeText(condition.StartTime);
    const std::string end = rewa::SearchLogTimeText(condition.EndTime);
    *logText = rewa::Format("远程查询<%s>摄像机从<%s>到<%s>的录像文件信息操作", id.c_str(),
                            start.c_str(), end.c_str());
    // The slot must be the one given to Register. The record text is already filled in, so OnQuery
    // can log a failed start as well.
    const long queryId = business_->RecordFileQuery(Slot(), &condition);
    if (queryId < 0)
        business_->WriteDebugLog(KV_LOG_INFO, "执行查询<%s>摄像机从<%s>到<%s>时间失败:<%ld>",
                                 id.c_str(), start.c_str(), end.c_str(), queryId);
    return queryId;
}

std::string CDlgRecordGeneralQuery::FailedStartTip(const std::string& name) const {
    return rewa::Format("%s 查询失败!", name.c_str());
}

bool CDlgRecordGeneralQuery::Register() {
    const bool ok = business_->SetProcRecordInfoCallback(Slot(), ProcRecordInfoCallback, this);
    if (!ok) business_->WriteDebugLog(KV_LOG_DEBUG, "设置查询录像文件信息回调函数失败");
    return ok;
}

// The business library keeps a slot's first callback: a panel made again would hear nothing
// and this one would be called after it went.
void CDlgRecordGeneralQuery::Withdraw() {
    business_->SetProcRecordInfoCallback(Slot(), nullptr, nullptr);
    // Joining the worker means no further completion is posted. Pages already queued find no
    // search once OnDestroy has cleared the table.
    collector_.Stop();
}

// The business library's thread: the page is copied and handed to the GUI thread.
long CDlgRecordGeneralQuery::ProcRecordInfoCallback(const char* cameraId, int queryId, int error,
                                                    int total,
                                                    std::vector<KvDOMAIN::RecordInfo>& page,
                                                    void* user) {
    auto* panel = static_cast<CDlgRecordGeneralQuery*>(user);
    // This thread touches only the table, which has its own lock, and the queue; windows and hub
    // are left to OnPage.
    if (panel == nullptr || panel->gui_ == nullptr || !panel->queries_.MayAwait(queryId))
        return kUnknownQuery;
    std::string id = cameraId != nullptr ? cameraId : "";
    panel->gui_->Post([panel, id, queryId, error, total, page] {
        panel->OnPage(id, queryId, error, total, page);
    });
    return 0;
}

void CDlgRecordGeneralQuery::OnPage(const std::string& cameraId, int queryId, int error,
                                    int total, const std::vector<KvDOMAIN::RecordInfo>& page) {
    // Looked up again because while searches are being started the callback lets every id through,
    // and a newer query may have cleared the table since.
    const int window = queries_.WindowOf(queryId);
    if (window < 1) return;
    // An error or an empty result ends the search at once. Rows collected from earlier pages are
    // still handed over after the time limit, but OnQueryComplete then finds no window and drops
    // them.
    if (error != 0 || total <= 0) {
        queries_.Take(queryId);
        return ShowInfo(rewa::RecordResultTip(CameraName(cameraId), error));
    }
    if (g_pDlgPlaybackView != nullptr) g_pDlgPlaybackView->SetWindowRecordInfo(window, page);
    // With 120 rows announced and pages of 50, 50 and 20, the third page completes the search.
    collector_.AddPage(queryId, total, page);
}

// Take ends the search, so pages that come after a time limit are refused. If 80 of 120 rows had
// arrived by then, the hub gets those 80.
void CDlgRecordGeneralQuery::OnQueryComplete(int queryId,
                                             std::vector<KvDOMAIN::RecordInfo>& records) {
    const int window = queries_.Take(queryId);
    if (window > 0) RecordInfoHub::GetInstance()->SetRecordInfo(window, records);
}
