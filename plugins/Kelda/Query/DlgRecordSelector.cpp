/*
 * Turns a click on the query button into one search per checked camera and routes the answers by
 * search handle. Query runs on the GUI thread, and QueryCamera puts each started handle into
 * m_pending. OnRecordInfo, called by the business manager, matches a page against that list, and
 * HandlePage then feeds the collector or posts a tip request to the window. m_lock guards the
 * handle list, the starting flag and the early pages that these threads share. SetBusiness has to
 * come before Create, because OnInitDialog registers the callback only if it has a business
 * object.
 */
#include "plugins/Kelda/Query/DlgRecordSelector.h"

#include <algorithm>
#include <cstring>

#include "Business/IBusiness.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Win/TickCount.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/SkinXml.h"
#include "plugins/Kelda/CameraIdCopy.h"
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"
#include "plugins/Kelda/KeldaTemplates.h"
#include "plugins/Kelda/ModulePointers.h"
#include "plugins/Kelda/Query/RecordInfoThread.h"
#include "plugins/Kelda/Query/RecordQueryRange.h"
#include "plugins/Kelda/Results/DlgRecordInfoView.h"

namespace {

constexpr UINT kStartLabelId = 3001;
constexpr UINT kEndLabelId = 3003;
constexpr UINT kTargetLabelId = 3005;
constexpr int kSearchedTypes = 6;  // alarm and scheduled recordings
constexpr int kDaySeconds = 86400;
constexpr long kNoPrivilegeEntry = -1200;
constexpr long kPrivilegeRefused = -1201;

// Keys of the business manager's record-info callbacks, one per selector, never reused.
std::atomic<int> g_nextKey{1};

}  // namespace

CDlgRecordSelector::CDlgRecordSelector()
    : CDialog(kelda::kRecordSelectorTemplate),
      m_nKey(g_nextKey.fetch_add(1)),
      m_now([] { return time(nullptr); }),
      m_pGui(std::make_unique<CGuiQueue>()) {
    kelda::RegisterKeldaTemplates();
    m_pCollector = std::make_unique<RecordInfoThread>(
        [this](int handle) { return IsPending(handle, true); },
        [this](std::vector<KvDOMAIN::RecordInfo> records) {
            // The result list is a GUI-thread window: the batch goes over there whole.
            m_pGui->Post([records = std::move(records)] {
                // The panel is looked up when the posted task runs, not when it is posted, so a
                // result list that is gone by then is skipped.
                if (CDlgRecordInfoView* view = kelda::RecordInfoPanel()) view->AddRecords(records);
            });
        },
        [this] { return m_collectorClock ? m_collectorClock() : GetTickCount(); });
}

// The order matters: the callback is withdrawn first, then the collector goes, because its deliver
// callback posts to m_pGui, and the queue goes last.
CDlgRecordSelector::~CDlgRecordSelector() {
    Unregister();
    m_pCollector->StopCollecting();
    m_pCollector.reset();
    m_pGui.reset();
}

void CDlgRecordSelector::SetCollectorClock(std::function<uint32_t()> clock) {
    m_collectorClock = std::move(clock);
}

BOOL CDlgRecordSelector::Create(CWnd* parent) {
    return CDialog::Create(kelda::kRecordSelectorTemplate, parent);
}

BOOL CDlgRecordSelector::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    if (SkinXml::GetInstance()->GetWindowStyle("Function", "RecordManager", "RecordSelector",
                                               style))
        m_bkColor = style.bkColor;
    // PostAnswer reads this copy from callback threads. It is stored before the callback is
    // registered below, so that the first answer already has a window to go to.
    m_hwnd.store(GetSafeHwnd());
    LOGFONT lf;
    lf.lfHeight = 12;
    std::strncpy(lf.lfFaceName, "宋体", LF_FACESIZE - 1);
    m_font.CreateFontIndirect(&lf);
    CreateControls();
    // One day after the start date, which CreateControls has set to the current time.
    m_endDate.SetTime(m_now() + kDaySeconds);
    m_target.ResetContent();
    m_target.AddString("存储服务器");
    m_target.AddString("前端设备");
    m_target.SetCurSel(1);
    if (m_pBusiness != nullptr) {
        if (m_pBusiness->SetProcRecordInfoCallback(m_nKey, &ProcRecordInfoCallback, this))
            m_bRegistered = true;
        else
            m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "%s", "设置查询录像文件信息回调函数失败");
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_pending.clear();
    }
    Layout();
    return TRUE;
}

