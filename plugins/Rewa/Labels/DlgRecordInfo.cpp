/*
 * Shows what the queries found, as record bars or as a list of labels, depending on
 * g_nPlaybackTabMode. Results arrive by window through SetRecordInfo and SetRecordMark, are stored
 * in records_ or marks_ whatever the mode, and reach the bar at once if their mode is the current
 * one. SetMode redraws the bar from the stored results after a change of mode. A click on a
 * label's icon comes back as a window message carrying the row, which rows_ maps to the label and
 * its playback window.
 */
#include "plugins/Rewa/Labels/DlgRecordInfo.h"

#include <mutex>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/ResourceModule.h"
#include "UiKit/SkinXml.h"
#include "plugins/Rewa/Hub/RecordSpan.h"
#include "plugins/Rewa/RewaGlobals.h"

namespace rewa {

// The last column takes what the integer division leaves, so the widths add up to w: 503 gives
// 200, 100, 100 and 103.
std::vector<int> LabelColumnWidths(int w) {
    const int fifth = w / 5;
    return {2 * fifth, fifth, fifth, w - 4 * fifth};
}

}  // namespace rewa

namespace {

constexpr UINT kLabelsTabImage = 143;
constexpr UINT kPlayStrip = 227;

}  // namespace

CDlgRecordInfo::CDlgRecordInfo() : CDialog(kTemplateId) {
    static std::once_flag once;
    // The template registration is shared by the process, so it runs for the first dialog object
    // and not again for later ones.
    std::call_once(once, [] { RegisterDialogTemplate(kTemplateId, DialogTemplate{WS_CHILD, 0, 0, 0}); });
}

CDlgRecordInfo::~CDlgRecordInfo() = default;

BOOL CDlgRecordInfo::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgRecordInfo::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    // Preset, so that the background has a defined colour if the skin leaves the style untouched.
    style.bkColor = SkinColor{36, 38, 42};
    SkinXml::GetInstance()->GetWindowStyle("Function", "PlayBack", "RecordInfo", style);
    background_ = style.bkColor.ToColorRef();

    ButtonStyle tabStyle;
    SkinXml::GetInstance()->GetButtonStyle("Function", "PlayBack", "LableButton", tabStyle);
    const std::pair<UINT, const char*> tabs[] = {{kLabelsTab, "标签信息"}, {kBarsTab, "关联录像信息"}};
    for (const auto& [id, caption] : tabs) {
        CPngButton& tab = Tab(id);
        // Created empty and without WS_VISIBLE: LayoutControls gives the buttons their places and
        // SetMode shows them in label mode.
        tab.Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, id);
        tab.LoadImageFromResource(skin_, kLabelsTabImage);
        tab.SetTextFont(tabStyle.fontFace.c_str(), tabStyle.fontSize,
                        tabStyle.textColor.ToColorRef());
        tab.SetButtonText(caption);
        tab.SetTextLeftMargin(0);
    }

    list_.Create(WS_CHILD | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | WS_BORDER,
                 CRect(0, 0, 0, 0), this, kListId);
    list_.ShowWindow(SW_HIDE);
    // The list reports a click on an image with this message; WindowProc takes the row from
    // wParam.
    list_.SetImageClickMessage(kPlayLabelMessage);
    ListCtrlStyle listStyle;
    // The list cuts its strip from the resource module: the skin's, for this once.
    const HMODULE previous = AfxGetResourceHandle();
    // The setting outlives this function, so the previous module must be put back after the last
    // LoadImages; an early return in between would leave the skin's module in force.
    AfxSetResourceHandle(skin_);
    if (SkinXml::GetInstance()->GetListCtrlStyle("Base", "ListCtrl", "ImageList", listStyle)) {
        list_.LoadImages(kPlayStrip, 2, listStyle.imageMaskColor.ToColorRef());
        // A height of zero or less counts as not given and leaves the list's own row height.
        if (listStyle.rowHeight > 0) list_.SetRowHeight(listStyle.rowHeight);
        list_.SetBkColor(listStyle.bkColor.ToColorRef());
        list_.SetTextColor(listStyle.cellTextColor.ToColorRef());
        list_.SetHeaderTextColor(listStyle.headerTextColor.ToColorRef());
        // The header band too, which else kept the list's own blue in the dark skin.
        list_.SetHeaderBackground(listStyle.headerGradient.left, listStyle.headerGradient.top,
                                  listStyle.headerGradient.right, listStyle.headerGradient.bottom);
        list_.SetHeaderFont(listStyle.headerFontHeight, 0);
        list_.SetTextFont(listStyle.cellFontHeight, 0);
        list_.SetSelectedColor(listStyle.selectedRowColor.ToColorRef());
    } else {
        // Without a skin style the play strip is still needed; magenta serves as its mask colour
        // and the list keeps its own colours.
        list_.LoadImages(kPlayStrip, 2, RGB(255, 0, 255));
    }
    AfxSetResourceHandle(previous);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const char* headings[] = {"标签信息", "开始时间", "结束时间", "回放录像"};
    for (int i = 0; i < 4; ++i) list_.InsertColumn(i, headings[i], LVCFMT_CENTER, 100, i);

    bar_ = std::make_unique<CRecordInfoBar>();
    // The bar takes the business pointer as it is now, so SetBusiness and SetSkinModule must be
    // called before Create.
    bar_->SetBusiness(business_);
    bar_->Create(CRect(0, 0, 0, 0), this, skin_, kBarId);
    bar_->ShowWindow(SW_SHOW);
    return TRUE;
}

