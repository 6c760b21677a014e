/*
 * Runs the local log page: it turns the filter controls into a LocalLogQuery, hands that to the
 * worker and lists the rows that come back a page at a time. Outcomes return through two slots,
 * each announced by a window message that WindowProc routes to OnQueryDone or OnFirstRowsDone.
 * Both put the rows into results_, which paging, page size changes and deletion then share without
 * querying again. Create must come before ShowPage, because OnInitDialog makes the controls and
 * aims the slots; the first ShowPage(true) then starts the purge object that delivers the first
 * rows.
 */
#include "plugins/Ledra/LocalLogDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Business/IBusiness.h"
#include "UiKit/ListSkinStyle.h"
#include "Common/Technic/TimeText.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Win/DebugOutput.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "plugins/Ledra/LogCodes.h"

namespace ledra {

namespace {

constexpr const char* kAll = "全部";
// OnQueryDone accepts this result as it does 0: the query worked but matched no rows.
constexpr int kNothingFound = -211;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

SYSTEMTIME ToSystemTime(long value) {
    const HLV_DATA_TYPE::HLV_TIME t = UtcToHlvTime(value);
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(t.year);
    st.wMonth = static_cast<WORD>(t.month);
    st.wDay = static_cast<WORD>(t.day);
    st.wHour = static_cast<WORD>(t.hour);
    st.wMinute = static_cast<WORD>(t.minute);
    st.wSecond = static_cast<WORD>(t.second);
    return st;
}

// Gives 0 when the picker holds no valid time, so st is not read in that case. t starts zeroed and
// takes over the six date and time fields.
long PickerValue(const CDateTimeCtrl& picker) {
    SYSTEMTIME st;
    if (picker.GetTime(&st) != GDT_VALID) return 0;
    HLV_DATA_TYPE::HLV_TIME t{};
    t.year = st.wYear;
    t.month = st.wMonth;
    t.day = st.wDay;
    t.hour = st.wHour;
    t.minute = st.wMinute;
    t.second = st.wSecond;
    return HlvTimeToUtc(t);
}

void SetPicker(CDateTimeCtrl& picker, long value) {
    const SYSTEMTIME st = ToSystemTime(value);
    picker.SetTime(&st);
}

// Fields are zero-padded, so 5 March 2024, 7:08:09 becomes 2024-03-05 07:08:09. That is 19
// characters, which leaves room to spare in the buffer.
std::string TimeText(int64_t value) {
    const HLV_DATA_TYPE::HLV_TIME t = UtcToHlvTime(static_cast<long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

// Face and colour come from the skin, but the size is 12 whatever the style holds. The background
// has to match what OnPaint fills, or each label stands out as a box.
void StyleLabel(CFontStatic& label, const TextStyle& style, COLORREF background) {
    label.SetTextFont(style.fontFace.c_str(), 12, style.textColor.ToColorRef(), 0);
    label.SetBkColor(background);
}

}  // namespace

CLocalLogDlg::CLocalLogDlg(IBusiness* business, HMODULE skin, LogClock clock)
    : CDialog(kLocalLogTemplate), business_(business), skin_(skin), clock_(std::move(clock)),
      worker_(business), purge_(business, clock_) {
    static std::once_flag once;
    // The template is registered once per process, however many pages are built, and has to be
    // there before Create asks for it by number.
    std::call_once(once, [] {
        RegisterDialogTemplate(kLocalLogTemplate, DialogTemplate{WS_CHILD, 0, 0, 0});
    });
}

// OnDestroy stops the purge too, but it runs only if a window was made. This call covers a page
// that never had one.
CLocalLogDlg::~CLocalLogDlg() { purge_.Stop(); }

BOOL CLocalLogDlg::Create(CWnd* parent) { return CDialog::Create(kLocalLogTemplate, parent); }

// An id outside the listed cases gives last_, so kLastPage needs no case of its own, and an
// unknown id is not reported.
CPngButton& CLocalLogDlg::Button(UINT id) {
    switch (id) {
        case kQuery: return query_button_;
        case kDelete: return delete_button_;
        case kFirstPage: return first_;
        case kPrevPage: return prev_;
        case kNextPage: return next_;
        default: return last_;
    }
}

// The order of the steps matters. The slots learn their window and message before ShowPage can
// start any work, so an outcome has somewhere to go. CreateControls uses font_ and background_,
// and LayoutControls needs the finished controls. If the skin gives no dialog style, background_
// keeps its default from the class.
BOOL CLocalLogDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    if (SkinXml::GetInstance()->GetBaseDlgStyle(style)) background_ = style.bkColor.ToColorRef();
    LOGFONT lf;
    lf.lfHeight = 12;
    std::strncpy(lf.lfFaceName, "宋体", LF_FACESIZE - 1);
    font_.CreateFontIndirect(&lf);
    worker_.Slot().SetTarget(GetSafeHwnd(), kQueryDone);
    purge_.FirstRows().SetTarget(GetSafeHwnd(), kFirstRowsDone);
    CreateControls();
    LayoutControls();
    return TRUE;
}

void CLocalLogDlg::CreateControls() {
    tip_ = std::make_unique<CDlgCommonInfoTip>(this);
    tip_->CreateTip(this);
    tip_->ShowWindow(SW_HIDE);

    list_.SetResourceModule(skin_);
    list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 0, 0), this, kList);
    ApplyCheckBoxListStyle(list_);
    LoadListCheckImages(list_);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The check column is column 0, so the four headings become columns 1 to 4. ShowResultPage
    // writes the row number into column 0 and OnDelete reads it back from there.
    list_.InsertCheckColumn();
    const char* headings[] = {"日志类型", "日志时间", "日志描述", "日志备注"};
    for (int i = 0; i < 4; ++i) list_.InsertColumn(i + 1, headings[i], LVCFMT_CENTER, 100, i + 1);
    // A click on a row's box and one on the header's box send the same message, because
    // OnListCheckChanged recounts the checked rows in either case.
    list_.SetClickMessage(kCheckChanged);
    list_.SetCheckAllMessage(kCheckChanged);