void CDlgRecordSelector::CreateControls() {
    TextStyle text;
    SkinXml::GetInstance()->GetTextStyle("Function", "RecordQuery", "Static", text);
    const std::pair<CFontStatic*, std::pair<UINT, const char*>> labels[] = {
        {&m_startLabel, {kStartLabelId, "开始日期:"}},
        {&m_endLabel, {kEndLabelId, "结束日期:"}},
        {&m_targetLabel, {kTargetLabelId, "搜索位置:"}}};
    for (const auto& label : labels) {
        label.first->Create(label.second.second, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                            label.second.first);
        // The style gives points; the static takes pixels.
        label.first->SetTextFont(text.fontFace.c_str(), text.fontSize * 4 / 3,
                                 text.textColor.ToColorRef(), 0);
        label.first->SetBkColor(m_bkColor.ToColorRef());
        label.first->SetText(label.second.second);
    }
    m_query.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, kQueryId);
    m_query.LoadImageFromResource(m_hSkin, kQueryImage);
    for (CDateTimeCtrl* picker : {&m_startDate, &m_endDate}) {
        picker->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                       picker == &m_startDate ? kStartDateId : kEndDateId);
        picker->SetFormat("yyyy/MM/dd");
    }
    m_startDate.SetTime(m_now());
    // For display only: the end date follows the start date, and Query reads the start picker
    // alone.
    m_endDate.EnableWindow(FALSE);
    m_target.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), this, kTargetId);
    m_target.SetFont(&m_font);
    m_pInfoTip = std::make_unique<CDlgCommonInfoTip>(this);
    m_pInfoTip->CreateTip(this);
    m_pInfoTip->ShowWindow(SW_HIDE);
    m_pOperateTip = std::make_unique<CDlgOperateTip>();
    m_pOperateTip->CreateTip(m_hSkin, this);
}

void CDlgRecordSelector::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

void CDlgRecordSelector::Layout() {
    // A size message can come before CreateControls has made the controls. OnInitDialog calls
    // Layout again once they exist.
    if (m_query.GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    m_startLabel.MoveWindow(c.left + 10, c.top + 5, 80, 20);
    m_startDate.MoveWindow(c.left + 95, c.top + 5, 110, 20);
    m_endLabel.MoveWindow(c.left + 10, c.top + 35, 80, 20);
    m_endDate.MoveWindow(c.left + 95, c.top + 35, 110, 20);
    m_targetLabel.MoveWindow(c.left + 10, c.top + 65, 80, 20);
    m_target.MoveWindow(c.left + 95, c.top + 65, 110, 20);
    m_query.MoveWindow(c.left + 5, c.top + 95, 209, 30);
}

void CDlgRecordSelector::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bkColor.ToColorRef());
}

