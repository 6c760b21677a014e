/*
 * Turns a press of the query button into one search per ticked camera, and keeps the controls and
 * the callback registration behind it. OnInitDialog builds the GUI queue, the controls and the
 * tips before it registers for answers; OnDestroy takes this down again. OnQuery checks the input,
 * empties the old results and enters each started search in queries_ with its window number. The
 * derived panels start the searches and look the ids of the answers up in that same table, so
 * clearing it makes late answers fall away.
 */
#include "plugins/Rewa/Query/DlgQueryBase.h"

#include "Business/IBusiness.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/SkinXml.h"
#include "plugins/Rewa/Grid/DlgPlaybackView.h"
#include "plugins/Rewa/Panel/DlgPlaybackGroup.h"
#include "plugins/Rewa/Query/QueryTexts.h"
#include "plugins/Rewa/RewaGlobals.h"

namespace {

constexpr time_t kDaySeconds = 24 * 3600;

}  // namespace

CDlgQueryBase::CDlgQueryBase(const Look& look) : CDialog(look.templateId), look_(look) {
    RegisterDialogTemplate(look.templateId, DialogTemplate{WS_CHILD, 0, 0, 0});
}

CDlgQueryBase::~CDlgQueryBase() = default;

BOOL CDlgQueryBase::Create(CWnd* parent) { return CDialog::Create(look_.templateId, parent); }

// The order matters: gui_ must exist before Register, since the callbacks refuse pages without it,
// and text_font_ before CreateOwnControls, which may use it. The skin module and the business
// library are read here, so both must be set before Create.
BOOL CDlgQueryBase::OnInitDialog() {
    CDialog::OnInitDialog();
    gui_ = std::make_unique<CGuiQueue>();
    WindowStyle style;
    style.bkColor = SkinColor{36, 38, 42};
    SkinXml::GetInstance()->GetWindowStyle("Function", "PlayBack", "DlgRecord", style);
    background_ = style.bkColor.ToColorRef();
    text_font_.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 0, 0, 0, 0, 0, "宋体");
    MakeLabel(start_label_, 3001, "开始日期:");
    MakeLabel(end_label_, 3003, "结束日期:");
    MakeLabel(location_label_, 3005, "搜索位置:");
    query_.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                  kQueryButton);
    query_.LoadImageFromResource(skin_, look_.queryImage);
    for (CDateTimeCtrl* day : {&start_day_, &end_day_}) {
        day->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this,
                    day == &start_day_ ? kStartDay : kEndDay);
        day->SetFormat("yyyy/MM/dd");
    }
    // The user cannot edit the end day; it follows the start day, one day later.
    end_day_.EnableWindow(FALSE);
    location_.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL,
                     CRect(0, 0, 0, 0), this, kLocation);
    location_.SetFont(&text_font_);
    CreateOwnControls();
    info_tip_ = std::make_unique<CDlgCommonInfoTip>(nullptr);
    info_tip_->CreateTip(this);
    operate_tip_ = std::make_unique<CDlgOperateTip>();
    operate_tip_->CreateTip(skin_, this);
    const time_t now = Now();
    start_day_.SetTime(now);
    end_day_.SetTime(now + kDaySeconds);
    location_.ResetContent();
    location_.AddString("存储服务器");
    location_.AddString("前端设备");
    location_.SetCurSel(1);
    // The result is kept so that OnDestroy withdraws only a callback that was accepted.
    if (business_ != nullptr) registered_ = Register();
    queries_.Clear();
    return TRUE;
}

void CDlgQueryBase::MakeLabel(CFontStatic& label, UINT id, const char* text) {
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

// The rows follow the look: with a pitch of 25 they start at 5, 30 and 55, with 30 at 5, 35 and
// 65. A size message may come before the controls are made, hence the handle checks.
void CDlgQueryBase::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    const int step = look_.rowPitch;
    const std::pair<CWnd*, CRect> places[] = {
        {&start_label_, CRect(10, 5, 80, 25)},
        {&start_day_, CRect(85, 5, 215, 25)},
        {&end_label_, CRect(10, 5 + step, 80, 25 + step)},
        {&end_day_, CRect(85, 5 + step, 215, 25 + step)},
        {&location_label_, CRect(10, 5 + 2 * step, 80, 25 + 2 * step)},
        {&location_, CRect(85, 5 + 2 * step, 215, 25 + 2 * step)},
        {&query_, CRect(6, look_.queryTop, 215, look_.queryTop + 30)},
    };
    for (const auto& [wnd, r] : places)
        if (wnd->GetSafeHwnd() != 0) wnd->MoveWindow(&r);
    PlaceOwnControls();
}