    TextStyle label;
    SkinXml::GetInstance()->GetBaseStaticStyle(label);
    struct {
        CFontStatic* label;
        const char* text;
        UINT id;
    } const labels[] = {{&start_label_, "开始时间:", kStartLabel},
                        {&end_label_, "结束时间:", kEndLabel},
                        {&user_label_, "用户名称:", kLabel},
                        {&type_label_, "日志类型:", kLabel},
                        {&operation_label_, "操作类型:", kLabel},
                        {&page_text_, "1/1", kPageText},
                        {&page_size_label_, "每页显示:", kPageSizeLabel}};
    for (const auto& l : labels) {
        l.label->Create(l.text, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, l.id);
        l.label->SetText(l.text);
        StyleLabel(*l.label, label, background_);
    }
    page_text_.SetAlignment(CFontStatic::kCentred);

    // The clock is read once for both ends of the range; two readings around midnight could give
    // ends from different days.
    const long now = clock_();
    for (CDateTimeCtrl* picker : {&start_, &end_}) {
        picker->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this,
                       picker == &start_ ? kStartPicker : kEndPicker);
        picker->SetFormat("yyyy-MM-dd HH:mm:ss");
        picker->SetFont(&font_);
    }
    SetRange(DayStart(now), DayEnd(now));

    struct {
        CComboBox* box;
        UINT id;
    } const boxes[] = {{&users_, kUserList}, {&types_, kTypeList}, {&placeholder_, kPlaceholder},
                       {&hidden_placeholder_, kHiddenPlaceholder}, {&page_sizes_, kPageSizeList}};
    for (const auto& b : boxes) {
        b.box->Create(kListStyle, CRect(0, 0, 0, 100), this, b.id);
        b.box->SetFont(&font_);
    }
    // The user filter stays closed until OnLogTypeChanged sees the user log type chosen.
    users_.EnableWindow(FALSE);
    hidden_placeholder_.ShowWindow(SW_HIDE);
    // PageSize goes by position and not by text, so 50 has to stay entry 0 and 100 entry 1.
    page_sizes_.AddString("50");
    page_sizes_.AddString("100");
    page_sizes_.SetCurSel(0);
    operations_.Create(kListStyle, CRect(0, 0, 0, 200), this, kOperations);
    operations_.SetFont(&font_);
    operations_.ShowWindow(SW_HIDE);

    ButtonStyle button;
    SkinXml::GetInstance()->GetBaseButtonStyle(button);
    struct {
        CPngButton* button;
        UINT id;
        UINT image;
        const char* caption;
        const char* tip;
    } const buttons[] = {{&query_button_, kQuery, 162, "查询", nullptr},
                         {&delete_button_, kDelete, 162, "删除", nullptr},
                         {&first_, kFirstPage, 914, nullptr, "第一页"},
                         {&prev_, kPrevPage, 915, nullptr, "前一页"},
                         {&next_, kNextPage, 916, nullptr, "下一页"},
                         {&last_, kLastPage, 917, nullptr, "最后一页"}};
    for (const auto& b : buttons) {
        b.button->Create("", kButtonStyle, CRect(0, 0, 0, 0), this, b.id);
        b.button->LoadImageFromResource(skin_, b.image);
        if (b.caption) {
            b.button->SetTextFont(button.fontFace.c_str(), button.fontSize,
                                  button.textColor.ToColorRef());
            b.button->SetButtonText(b.caption);
        }
        if (b.tip) b.button->SetToolTipText(b.tip, TRUE);
    }
    // Nothing is checked yet; OnListCheckChanged enables the button once a row is.
    delete_button_.EnableWindow(FALSE);
}