BOOL CDlgRecordSelector::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CDlgRecordSelector::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kQueryId && HIWORD(wParam) == BN_CLICKED) {
        Query();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgRecordSelector::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kStartDateId && header->code == DTN_DATETIMECHANGE) {
        OnStartDateChanged();
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// A start later than now is put back to now before the end is derived from it, so the end picker
// shows at most one day past the current time.
void CDlgRecordSelector::OnStartDateChanged() {
    time_t start = 0;
    if (m_startDate.GetTime(start) != GDT_VALID) return;
    const time_t now = m_now();
    if (start > now) {
        ShowInfo("选择时间已经超出当前系统时间");
        start = now;
        m_startDate.SetTime(start);
    }
    m_endDate.SetTime(start + kDaySeconds);
}

void CDlgRecordSelector::Query() {
    std::vector<std::string> cameras;
    if (CDlgRecordManagerGroup* group = kelda::DeviceGroupPanel())
        group->GetCheckedCameras(cameras);
    // Both checks on the selection come before anything is cleared, so a refused query leaves the
    // earlier searches and their results alone. 16 cameras pass, 17 are refused.
    if (cameras.empty()) {
        ShowInfo("请选择监控点。");
        return;
    }
    if (cameras.size() > static_cast<size_t>(kMaxCameras)) {
        char text[64];
        std::snprintf(text, sizeof text, "最大支持 %d 摄像机查询", kMaxCameras);
        ShowInfo(text);
        return;
    }
    if (m_pBusiness == nullptr) return;
    {
        // Forgets the handles of the previous query, so that its pages arriving from now on match
        // no pending search.
        std::lock_guard<std::mutex> guard(m_lock);
        m_pending.clear();
    }
    if (CDlgRecordInfoView* results = kelda::RecordInfoPanel()) results->ClearRecords();
    time_t day = m_now();
    m_startDate.GetTime(day);
    for (const std::string& camera : cameras) QueryCamera(camera, day);
    // Runs whatever came of the single searches, so cameras that were refused or failed are
    // cleared too.
    if (CDlgRecordManagerGroup* group = kelda::DeviceGroupPanel()) group->ClearAllChecks();
}

// Checks the right, starts the search and logs how the start went. The outcome of the search
// itself comes later through OnRecordInfo.
void CDlgRecordSelector::QueryCamera(const std::string& cameraId, time_t day) {
    const long right = m_pBusiness->JudgePrivilege(cameraId.c_str(), kSearchRight);
    // Only these two results skip the camera, and they leave no log row. Any other value goes on
    // to the search.
    if (right == kNoPrivilegeEntry || right == kPrivilegeRefused) {
        ShowOperate(right == kNoPrivilegeEntry ? "权限未知，无法检索录像！"
                                               : "权限不足，无法检索录像！");
        return;
    }
    // For today the range runs from local midnight to now, for example 00:00:00 to 15:30:00; for
    // another day it ends at the following midnight.
    const kelda::RecordQueryRange range = kelda::DayQueryRange(day, m_now());
    HLV_DATA_TYPE::RECORD_FILECOND condition;
    std::snprintf(condition.DeviceID, sizeof condition.DeviceID, "%s", cameraId.c_str());
    condition.RecordType = kSearchedTypes;
    condition.StartTime = range.start;
    condition.EndTime = range.end;
    // The list index itself is the search target, 0 or 1. No selection gives -1, which becomes 0.
    condition.SearchTarget = std::max(0, m_target.GetCurSel());

    char start[32], end[32];
    kelda::FormatLogTime(range.start, start, sizeof start);
    kelda::FormatLogTime(range.end, end, sizeof end);
    char desc[256];
    std::snprintf(desc, sizeof desc, "远程查询<%s>摄像机从<%s>到<%s>的录像文件信息操作",
                  cameraId.c_str(), start, end);
    CLocalLogInfo log;
    log.nType = 1;
    log.szDesc = desc;

    {
        std::lock_guard<std::mutex> guard(m_lock);
        // From here until the handle is known, OnRecordInfo keeps pages with unknown handles in
        // m_early instead of refusing them.
        m_bStarting = true;
    }
    // m_lock is not held over this call, since OnRecordInfo takes the same lock and may run before
    // the call returns.
    const long handle = m_pBusiness->RecordFileQuery(m_nKey, &condition);
    std::vector<EarlyPage> early;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bStarting = false;
        // Only a positive handle names a started search; 0 and below are failures passed up.
        if (handle > 0) m_pending.push_back(static_cast<int>(handle));
        // The flag, the handle and the early pages change under one lock hold, which leaves no
        // gap. If handle 7 answers early, its page is either in this swap or finds 7 in m_pending.
        // The pages are handled after the lock is released, because HandlePage can lock it again
        // through IsPending.
        early.swap(m_early);
    }
    // Pages of this search that came first; any other one belonged to an earlier query.
    for (EarlyPage& page : early)
        if (handle > 0 && page.handle == handle)
            HandlePage(page.cameraId.c_str(), page.handle, page.error, page.total, page.records);
    if (handle > 0) {
        log.szNote = "成功";
    } else {
        // The tip needs the camera's name, so it is left out when the record can't be read. The
        // log row is written either way.
        KvDOMAIN::Camera record;
        if (m_pBusiness->GetCamera(cameraId.c_str(), record)) {
            char text[300];
            std::snprintf(text, sizeof text, "%s 查询失败", record.Name.c_str());
            ShowInfo(text);
        }
        log.szNote = "失败";
    }
    m_pBusiness->WriteLocalLog(log);
}

// Test and removal share one lock hold, so no other thread can take the handle in between.
bool CDlgRecordSelector::IsPending(int handle, bool remove) {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = std::find(m_pending.begin(), m_pending.end(), handle);
    if (found == m_pending.end()) return false;
    if (remove) m_pending.erase(found);
    return true;
}

