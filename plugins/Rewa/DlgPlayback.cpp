/*
 * Assembles the playback page from its tabs, the device panel, two query panels, the grid, the
 * control bar and the record information panel, and keeps them in step. g_nPlaybackTabMode decides
 * which query panel is shown and which results are accepted. Results arrive through the
 * RecordInfoHub listener calls and are passed to the time axis, the information panel and the
 * grid. Panels that could not be created stay null, so they are checked before use. Panels are
 * created before the page starts listening and torn down after it stops.
 */
#include "plugins/Rewa/DlgPlayback.h"

#include <cstring>

#include "Business/IBusiness.h"
#include "UiKit/SkinXml.h"
#include "plugins/Rewa/Bars/DlgPlayBackCtrlBar.h"
#include "plugins/Rewa/Grid/DlgPlaybackView.h"
#include "plugins/Rewa/Hub/RecordInfoHub.h"
#include "plugins/Rewa/Hub/RecordSpan.h"
#include "plugins/Rewa/Axis/TimeAxisManager.h"
#include "plugins/Rewa/Labels/DlgRecordInfo.h"
#include "plugins/Rewa/Panel/DlgPlaybackGroup.h"
#include "plugins/Rewa/Query/DlgRecordGeneralQuery.h"
#include "plugins/Rewa/Query/DlgRecordLabelQuery.h"
#include "Common/Technic/TimeText.h"
#include "plugins/Rewa/MainLayout.h"
#include "plugins/Rewa/RewaGlobals.h"
#include "plugins/Rewa/RewaTemplates.h"

namespace {

constexpr int kPlaybackClientRight = 2;
constexpr UINT kPageTabImage = 142;
// PlayRemoteRecord returns this when it is given an empty map.
constexpr int kNoRecords = -14;

struct TabSpec {
    UINT id;
    const char* caption;
    bool visible, selected;
};
// The label tab takes the place of the hidden event tab: it is the way into label mode.
constexpr TabSpec kTabs[] = {{CDlgPlayback::kGeneralTab, "常规回放", true, true},
                             {CDlgPlayback::kLabelTab, "标签回放", true, false},
                             {CDlgPlayback::kEventTab, "事件回放", false, false},
                             {CDlgPlayback::kSegmentTab, "分段回放", false, false}};

KvDOMAIN::RecordInfo ToRecordInfo(const HLV_DATA_TYPE::RECORD_INFO& r) {
    KvDOMAIN::RecordInfo info;
    // Copies as many bytes as the target field holds, so the source field must be at least that
    // long.
    std::memcpy(info.DeviceID, r.DeviceID, sizeof info.DeviceID);
    info.Type = 0;
    info.SearchTarget = r.Target;
    info.StartTime = r.StartTime;
    info.EndTime = r.EndTime;
    return info;
}

}  // namespace

CDlgPlayback::CDlgPlayback() : CPlugInPage(rewa::kPlaybackTemplate, SkinColor{36, 38, 42}) {
    rewa::RegisterRewaTemplates();
}

// OnDestroy removes the listener too. Doing it here covers a page deleted without that call, which
// would otherwise leave the hub with a dangling pointer.
CDlgPlayback::~CDlgPlayback() { RecordInfoHub::GetInstance()->RemoveListener(this); }

BOOL CDlgPlayback::Create(CWnd* parent) { return CDialog::Create(rewa::kPlaybackTemplate, parent); }

BOOL CDlgPlayback::OnInitDialog() {
    CPlugInPage::OnInitDialog();
    CreatePanels();
    // Listening starts after the panels exist, so the first results already find them.
    RecordInfoHub::GetInstance()->AddListener(this);
    return TRUE;
}