void CLocalLogDlg::LayoutControls() {
    // A size message can arrive before the controls exist. last_ is the final control
    // CreateControls makes, so once it has a window the others have theirs.
    if (last_.GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    const int aTop = c.top + 15, aBottom = aTop + 20;
    const int bTop = aBottom + 5, bBottom = bTop + 20;
    // The pickers are as wide as their whole text needs, 140 at least.
    const int picker = std::max(140, start_.GetQWidget()->sizeHint().width());
    start_label_.MoveWindow(CRect(c.left + 10, aTop, c.left + 65, aBottom));
    start_.MoveWindow(CRect(c.left + 67, aTop, c.left + 67 + picker, aBottom));
    end_label_.MoveWindow(CRect(c.left + 10, bTop, c.left + 65, bBottom));
    end_.MoveWindow(CRect(c.left + 67, bTop, c.left + 67 + picker, bBottom));
    // The columns to the right move with the picker width: at the minimum of 140 this one starts
    // 227 from the left edge, and a wider picker pushes it and the user column further right.
    const int typeLabel = c.left + 87 + picker;
    type_label_.MoveWindow(CRect(typeLabel, aTop, typeLabel + 55, aBottom));
    types_.MoveWindow(CRect(typeLabel + 57, aTop, typeLabel + 187, aBottom));
    operation_label_.MoveWindow(CRect(typeLabel, bTop, typeLabel + 55, bTop + 15 + 5));
    // The three boxes share one rectangle, so OnLogTypeChanged can swap the operations box for a
    // placeholder without a new layout.
    for (CWnd* w : {static_cast<CWnd*>(&operations_), static_cast<CWnd*>(&hidden_placeholder_),
                    static_cast<CWnd*>(&placeholder_)})
        w->MoveWindow(CRect(typeLabel + 57, bTop, typeLabel + 187, bTop + 20));
    const int userLabel = typeLabel + 207;
    user_label_.MoveWindow(CRect(userLabel, aTop, userLabel + 55, aBottom));
    users_.MoveWindow(CRect(userLabel + 57, aTop, userLabel + 187, aBottom));
    // As wide as one frame of their picture.
    const CRect query(c.right - 175, bTop, c.right - 115, bTop + 26);
    query_button_.MoveWindow(query);
    delete_button_.MoveWindow(CRect(c.right - 100, bTop, c.right - 40, bTop + 26));
    const CRect list(c.left + 10, query.bottom + 5, c.right - 10, c.bottom - 30);
    list_.MoveWindow(list);
    const int rowTop = list.bottom + 5, rowBottom = c.bottom - 4;
    last_.MoveWindow(CRect(c.right - 40, rowTop, c.right - 25, rowBottom));
    next_.MoveWindow(CRect(c.right - 60, rowTop, c.right - 45, rowBottom));
    page_text_.MoveWindow(CRect(c.right - 110, rowTop - 2, c.right - 60, rowBottom));
    prev_.MoveWindow(CRect(c.right - 130, rowTop, c.right - 115, rowBottom));
    first_.MoveWindow(CRect(c.right - 150, rowTop, c.right - 135, rowBottom));
    page_size_label_.MoveWindow(CRect(c.left + 10, rowTop, c.left + 75, rowBottom));
    page_sizes_.MoveWindow(CRect(c.left + 85, rowTop, c.left + 135, rowBottom));

    const int w = list.Width();
    list_.SetRedraw(FALSE);
    list_.SetColumnWidth(0, w / 16);
    list_.SetColumnWidth(1, 2 * w / 16);
    list_.SetColumnWidth(2, 3 * w / 16);
    list_.SetColumnWidth(3, 7 * w / 16);
    // The last column takes what the others leave, so rounding opens no gap: at a width of 1000
    // the first four get 62, 125, 187 and 437, and this one gets 189.
    list_.SetColumnWidth(4, w - w / 16 - 2 * w / 16 - 3 * w / 16 - 7 * w / 16);
    list_.SetRedraw(TRUE);
    Invalidate();
}

void CLocalLogDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CLocalLogDlg::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(c, background_);
}