long CDlgRecordSelector::ProcRecordInfoCallback(const char* cameraId, int handle, int error,
                                                int total,
                                                std::vector<KvDOMAIN::RecordInfo>& records,
                                                void* user) {
    // user is the selector that OnInitDialog registered. The -5 is also what OnRecordInfo returns
    // for a page it refuses.
    if (user == nullptr) return -5;
    return static_cast<CDlgRecordSelector*>(user)->OnRecordInfo(cameraId, handle, error, total,
                                                                records);
}

// A page of a pending search is handled at once. One with an unknown handle is copied aside while
// a search is starting, and refused with -5 otherwise. HandlePage runs outside the lock, as it may
// lock again.
long CDlgRecordSelector::OnRecordInfo(const char* cameraId, int handle, int error, int total,
                                      std::vector<KvDOMAIN::RecordInfo>& records) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (std::find(m_pending.begin(), m_pending.end(), handle) == m_pending.end()) {
            if (!m_bStarting) return -5;
            m_early.push_back(
                EarlyPage{kelda::CameraIdText(cameraId), handle, error, total, records});
            return 0;
        }
    }
    HandlePage(cameraId, handle, error, total, records);
    return 0;
}

// Runs on the callback's thread, or on Query's thread for early pages, so it shows no tip itself
// but posts one. An error or a total of 0 or less ends the search here. A positive total leaves
// the handle pending until the collector takes it.
void CDlgRecordSelector::HandlePage(const char* cameraId, int handle, int error, int total,
                                    std::vector<KvDOMAIN::RecordInfo>& records) {
    if (error != 0) {
        PostAnswer(cameraId, -1);
        IsPending(handle, true);
    } else if (total > 0) {
        m_pCollector->AddPage(handle, total, records);
    } else {
        PostAnswer(cameraId, 0);
        IsPending(handle, true);
    }
}

void CDlgRecordSelector::PostAnswer(const char* cameraId, LPARAM kind) {
    // The message carries its own copy of the id. A successful post hands the copy to OnAnswer,
    // which frees it; a failed one leaves it to be freed here.
    char* copy = kelda::CopyCameraId(cameraId);
    if (!::PostMessage(m_hwnd.load(), kAnswerMessage, reinterpret_cast<WPARAM>(copy), kind))
        delete[] copy;
}

LRESULT CDlgRecordSelector::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAnswerMessage) {
        OnAnswer(reinterpret_cast<char*>(wParam), lParam);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgRecordSelector::OnAnswer(char* cameraId, LPARAM kind) {
    // Takes ownership before the checks, so the early return frees the copy too.
    std::unique_ptr<char[]> owned(cameraId);
    KvDOMAIN::Camera camera;
    if (cameraId == nullptr || m_pBusiness == nullptr || !m_pBusiness->GetCamera(cameraId, camera))
        return;
    char text[300];
    std::snprintf(text, sizeof text, kind == -1 ? "%s 查询录像失败~" : "%s 未查到录像",
                  camera.Name.c_str());
    ShowInfo(text);
}

void CDlgRecordSelector::ShowInfo(const std::string& text) {
    // The tips exist only between CreateControls and OnDestroy; outside that time the text is
    // dropped.
    if (m_pInfoTip != nullptr && m_pInfoTip->GetSafeHwnd() != 0) m_pInfoTip->ShowTip(text);
}

void CDlgRecordSelector::ShowOperate(const std::string& text) {
    if (m_pOperateTip != nullptr && m_pOperateTip->GetSafeHwnd() != 0) m_pOperateTip->ShowTip(text);
}

// OnDestroy and the destructor both call this. The exchange lets only the first call clear the
// callback, and does nothing if the registration failed.
void CDlgRecordSelector::Unregister() {
    // No answer may reach a selector that is going.
    if (m_bRegistered.exchange(false) && m_pBusiness != nullptr)
        m_pBusiness->SetProcRecordInfoCallback(m_nKey, nullptr, nullptr);
}

void CDlgRecordSelector::OnDestroy() {
    CDialog::OnDestroy();
    // The callback is withdrawn before the window handle is cleared and the tips are freed. The
    // collector runs on until the destructor stops it.
    Unregister();
    m_hwnd.store(0);
    for (CDialog* tip :
         {static_cast<CDialog*>(m_pInfoTip.get()), static_cast<CDialog*>(m_pOperateTip.get())}) {
        if (tip != nullptr && tip->GetSafeHwnd() != 0) tip->DestroyWindow();
    }
    m_pInfoTip.reset();
    m_pOperateTip.reset();
    m_font.DeleteObject();
}