void CDlgQueryBase::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

// No answer may reach the panel once its window goes, and nothing pending is delivered.
void CDlgQueryBase::OnDestroy() {
    // Withdraw names the slot by the window handle, so it runs before the base class handles the
    // destruction.
    if (business_ != nullptr && registered_) Withdraw();
    registered_ = false;
    queries_.Clear();
    if (info_tip_ != nullptr) info_tip_->DestroyWindow();
    if (operate_tip_ != nullptr) operate_tip_->DestroyWindow();
    info_tip_.reset();
    operate_tip_.reset();
    CDialog::OnDestroy();
}

void CDlgQueryBase::ShowPanel(bool show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (!show && start_day_.GetSafeHwnd() != 0 && start_day_.IsDroppedDown())
        start_day_.CloseDropDown();
}

BOOL CDlgQueryBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kQueryButton) {
        OnQuery();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgQueryBase::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kStartDay && header->code == DTN_DATETIMECHANGE) {
        OnStartDateChanged();
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// Moves the end day along with the start day. A time later than now is replaced by now, in the
// control too, before the end day is worked out; without a valid time both days stay as they are.
void CDlgQueryBase::OnStartDateChanged() {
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

void CDlgQueryBase::ShowInfo(const std::string& text) {
    if (info_tip_ != nullptr && info_tip_->GetSafeHwnd() != 0) info_tip_->ShowTip(text);
}

void CDlgQueryBase::ShowOperate(const std::string& text) {
    if (operate_tip_ != nullptr && operate_tip_->GetSafeHwnd() != 0) operate_tip_->ShowTip(text);
}

std::string CDlgQueryBase::CameraName(const std::string& id) const {
    return g_pDlgPlaybackGroup != nullptr ? g_pDlgPlaybackGroup->GetCameraName(id) : "";
}

void CDlgQueryBase::OnQuery() {
    if (!Ready()) return;
    std::vector<std::string> cameras;
    if (g_pDlgPlaybackGroup != nullptr) g_pDlgPlaybackGroup->GetCheckedCameras(cameras);
    // These checks come before anything is cleared, so a refused query leaves the earlier results
    // and searches alone. 16 cameras pass, 17 do not.
    if (cameras.empty()) return ShowInfo("请选择监控点。");
    if (cameras.size() > static_cast<size_t>(kMaxCameras))
        return ShowInfo(rewa::Format("最大支持 %d 摄像机查询", kMaxCameras));
    ClearResults();
    queries_.Clear();
    if (business_ == nullptr) return;
    const time_t now = Now();
    time_t day = now;
    start_day_.GetTime(day);
    int window = 1;
    // No return may be added before EndStarts: until then every query id counts as awaited.
    queries_.BeginStarts();
    for (const std::string& id : cameras) {
        // A camera without the right uses up no window number, while a failed start does. With A,
        // B and C ticked, C gets window 2 if B is not allowed, but 3 if B's search fails to start.
        if (!rewa::SearchAllowed(*business_, id, [this](const std::string& t) { ShowOperate(t); }))
            continue;
        CLocalLogInfo log;
        log.nType = 1;
        const long queryId = StartSearch(id, day, now, &log.szDesc);
        // Only a negative id means failure; 0 is a valid id and is entered in the table.
        if (queryId < 0) {
            ShowInfo(FailedStartTip(CameraName(id)));
            log.szNote = "失败";
        } else {
            queries_.Set(static_cast<int>(queryId), window);
            log.szNote = "成功";
        }
        business_->WriteLocalLog(log);
        ++window;
    }
    queries_.EndStarts();
    // The grid is changed only when it has too few windows: 6 cameras on 4 windows ask for a new
    // layout, 3 cameras keep the present one. All ticked cameras count, also those whose search
    // was not started.
    if (g_pDlgPlaybackView != nullptr &&
        static_cast<int>(cameras.size()) >
            CDlgPlaybackView::WindowCountOf(g_pDlgPlaybackView->GetLayout()))
        g_pDlgPlaybackView->SetLayoutForCount(static_cast<int>(cameras.size()));
    if (g_pDlgPlaybackGroup != nullptr) g_pDlgPlaybackGroup->ClearChecks();
}