// The purge is stopped while the window still exists, since its first rows are announced to that
// window. Once tip_ is reset, ShowTip does nothing.
void CLocalLogDlg::OnDestroy() {
    purge_.Stop();
    if (tip_ && tip_->GetSafeHwnd()) tip_->DestroyWindow();
    tip_.reset();
    CDialog::OnDestroy();
}

// Each showing moves the end picker to the end of the current day and leaves the start alone, so a
// page reopened the next day reaches up to that day. Hiding closes a calendar that is still
// dropped down, as it would otherwise be left open without its page.
void CLocalLogDlg::ShowPage(bool show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show && !first_shown_) FirstShowInit();
    if (show) {
        SetPicker(end_, DayEnd(clock_()));
    } else {
        for (CDateTimeCtrl* picker : {&start_, &end_})
            if (picker->IsDroppedDown()) picker->CloseDropDown();
    }
}

// Runs once, on the first ShowPage(true). The filters are filled before the purge starts, and the
// query controls stay disabled until OnFirstRowsDone enables them again.
void CLocalLogDlg::FirstShowInit() {
    LoadUserNames();
    users_.SetCurSel(0);
    users_.EnableWindow(FALSE);
    FillFilterLists();
    // The first load shows today's rows; until it is in, nothing can be asked.
    EnableQueryControls(false);
    users_.EnableWindow(FALSE);
    purge_.Start(StartValue(), EndValue());
    first_shown_ = true;
}

// Without a business object, or when the call fails, the box keeps its present content. OnQuery
// refuses to run while no user entry is selected.
void CLocalLogDlg::LoadUserNames() {
    if (business_ == nullptr) return;
    std::vector<std::string> names;
    if (business_->GetLoginUserNameList(names) != 0) return;
    users_.ResetContent();
    users_.AddString(kAll);
    for (const std::string& name : names) users_.AddString(name.c_str());
    users_.SetCurSel(0);
}

// In the operations box 全部 is item 0 and operation i is item i + 1. That makes kOperationCount + 1
// items, hence the <= in the loop that checks them all. OnQuery relies on 全部 coming first.
void CLocalLogDlg::FillFilterLists() {
    types_.ResetContent();
    for (const char* text : {kAll, "用户日志", "系统日志"}) types_.AddString(text);
    types_.SetCurSel(0);
    operations_.ResetContent();
    operations_.InsertString(0, kAll);
    for (int i = 0; i < kOperationCount; ++i) operations_.InsertString(i + 1, OperationText(i));
    for (int i = 0; i <= kOperationCount; ++i) operations_.SetCheck(i, 1);
    for (CComboBox* box : {&placeholder_, &hidden_placeholder_}) {
        box->ResetContent();
        box->AddString(kAll);
        box->SetCurSel(0);
    }
}