void CDlgRecordInfo::OnDestroy() {
    CDialog::OnDestroy();
    // The bar's window goes before its object. From here on HasBar is false, so results that still
    // arrive are stored but not drawn.
    if (bar_ != nullptr) bar_->DestroyWindow();
    bar_.reset();
    ClearLabels();
}

void CDlgRecordInfo::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgRecordInfo::LayoutControls() {
    // A size message can come before OnInitDialog has made the controls, hence this test and the
    // one on each control's handle.
    if (GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    if (g_nPlaybackTabMode == kLabelQueryMode) {
        if (labelsTab_.GetSafeHwnd() != 0) labelsTab_.MoveWindow(c.left, c.top + 3, 90, 21);
        if (barsTab_.GetSafeHwnd() != 0) barsTab_.MoveWindow(c.left + 95, c.top + 3, 90, 21);
        if (list_.GetSafeHwnd() != 0) {
            // Redrawing is held back over the move and the four width changes, then done once by
            // the Invalidate below.
            list_.SetRedraw(FALSE);
            list_.MoveWindow(CRect(c.left, c.top + 24, c.right, c.bottom));
            const std::vector<int> widths = rewa::LabelColumnWidths(c.Width());
            for (int i = 0; i < 4; ++i) list_.SetColumnWidth(i, widths[i]);
            list_.SetRedraw(TRUE);
            Invalidate(FALSE);
        }
    }
    // The bar keeps its height at the bottom edge in both modes. MainLayout gives this dialog 133
    // pixels in general mode, which the bar fills, and 157 in label mode, where its top is 157 -
    // 133 = 24, the same as the list's.
    if (HasBar()) bar_->MoveWindow(CRect(c.left, c.bottom - kBarHeight, c.right, c.bottom));
}

// List and bar share one area, so showing one must hide the other; the buttons' selected state
// follows.
void CDlgRecordInfo::ShowLabels(bool labels) {
    labelsTab_.SetSelected(labels);
    barsTab_.SetSelected(!labels);
    if (list_.GetSafeHwnd() != 0) list_.ShowWindow(labels ? SW_SHOW : SW_HIDE);
    if (HasBar()) bar_->ShowWindow(labels ? SW_HIDE : SW_SHOW);
}

// Reads the global mode, so the caller changes g_nPlaybackTabMode first. A mode other than these
// two leaves the controls' visibility alone, but the bar is still emptied by ShowModeBars.
void CDlgRecordInfo::SetMode() {
    if (g_nPlaybackTabMode == kGeneralQueryMode) {
        labelsTab_.ShowWindow(SW_HIDE);
        barsTab_.ShowWindow(SW_HIDE);
        labelsTab_.SetSelected(false);
        barsTab_.SetSelected(false);
        if (list_.GetSafeHwnd() != 0) list_.ShowWindow(SW_HIDE);
        if (HasBar()) bar_->ShowWindow(SW_SHOW);
    } else if (g_nPlaybackTabMode == kLabelQueryMode) {
        labelsTab_.ShowWindow(SW_SHOW);
        barsTab_.ShowWindow(SW_SHOW);
        ShowLabels(true);
    }
    ShowModeBars();
    LayoutControls();
}

BOOL CDlgRecordInfo::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kLabelsTab: ShowLabels(true); return TRUE;
    case kBarsTab: ShowLabels(false); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

LRESULT CDlgRecordInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPlayLabelMessage) {
        OnPlayLabel(static_cast<int>(wParam));
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Each tab keeps what it found: back on the other tab its own bars come back.
void CDlgRecordInfo::ClearRecordInfo() {
    // The store is emptied in either mode; the bar is left alone in label mode because it then
    // shows labels.
    records_.clear();
    if (HasBar() && g_nPlaybackTabMode == kGeneralQueryMode) bar_->ClearRecords();
}

void CDlgRecordInfo::SetRecordInfo(int window, const std::vector<KvDOMAIN::RecordInfo>& records) {
    // Replaces the window's earlier records; those of other windows stay until ClearRecordInfo.
    records_[window] = records;
    if (HasBar() && g_nPlaybackTabMode == kGeneralQueryMode) bar_->SetRecordInfo(window, records);
}

void CDlgRecordInfo::ClearRecordMark() {
    ClearLabels();
    marks_.clear();
    if (HasBar() && g_nPlaybackTabMode == kLabelQueryMode) bar_->ClearRecords();
}

void CDlgRecordInfo::SetRecordMark(int window, const std::vector<KvDOMAIN::RecordMark>& marks) {
    // Rows are appended to the list while marks_ holds one set per window, so a new query calls
    // ClearRecordMark before its first results.
    AddLabels(window, marks);
    marks_[window] = marks;
    if (HasBar() && g_nPlaybackTabMode == kLabelQueryMode) bar_->SetRecordMark(window, marks);
}

void CDlgRecordInfo::ShowModeBars() {
    if (!HasBar()) return;
    // Emptied first, or windows that have results in the other mode alone would keep their bars.
    bar_->ClearRecords();
    if (g_nPlaybackTabMode == kGeneralQueryMode) {
        for (const auto& [window, records] : records_) bar_->SetRecordInfo(window, records);
    } else if (g_nPlaybackTabMode == kLabelQueryMode) {
        for (const auto& [window, marks] : marks_) bar_->SetRecordMark(window, marks);
    }
}

void CDlgRecordInfo::AddLabels(int window, const std::vector<KvDOMAIN::RecordMark>& marks) {
    // Without a list window neither rows nor rows_ grow, which keeps the two in step; marks_ still
    // receives the labels for the bar.
    if (list_.GetSafeHwnd() == 0 || marks.empty()) return;
    int row = list_.GetItemCount();
    for (const KvDOMAIN::RecordMark& m : marks) {
        list_.InsertItem(row, m.MarkName.c_str());
        list_.SetItemText(row, 1, m.StartTime.c_str());
        list_.SetItemText(row, 2, m.EndTime.c_str());
        list_.SetItemImage(row, 3, 1);
        // Pushed in the same order as the list rows, so rows_[n] belongs to list row n. Sorting or
        // removing rows in the list alone would make the icon play another label.
        rows_.push_back(LabelRow{m, window});
        ++row;
    }
}

void CDlgRecordInfo::ClearLabels() {
    // Cleared together with the list, as their indexes must match. The handle test matters in
    // OnDestroy, where the list's window may be gone.
    rows_.clear();
    if (list_.GetSafeHwnd() != 0) list_.DeleteAllItems();
}

// A label whose times do not parse plays nothing.
void CDlgRecordInfo::OnPlayLabel(int row) {
    // Switches to the bars before the row is checked, so the tab changes even when nothing can be
    // played.
    ShowLabels(false);
    // The row comes from a message and may no longer exist after ClearLabels.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const LabelRow& r = rows_[row];
    long start = 0, end = 0;
    if (!ParseLabelSeconds(r.mark.StartTime, &start) || !ParseLabelSeconds(r.mark.EndTime, &end))
        return;
    // The casts lose nothing: ParseLabelSeconds refuses negative values and years after 2105.
    if (HasBar()) bar_->PlayRecord(r.window, static_cast<uint32_t>(start), static_cast<uint32_t>(end));
}

void CDlgRecordInfo::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

// Reports the background as erased without drawing, since OnPaint fills the whole client area;
// erasing first would flicker.
BOOL CDlgRecordInfo::OnEraseBkgnd(CDC*) { return TRUE; }