// Each panel gets its business and skin before Create, since its controls are built during
// creation. It moves into its member only if Create succeeds; otherwise the local pointer deletes
// it and the member stays null. The panels start with an empty rectangle and get their real one
// from LayoutPanels.
void CDlgPlayback::CreatePanels() {
    ButtonStyle style;
    SkinXml::GetInstance()->GetButtonStyle("Function", "PlayBack", "LableButton", style);
    for (const TabSpec& s : kTabs) {
        CPngButton& tab = TabButton(s.id);
        tab.Create("", WS_CHILD | (s.visible ? WS_VISIBLE : 0) | BS_OWNERDRAW | BS_MULTILINE,
                   CRect(0, 0, 0, 0), this, s.id);
        tab.LoadImageFromResource(skin_, kPageTabImage);
        tab.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef());
        tab.SetButtonText(s.caption);
        tab.SetTextRightMargin(10);
        tab.SetSelected(s.selected);
    }
    auto panel = std::make_unique<CDlgPlaybackGroup>();
    panel->SetBusiness(business_);
    panel->SetSkinModule(skin_);
    if (panel->Create(this)) {
        panel->MoveWindow(0, 0, 0, 0);
        panel->ShowWindow(SW_SHOW);
        device_panel_ = std::move(panel);
        g_pDlgPlaybackGroup = device_panel_.get();
    }
    auto general = std::make_unique<CDlgRecordGeneralQuery>();
    general->SetBusiness(business_);
    general->SetSkinModule(skin_);
    if (general->Create(this)) {
        general->MoveWindow(0, 0, 0, 0);
        general->ShowWindow(SW_SHOW);
        general_query_ = std::move(general);
    }
    auto labels = std::make_unique<CDlgRecordLabelQuery>();
    labels->SetBusiness(business_);
    labels->SetSkinModule(skin_);
    if (labels->Create(this)) {
        labels->MoveWindow(0, 0, 0, 0);
        // Starts hidden to match the tab table, where the general tab is the selected one.
        labels->ShowWindow(SW_HIDE);
        label_query_ = std::move(labels);
    }
    auto view = std::make_unique<CDlgPlaybackView>();
    view->SetBusiness(business_);
    view->SetSkinModule(skin_);
    view->SetPage(this);
    // Published before the window is made: its windows and the bar look for each other.
    g_pDlgPlaybackView = view.get();
    if (view->Create(this)) {
        view->MoveWindow(0, 0, 0, 0);
        view->ShowWindow(SW_SHOW);
        view_ = std::move(view);
    } else {
        // The local pointer deletes the failed grid when this method ends, so the global must not
        // go on pointing at it.
        g_pDlgPlaybackView = nullptr;
    }
    // Made after the grid, because the bar's OnInitDialog reads the grid's current state through
    // g_pDlgPlaybackView.
    auto bar = std::make_unique<CDlgPlayBackCtrlBar>();
    bar->SetSkinModule(skin_);
    if (bar->Create(this)) {
        bar->MoveWindow(0, 0, 0, 0);
        bar->ShowWindow(SW_SHOW);
        ctrl_bar_ = std::move(bar);
        g_pDlgPlayBackCtrlBar = ctrl_bar_.get();
    }
    auto info = std::make_unique<CDlgRecordInfo>();
    info->SetBusiness(business_);
    info->SetSkinModule(skin_);
    if (info->Create(this)) {
        info->MoveWindow(0, 0, 0, 0);
        info->ShowWindow(SW_SHOW);
        record_info_ = std::move(info);
        record_info_->SetMode();
    }
}

bool CDlgPlayback::RecordInfoExists() const {
    return record_info_ != nullptr && record_info_->GetSafeHwnd() != 0;
}

bool CDlgPlayback::ViewExists() const { return view_ != nullptr && view_->GetSafeHwnd() != 0; }

int CDlgPlayback::CheckModuleRight() {
    // Without a business object there is nobody to ask, so the right counts as denied.
    if (business_ == nullptr) return kPlugInRightDenied;
    return static_cast<int>(business_->JudegeClientPrivilege(kPlaybackClientRight));
}

void CDlgPlayback::ShowPanels(bool show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    // Just the query panel of the current mode follows the page; showing both would put them on
    // top of each other, as they share one rectangle.
    if (g_nPlaybackTabMode == kGeneralQueryMode && Exists(general_query_))
        general_query_->ShowPanel(show);
    if (g_nPlaybackTabMode == kLabelQueryMode && Exists(label_query_))
        label_query_->ShowPanel(show);
    if (ViewExists()) view_->ShowWindows(show);
    if (Exists(device_panel_)) device_panel_->ShowPanel(show);
}

int CDlgPlayback::OpenWnd() {
    if (Exists(device_panel_)) device_panel_->OpenWnd();
    if (view_ != nullptr) view_->PageEntered();
    return 0;
}

void CDlgPlayback::NotifyClose() {
    if (device_panel_ != nullptr) device_panel_->NotifyClose();
}

int CDlgPlayback::CloseWnd() {
    if (ViewExists()) view_->PageLeft();
    return 0;
}

// Looks at the host's messages without consuming them: the result is 0 even after Escape has been
// handled, and -1 for a null message.
int CDlgPlayback::PreTranslateHostMessage(const MSG* msg) {
    if (msg == nullptr) return -1;
    if (!ViewExists()) return 0;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        view_->SetFullScreen(false);
    } else if (msg->message == WM_MOVE) {
        // The float bars do not follow a move by themselves, so the grid is asked to move them.
        view_->MoveFloatBars();
    }
    return 0;
}