// users_, operations_ and delete_button_ are left out on purpose of this switch: the first two
// follow the log type and the last follows the checked rows, so enabling them here would override
// that state.
void CLocalLogDlg::EnableQueryControls(bool enable) {
    for (CWnd* w : {static_cast<CWnd*>(&types_), static_cast<CWnd*>(&start_),
                    static_cast<CWnd*>(&end_), static_cast<CWnd*>(&query_button_),
                    static_cast<CWnd*>(&first_), static_cast<CWnd*>(&prev_),
                    static_cast<CWnd*>(&next_), static_cast<CWnd*>(&last_),
                    static_cast<CWnd*>(&page_sizes_)})
        w->EnableWindow(enable ? TRUE : FALSE);
}

void CLocalLogDlg::SetRange(long start, long end) {
    SetPicker(start_, start);
    SetPicker(end_, end);
}

long CLocalLogDlg::StartValue() const { return PickerValue(start_); }
long CLocalLogDlg::EndValue() const { return PickerValue(end_); }

int CLocalLogDlg::PageSize() const { return page_sizes_.GetCurSel() == 1 ? 100 : 50; }

int CLocalLogDlg::KeepDays() const {
    return business_ != nullptr ? GetKeepDays(*business_) : kDefaultKeepDays;
}

// Before CreateControls and after OnDestroy there is no tip window, and the text is dropped.
void CLocalLogDlg::ShowTip(const std::string& text) {
    if (tip_) tip_->ShowTip(text);
}

int CLocalLogDlg::ShowMessage(const char* text, const char* title, int type) {
    CDlgMessage box(skin_, nullptr);
    box.SetMessageType(type);
    box.SetTitle(title);
    box.SetMessageText(text);
    return static_cast<int>(box.DoModal());
}

// The list sends the first of these messages and the two slots send the others. The messages carry
// no rows: the handlers fetch them with Take.
LRESULT CLocalLogDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kCheckChanged: OnListCheckChanged(); return 0;
        case kQueryDone: OnQueryDone(); return 0;
        case kFirstRowsDone: OnFirstRowsDone(); return 0;
        default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CLocalLogDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
            case kQuery: OnQuery(); return TRUE;
            case kDelete: OnDelete(); return TRUE;
            case kFirstPage:
            case kPrevPage:
            case kNextPage:
            case kLastPage: OnPage(id); return TRUE;
            default: break;
        }
    }
    if (code == CBN_SELCHANGE && id == kPageSizeList) {
        OnPageSizeChanged();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == kTypeList) {
        OnLogTypeChanged();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Both pickers report here, and idFrom tells which end was changed, because the range is checked
// differently for each. The notification counts as handled even if it came from neither picker.
BOOL CLocalLogDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == DTN_DATETIMECHANGE) {
        if (header->idFrom == kStartPicker) OnStartTimeChanged();
        if (header->idFrom == kEndPicker) OnEndTimeChanged();
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// User and operation filters apply to user logs only. For another type the user goes back to entry
// 0, so a name picked earlier cannot narrow the next query, and placeholder_ takes the place of
// the operations box.
void CLocalLogDlg::OnLogTypeChanged() {
    const bool userLogs = LogTypeCode(types_.GetLBText(types_.GetCurSel())) == kUserLog;
    if (!userLogs) users_.SetCurSel(0);
    users_.EnableWindow(userLogs ? TRUE : FALSE);
    operations_.ShowWindow(userLogs ? SW_SHOW : SW_HIDE);
    hidden_placeholder_.ShowWindow(SW_HIDE);
    placeholder_.ShowWindow(userLogs ? SW_HIDE : SW_SHOW);
}

// Both ends are written back whichever one was changed, so the pickers show exactly the range that
// StartChanged or EndChanged returned.
void CLocalLogDlg::ApplyRange(const TimeRange& range) {
    if (!range.tip.empty()) ShowTip(range.tip);
    SetRange(range.start, range.end);
}

void CLocalLogDlg::OnStartTimeChanged() {
    ApplyRange(StartChanged(StartValue(), EndValue(), clock_(), KeepDays()));
}

void CLocalLogDlg::OnEndTimeChanged() {
    ApplyRange(EndChanged(StartValue(), EndValue(), clock_(), KeepDays()));
}

// One query runs at a time. The controls are disabled first, and each way out has to enable them
// again: a refusal does so here, a started query in OnQueryDone.
void CLocalLogDlg::OnQuery() {
    if (worker_.IsRunning()) {
        OutputDebugStringA("Thread is running!");
        return;
    }
    EnableQueryControls(false);
    const std::string user = users_.GetCurSel() >= 0 ? users_.GetLBText(users_.GetCurSel()) : "";
    const std::string type = types_.GetCurSel() >= 0 ? types_.GetLBText(types_.GetCurSel()) : "";
    // Only one reason is shown, in the order user, type, time range; the range is looked at only
    // if the first two are filled in.
    const char* refusal = user.empty() ? "请选择用户名称" : type.empty() ? "请选择日志类型" : nullptr;
    LocalLogQuery query;
    query.user = user == kAll ? std::string() : user;
    query.type = LogTypeCode(type);
    if (query.type == kUserLog) {
        for (int i = 0; i < operations_.GetCount(); ++i) {
            if (operations_.GetCheck(i) == 0) continue;
            const std::string text = operations_.GetLBText(i);
            // 全部 is item 0, so when it is checked the loop ends before any code is added.
            // Otherwise the codes are summed: 开启视频 (1) and 云台控制 (64) give 65.
            if (text == kAll) break;
            query.operations += OperationCode(text);
        }
    }
    query.begin = StartValue();
    query.end = EndValue();
    if (refusal == nullptr && query.end < query.begin) refusal = "结束日期不能小于开始日期";
    if (refusal != nullptr) {
        ShowTip(refusal);
        EnableQueryControls(true);
        return;
    }
    // The old rows stay on the list while the query runs, but results_ is already empty, so
    // OnDelete finds no entry for their numbers.
    results_.clear();
    query_ = query;
    worker_.Start(query_);
}

// If the slot has nothing to hand over, the page is left untouched. On a failed query the list
// keeps its rows; on an empty one the list is cleared here, because ShowResultPage does not do
// that.
void CLocalLogDlg::OnQueryDone() {
    QueryOutcome outcome;
    if (!worker_.Slot().Take(outcome)) return;
    EnableQueryControls(true);
    if (outcome.result != 0 && outcome.result != kNothingFound) {
        ShowTip("查询日志信息失败");
        return;
    }
    if (!outcome.rows.empty()) {
        results_ = std::move(outcome.rows);
        page_ = 1;
        ShowResultPage(results_);
        return;
    }
    page_text_.SetText("1/1");
    ShowTip("未查到日志信息");
    results_.clear();
    list_.DeleteAllItems();
    delete_button_.EnableWindow(FALSE);
}

// The controls are enabled even when the first load failed, or the page could never be queried.
// Unlike OnQueryDone, this shows no tip for a failed or empty load.
void CLocalLogDlg::OnFirstRowsDone() {
    QueryOutcome outcome;
    if (!purge_.FirstRows().Take(outcome)) return;
    if (outcome.result == 0) {
        results_ = std::move(outcome.rows);
        page_ = 1;
        ShowResultPage(results_);
    }
    EnableQueryControls(true);
}

// Rebuilds the list from the part of rows that page_ selects; callers set page_ within range
// first. With no rows only the page text changes, and a caller that wants an empty list clears it
// itself.
void CLocalLogDlg::ShowResultPage(const std::vector<CLocalLogInfo>& rows) {
    if (rows.empty()) {
        page_text_.SetText("1/1");
        return;
    }
    const int size = PageSize();
    const int count = static_cast<int>(rows.size());
    // Rounds up, so a partly filled last page counts: 120 rows at 50 a page give 169 / 50 = 3.
    page_count_ = (count + size - 1) / size;
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", page_, page_count_);
    page_text_.SetText(text);
    list_.SetRedraw(FALSE);
    list_.DeleteAllItems();
    // Page 2 at 50 rows a page covers positions 50 to 99, numbered 51 to 100 in column 0. The
    // number runs through all the results, so it identifies the row in results_ on whichever page
    // it stands.
    const int first = (page_ - 1) * size;
    for (int i = first; i < count && i < first + size; ++i) {
        const CLocalLogInfo& row = rows[i];
        const int item = list_.GetItemCount();
        std::snprintf(text, sizeof text, "%d", i + 1);
        list_.InsertItem(item, text);
        list_.SetItemText(item, 1, LogTypeText(row.nType));
        list_.SetItemText(item, 2, TimeText(row.nTime).c_str());
        list_.SetItemText(item, 3, row.szDesc.c_str());
        list_.SetItemText(item, 4, row.szNote.c_str());
    }
    // A new page's rows start unchecked, and so does its header's box.
    list_.SetHeaderCheck(false);
    list_.SetRedraw(TRUE);
    list_.Invalidate();
    delete_button_.EnableWindow(FALSE);
}

// Going back from the first page or on from the last returns early, because a redraw would lose
// the checks already set.
void CLocalLogDlg::OnPage(UINT id) {
    switch (id) {
        case kFirstPage: page_ = 1; break;
        case kPrevPage:
            if (page_ <= 1) return;
            --page_;
            break;
        case kNextPage:
            if (page_ >= page_count_) return;
            ++page_;
            break;
        default: page_ = page_count_; break;
    }
    ShowResultPage(results_);
}

void CLocalLogDlg::OnPageSizeChanged() {
    const int size = PageSize();
    const int count = (static_cast<int>(results_.size()) + size - 1) / size;
    // Keeps the page within the new count: page 3 of 120 rows at 50 becomes page 2 at 100. With no
    // results the count is 0 and the page stays 1.
    if (page_ >= count) page_ = std::max(1, count);
    ShowResultPage(results_);
}

// A row counts as checked when its selected state is set. The numbers returned are positions on
// the page shown, not in results_.
std::vector<int> CLocalLogDlg::CheckedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < list_.GetItemCount(); ++i)
        if (list_.GetItemState(i, LVIS_SELECTED) != 0) rows.push_back(i);
    return rows;
}