// Plays lists of records given per window. The page goes to the general tab first, even for an
// empty map, because OnRecordInfo drops results in the other mode.
int CDlgPlayback::PlayRemoteRecord(const PlayRecordMap& records) {
    OnTabCommand(kGeneralTab);
    if (records.empty()) return kNoRecords;
    const int count = static_cast<int>(records.size());
    // The layout is changed only when it has too few windows. Five entries in a layout of four ask
    // for a larger one; in a layout of nine they leave it as it is. The count is the number of map
    // entries, not the highest window number.
    if (ViewExists() && count > CDlgPlaybackView::WindowCountOf(view_->GetLayout()))
        view_->SetLayoutForCount(count);
    for (const auto& [window, list] : records) {
        std::vector<KvDOMAIN::RecordInfo> infos;
        for (const HLV_DATA_TYPE::RECORD_INFO& r : list) infos.push_back(ToRecordInfo(r));
        RecordInfoHub::GetInstance()->SetRecordInfo(window, infos);
        RecordSpanSeconds span;
        // A list without a usable span is still handed to the hub, but its window is not started;
        // the loop goes on with the next one.
        if (ViewExists() && SpanOfRecords(infos, &span))
            view_->PlayWindow(window, span.start, span.end);
    }
    return 0;
}

void CDlgPlayback::SetFullScreen(bool on) {
    // A repeated request ends here, so the parent is told of real changes only.
    if (on == full_screen_) return;
    const int show = on ? SW_HIDE : SW_SHOW;
    // Just these two tabs, because the other two are created hidden and SW_SHOW on the way back
    // would reveal them.
    for (UINT tab : {kGeneralTab, kLabelTab})
        if (TabButton(tab).GetSafeHwnd() != 0) TabButton(tab).ShowWindow(show);
    if (ctrl_bar_ != nullptr && ctrl_bar_->GetSafeHwnd() != 0) ctrl_bar_->ShowWindow(show);
    if (RecordInfoExists()) record_info_->ShowWindow(show);
    if (Exists(device_panel_)) device_panel_->ShowWindow(show);
    // The query panel of the other mode is left alone, so leaving full screen does not bring it up
    // over the current one.
    if (g_nPlaybackTabMode == kGeneralQueryMode && Exists(general_query_))
        general_query_->ShowPanel(!on);
    if (g_nPlaybackTabMode == kLabelQueryMode && Exists(label_query_)) label_query_->ShowPanel(!on);
    // Must be set before the message is sent: SendMessage waits for the parent, and if the parent
    // resizes the page meanwhile, LayoutPanels has to see the new state.
    full_screen_ = on;
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_PLUGIN_FULLSCREEN, on ? 1 : 0, 0);
}

void CDlgPlayback::OnTabCommand(UINT id) {
    switch (id) {
    case kGeneralTab:
        // Choosing the current mode again changes nothing and skips the new layout.
        if (g_nPlaybackTabMode == kGeneralQueryMode) return;
        TabButton(kGeneralTab).SetSelected(true);
        for (UINT tab : {kLabelTab, kEventTab, kSegmentTab}) TabButton(tab).SetSelected(false);
        if (Exists(general_query_)) general_query_->ShowPanel(true);
        if (Exists(label_query_)) label_query_->ShowPanel(false);
        g_nPlaybackTabMode = kGeneralQueryMode;
        break;
    case kLabelTab:
        if (g_nPlaybackTabMode == kLabelQueryMode) return;
        for (UINT tab : {kGeneralTab, kEventTab, kSegmentTab}) TabButton(tab).SetSelected(false);
        TabButton(kLabelTab).SetSelected(true);
        if (Exists(general_query_)) general_query_->ShowPanel(false);
        if (Exists(label_query_)) label_query_->ShowPanel(true);
        g_nPlaybackTabMode = kLabelQueryMode;
        break;
    case kEventTab:
    case kSegmentTab:
        for (UINT tab : {kGeneralTab, kEventTab, kSegmentTab}) TabButton(tab).SetSelected(tab == id);
        break;
    default: return;
    }
    // Runs after the mode has been switched, because the layout is computed from
    // g_nPlaybackTabMode.
    LayoutPanels();
    if (RecordInfoExists()) record_info_->SetMode();
}