void CLocalLogDlg::OnListCheckChanged() {
    delete_button_.EnableWindow(CheckedRows().empty() ? FALSE : TRUE);
}

// Exactly the checked rows go, each by its row id: rows between them that are not checked or
// that the filters hid stay in the log.
void CLocalLogDlg::OnDelete() {
    const std::vector<int> checked = CheckedRows();
    if (checked.empty() || business_ == nullptr) return;
    if (ShowMessage("确定删除日志？", "删除日志", CDlgMessage::kQuestion) != IDOK) return;
    std::vector<int> deleted;  // positions in the results
    bool failed = false;
    for (int item : checked) {
        // Column 0 holds the position in results_ plus one. A number outside results_ is skipped,
        // which also covers text that atoi turns into 0.
        const int number = std::atoi(list_.GetItemText(item, 0).c_str());
        if (number < 1 || number > static_cast<int>(results_.size())) continue;
        // One failed deletion does not stop the rest; the failed row stays in results_, and a
        // single tip follows at the end.
        if (business_->DeleteLocalLog(static_cast<long>(results_[number - 1].nId)) == 0)
            deleted.push_back(number - 1);
        else
            failed = true;
    }
    // Erasing from the highest position down keeps the lower ones valid. Erasing 3 before 7 would
    // move the row at 7 to 6, and the wrong one would go.
    std::sort(deleted.rbegin(), deleted.rend());
    for (int index : deleted) results_.erase(results_.begin() + index);
    if (failed) ShowTip("删除日志失败");
    const int size = PageSize();
    const int count = std::max(1, (static_cast<int>(results_.size()) + size - 1) / size);
    // Deleting can empty the last page: with 101 rows at 50 a page, removing the only row of page
    // 3 leaves two pages, and the view falls back to page 2.
    page_ = std::min(page_, count);
    if (results_.empty()) {
        list_.DeleteAllItems();
        page_count_ = 1;
        page_text_.SetText("1/1");
        delete_button_.EnableWindow(FALSE);
        return;
    }
    ShowResultPage(results_);
}

}  // namespace ledra