BOOL CDlgPlayback::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // The test is a range, so other controls of the page must keep their ids outside it; an id
    // inside would be consumed here even if OnTabCommand does not know it.
    if (id >= kGeneralTab && id <= kSegmentTab) {
        OnTabCommand(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgPlayback::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PLUGIN_REDOCKED) {
        if (ViewExists()) view_->SetKeepPlaying(true);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Asks MainLayout for the rectangles and moves whatever exists. It may run before the panels are
// made, for example from an early size message, as each one is checked first.
void CDlgPlayback::LayoutPanels() {
    if (GetSafeHwnd() == 0) return;
    CRect client;
    GetClientRect(&client);
    const rewa::MainPlaces p = rewa::MainLayout(client, g_nPlaybackTabMode, full_screen_);
    const UINT ids[] = {kGeneralTab, kEventTab, kSegmentTab};
    for (int i = 0; i < 3; ++i) {
        if (TabButton(ids[i]).GetSafeHwnd() != 0) TabButton(ids[i]).MoveWindow(&p.tabs[i]);
    }
    // The label tab gets the rectangle of the hidden event tab, which is also the second entry of
    // ids.
    if (TabButton(kLabelTab).GetSafeHwnd() != 0) TabButton(kLabelTab).MoveWindow(&p.tabs[1]);
    if (Exists(device_panel_)) device_panel_->MoveWindow(&p.devicePanel);
    if (Exists(general_query_)) general_query_->MoveWindow(&p.query);
    // Both query panels get the same rectangle, so switching tabs needs no more than showing one
    // and hiding the other.
    if (Exists(label_query_)) label_query_->MoveWindow(&p.query);
    if (ViewExists()) view_->MoveWindow(&p.grid);
    if (ctrl_bar_ != nullptr && ctrl_bar_->GetSafeHwnd() != 0) ctrl_bar_->MoveWindow(&p.ctrlBar);
    if (RecordInfoExists()) record_info_->MoveWindow(&p.recordInfo);
    Invalidate();
}

void CDlgPlayback::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutPanels();
}

void CDlgPlayback::OnDestroy() {
    CDialog::OnDestroy();
    // Stops the hub's calls before the panels go, so that no result reaches a page that is half
    // torn down.
    RecordInfoHub::GetInstance()->RemoveListener(this);
    if (view_ != nullptr) view_->DestroyWindow();
    if (ctrl_bar_ != nullptr) ctrl_bar_->DestroyWindow();
    if (record_info_ != nullptr) record_info_->DestroyWindow();
    record_info_.reset();
    if (general_query_ != nullptr) general_query_->DestroyWindow();
    general_query_.reset();
    if (label_query_ != nullptr) label_query_->DestroyWindow();
    label_query_.reset();
    if (device_panel_ != nullptr) device_panel_->DestroyWindow();
    device_panel_.reset();
    g_pDlgPlaybackGroup = nullptr;
    g_pDlgPlaybackView = nullptr;
    g_pDlgPlayBackCtrlBar = nullptr;
    // The grid and the bar lose their windows first but are deleted last, after their globals are
    // cleared. The bar calls the grid through its global, and code run while the other panels are
    // destroyed can still find both objects alive.
    view_.reset();
    ctrl_bar_.reset();
}

// The hub calls these on the GUI thread: the query panels hand their results over to it.
void CDlgPlayback::OnRecordInfoClear() {
    // Resets the axis along with the lists, so that it does not keep the time of records that are
    // gone.
    TimeAxisManager::GetInstance()->SetStartTime(0);
    if (RecordInfoExists()) record_info_->ClearRecordInfo();
    if (ViewExists()) view_->ClearAllRecords();
}

void CDlgPlayback::OnRecordInfo(int window, std::vector<KvDOMAIN::RecordInfo>& records) {
    // Results that arrive after a switch to label mode are dropped, and so are empty lists, which
    // therefore do not clear what is shown.
    if (g_nPlaybackTabMode != kGeneralQueryMode || records.empty()) return;
    // From the smallest start to the largest end: the platform's pages need not come in time
    // order, and first-to-last would then be a span turned inside out.
    RecordSpanSeconds span;
    // Without a usable span the axis stays where it is, but the records are still passed on.
    if (SpanOfRecords(records, &span))
        TimeAxisManager::GetInstance()->SetCentreTime(static_cast<uint32_t>(span.Centre()));
    if (RecordInfoExists()) record_info_->SetRecordInfo(window, records);
    if (ViewExists()) view_->SetWindowRecordInfo(window, records);
}

// The counterpart of OnRecordInfoClear for label mode: the information panel drops its marks,
// while the grid is cleared by the same call.
void CDlgPlayback::OnRecordMarkClear() {
    TimeAxisManager::GetInstance()->SetStartTime(0);
    if (RecordInfoExists()) record_info_->ClearRecordMark();
    if (ViewExists()) view_->ClearAllRecords();
}

void CDlgPlayback::OnRecordMark(int window, std::vector<KvDOMAIN::RecordMark>& marks) {
    // The mirror of the test in OnRecordInfo: marks count in label mode only, so the two kinds of
    // result do not mix on the axis and in the grid.
    if (g_nPlaybackTabMode != kLabelQueryMode || marks.empty()) return;
    RecordSpanSeconds span;
    if (SpanOfMarks(marks, &span))
        TimeAxisManager::GetInstance()->SetCentreTime(static_cast<uint32_t>(span.Centre()));
    if (RecordInfoExists()) record_info_->SetRecordMark(window, marks);
    if (ViewExists()) view_->SetWindowRecordMark(window, marks);
}
