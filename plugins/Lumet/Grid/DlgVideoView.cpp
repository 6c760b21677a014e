/*
 * Keeps the panes in numbered slots and turns a layout mode into their places on screen. A change
 * of mode makes missing panes, then CalcLayout writes a rectangle into each slot and ApplyLayout
 * moves, shows or hides the windows; OnSize repeats the last two steps. Panes report mouse actions
 * as window messages, and WindowProc turns them into selection, maximising, dragging and cursor
 * notices to the page. Play status and business notices arrive through the same WindowProc and so
 * run on the GUI thread. Three workers also act on the grid, and OnDestroy stops each of them
 * before the pane windows go.
 */
#include "plugins/Lumet/Grid/DlgVideoView.h"

#include <cstdlib>
#include <cstring>

#include "Business/IBusiness.h"
#include "Business/Settings.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Pen.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Bars/DlgLiveVideoCtrBarFloat.h"
#include "plugins/Lumet/Ptz/DlgPtzCtrl.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/LiveViewNotices.h"
#include "plugins/Lumet/LumetTemplates.h"

namespace {

// Larger layouts make their further panes in SetLayoutMode.
constexpr int kPanesAtStart = 4;

// A zeroed rectangle counts as empty, so a slot without a place in the layout is hidden and gets
// no frame.
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

CDlgVideoView::CDlgVideoView()
    : CDialog(lumet::kVideoViewTemplate), m_pCycleThread(std::make_unique<CycleThread>()) {
    lumet::RegisterLumetTemplates();
    // Both workers get callbacks that capture this grid, so they must be stopped before it goes.
    // They share m_guiCalls, which is declared ahead of them and therefore outlives them.
    m_pResetThread = std::make_unique<lumet::PreviewResetThread>(
        m_guiCalls, [this](int pane, const std::string& camera) {
            return ReopenInPane(pane, camera.c_str());
        });
    m_pStatusThread = std::make_unique<lumet::PreviewStatusThread>(
        m_guiCalls, [this](const std::string& camera, int event) {
            // Without a device panel the answer is false, the same as for a state the tree could
            // not take yet.
            return m_pCameraTree != nullptr && m_pCameraTree->UpdateCameraState(camera.c_str(), event);
        });
}

CDlgVideoView::~CDlgVideoView() {
    // OnDestroy stops the workers too; this covers a grid whose window was never made or
    // destroyed. It has to happen in the destructor's body, while the members they use still
    // exist.
    m_pCycleThread->Stop();
    m_pResetThread->StopThread();
    m_pStatusThread->StopThread();
}

BOOL CDlgVideoView::Create(CWnd* parent) {
    return CDialog::Create(lumet::kVideoViewTemplate, parent);
}

BOOL CDlgVideoView::OnInitDialog() {
    CDialog::OnInitDialog();
    const SkinXml* skin = SkinXml::GetInstance();
    // The styles are read before any pane is made, since CreateVideoWnd passes the background
    // colour on.
    skin->GetViewStyle("Base", "Dialog", "DlgVideoView", m_viewStyle);
    skin->GetPlayChildWndStyle("Base", "Wnd", "PlayChildWnd", m_paneStyle);
    m_statusTask.Start(GetSafeHwnd());
    // The status task is started before the notices receive its address. OnDestroy undoes this in
    // reverse: detach first, then stop.
    lumet::LiveViewNotices::Instance().Attach(GetSafeHwnd(), &m_statusTask);
    // Uses the business pointer as it is now, so SetBusiness has to come before Create.
    lumet::LiveViewNotices::Register(m_pBusiness);
    m_pInfoTip = std::make_unique<CDlgCommonInfoTip>(nullptr);
    // A tip without a window is dropped, so a non-null m_pInfoTip has had its window made.
    if (!m_pInfoTip->CreateTip(nullptr)) m_pInfoTip.reset();
    CreatePtzPanel();
    CreateFloatCtrlBar();
    for (int number = 1; number <= kPanesAtStart; ++number) CreateVideoWnd(number, true);
    m_layout.SetMode(2);
    CalcLayout();
    ApplyLayout();
    m_layout.Select(1);
    // Comes last, when the panes a cycle would switch are there.
    m_pCycleThread->SetCallback(this);
    return TRUE;
}

bool CDlgVideoView::CreateVideoWnd(int number, bool barsNow) {
    // Pane numbers start at 1 and slots at 0, so pane 1 lives in m_slots[0]; the check keeps the
    // index inside the array.
    if (number < 1 || number > lumet::kMaxPanes) return false;
    std::lock_guard<std::mutex> guard(m_createLock);
    Slot& slot = m_slots[number - 1];
    if (slot.pWnd != nullptr) return true;
    auto pane = std::make_unique<CLiveVideoWnd>();
    pane->SetBusiness(m_pBusiness);
    // The result speaks for the number, not for the pane: after a failed Create the slot stays
    // empty, GetVideoWnd gives null for it, and a later call tries again.
    if (!pane->Create(this, number, m_paneStyle.bkColor.ToColorRef(), barsNow)) return true;
    pane->SetNumber(number);
    pane->SetProc(this);
    // The new pane has no place until the next CalcLayout.
    slot.rc = RECT{};
    slot.pWnd = std::move(pane);
    return true;
}

CLiveVideoWnd* CDlgVideoView::GetVideoWnd(int paneNumber) const {
    if (paneNumber < 1 || paneNumber > lumet::kMaxPanes) return nullptr;
    CLiveVideoWnd* pane = m_slots[paneNumber - 1].pWnd.get();
    // The window is checked as well, because a pane object stays in its slot after its window was
    // destroyed.
    return pane != nullptr && pane->GetSafeHwnd() != 0 ? pane : nullptr;
}

void CDlgVideoView::SetLayoutMode(int mode, bool barsNow) {
    // The panes come before the calculation, which takes account only of slots with a window. A
    // smaller mode removes no pane; ApplyLayout hides those left without a place.
    for (int number = 1; number <= lumet::PaneCount(mode); ++number)
        CreateVideoWnd(number, barsNow);
    m_layout.SetMode(mode);
    CalcLayout();
    ApplyLayout();
}

void CDlgVideoView::GetLayoutMode(int* mode, int* count) const {
    if (mode != nullptr) *mode = m_layout.CountedMode();
    if (count != nullptr) *count = m_layout.WndCount();
}

void CDlgVideoView::SelectVideoWnd(int paneNumber) {
    // The selection changes first, because the bars and the PTZ panel are then matched to it; the
    // repaint moves the highlighted frame.
    m_layout.Select(paneNumber);
    SyncBarsWithSelection();
    SyncPtzPanel();
    Invalidate(FALSE);
}

void CDlgVideoView::ApplyMaxPreview() {
    const lumet::MaxPreviewPlan plan = lumet::PlanMaxPreview(GetWndCount(), MaxPreviewCount());
    if (!plan.change) return;
    // A pane beyond the maximum would stream on out of sight.
    for (int number = plan.keep + 1; number <= lumet::kMaxPanes; ++number) {
        CLiveVideoWnd* pane = GetVideoWnd(number);
        // Closed while the old layout is still in force. With a keep of 9, for example, panes 10
        // and up are closed.
        if (pane != nullptr && pane->IsOpened()) pane->CloseVideo();
    }
    SetLayoutMode(plan.mode, false);
    SelectVideoWnd(1);
}

int CDlgVideoView::FitAlarmCameras(const std::vector<std::string>& cameras) {
    const lumet::AlarmPlan plan = lumet::PlanAlarm(GetWndCount(), static_cast<int>(cameras.size()));
    // Mode 0 means that the present layout will do. The result tells the caller how many cameras
    // find a pane, which can be fewer than it passed.
    if (plan.mode != 0) SetLayoutMode(plan.mode, false);
    return plan.shown;
}

bool CDlgVideoView::GetSnapshotFolder(char* buffer, int size) {
    return CopyFolderSetting(Setting::kCaptureFilePath, buffer, size);
}

bool CDlgVideoView::GetRecordFolder(char* buffer, int size) {
    return CopyFolderSetting(Setting::kVideoFilePath, buffer, size);
}

bool CDlgVideoView::CopyFolderSetting(int id, char* buffer, int size) const {
    // A negative size is refused before the cast to size_t below, where it would turn into a huge
    // limit.
    if (m_pBusiness == nullptr || buffer == nullptr || size < 0) return false;
    KvDOMAIN::Cavel setting;
    if (m_pBusiness->GetCavel(id, setting) != 0) return false;
    const size_t length = strnlen(setting.PrimaryValue, sizeof setting.PrimaryValue);
    // A length equal to the field's size means that no zero was found in it, so the text is
    // refused. The size does not count the zero: with size 10, a text of 10 characters fits and
    // its zero goes to buffer[10], while 11 characters give false and leave the buffer untouched.
    if (length == sizeof setting.PrimaryValue || length > static_cast<size_t>(size)) return false;
    std::memcpy(buffer, setting.PrimaryValue, length);
    buffer[length] = '\0';
    return true;
}

void CDlgVideoView::TellPageOfCursor(int where) {
    if (CWnd* page = GetParent()) page->SendMessage(WM_PANE_CURSOR, where, 0);
}

void CDlgVideoView::SetFullScreen(bool full) {
    if (full == m_bFullScreen) return;
    // Set before the page is called, because the page can resize this grid before that call
    // returns. The early return above also ends a repeated request.
    m_bFullScreen = full;
    FollowWithPtzPanel();
    if (m_pPage != nullptr) m_pPage->SetFullScreen(full);
}

void CDlgVideoView::CalcLayout() {
    CRect client;
    GetClientRect(&client);
    lumet::PaneSet panes;
    // Tells the calculation which panes have a window; it also depends on the selected pane.
    for (int i = 0; i < lumet::kMaxPanes; ++i)
        panes.set(i, m_slots[i].pWnd != nullptr && m_slots[i].pWnd->GetSafeHwnd() != 0);
    const lumet::SlotRects rects = lumet::CalcLayout(m_layout.Mode(), client.Width(),
                                                     client.Height(), m_layout.Selected(), panes);
    // Only stored here; no window moves until ApplyLayout.
    for (int i = 0; i < lumet::kMaxPanes; ++i) m_slots[i].rc = rects[i];
}

// An empty rectangle hides a pane.
void CDlgVideoView::ApplyLayout() {
    for (Slot& slot : m_slots) {
        if (slot.pWnd == nullptr || slot.pWnd->GetSafeHwnd() == 0) continue;
        slot.pWnd->MoveWindow(&slot.rc);
        slot.pWnd->ShowWindow(IsEmptyRect(slot.rc) ? SW_HIDE : SW_SHOW);
        // The bars float over the pane, so they are placed after it has moved and been shown or
        // hidden.
        slot.pWnd->UpdateBarLayout();
    }
    Invalidate(FALSE);
}

void CDlgVideoView::DrawPaneFrames(CDC& dc) {
    CPen frame(PS_SOLID, 1, m_viewStyle.frameColor.ToColorRef());
    CPen selected(PS_SOLID, 1, m_viewStyle.currentFrameColor.ToColorRef());
    CPen* old = dc.SelectObject(&frame);
    for (int i = 0; i < lumet::kMaxPanes; ++i) {
        const Slot& slot = m_slots[i];
        if (slot.pWnd == nullptr || slot.pWnd->GetSafeHwnd() == 0 || IsEmptyRect(slot.rc)) continue;
        dc.SelectObject(i + 1 == m_layout.Selected() ? &selected : &frame);
        const RECT& r = slot.rc;
        // The frame runs one pixel outside the pane, where the child window does not cover it. A
        // pane from (1,1) to (101,81) gets lines at x 0 and 101 and at y 0 and 81, since right and
        // bottom already lie just past the pane.
        dc.MoveTo(r.left - 1, r.bottom);
        dc.LineTo(r.left - 1, r.top - 1);
        dc.LineTo(r.right, r.top - 1);
        dc.LineTo(r.right, r.bottom);
        dc.LineTo(r.left - 1, r.bottom);
    }
    // The old pen goes back before the two local pens are destroyed, as GDI must not delete a pen
    // that is still selected.
    dc.SelectObject(old);
}

LRESULT CDlgVideoView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Holds a pane number only for the pane messages; the play status message carries the play
    // handle in wParam.
    const int pane = static_cast<int>(wParam);
    switch (message) {
        case WM_PANE_DBLCLK:
            // The first double click maximises the pane and the next one returns to the saved
            // mode.
            SetLayoutMode(m_layout.ToggleMaximised(pane), false);
            return 0;
        case WM_PANE_MOUSEMOVE:
            if (lParam != 0) UpdateFloatControlBar(*reinterpret_cast<const POINT*>(lParam));
            TellPageOfCursor(kCursorOverPane);
            // lParam is a pointer to a screen point, so the sender must keep that point alive
            // until the message has been handled.
            if (lParam != 0) DetectPaneDrag(pane, *reinterpret_cast<const POINT*>(lParam));
            return 0;
        case WM_PANE_MOUSELEAVE:
            TellPageOfCursor(kCursorLeftPane);
            return 0;
        case WM_PANE_LBUTTONDOWN:
            if (lParam != 0) OnPanePressed(pane, *reinterpret_cast<const POINT*>(lParam));
            SelectVideoWnd(pane);
            return 0;
        case WM_PANE_RBUTTONDOWN:
            SelectVideoWnd(pane);
            return 0;
        case WM_PANE_LBUTTONUP:
            // Ends the press that OnPanePressed began; 0 stands for no pane.
            m_nPressedPane = 0;
            return 0;
        case lumet::RealPlayStatusTask::kStatusMessage:
            ApplyPlayStatus(static_cast<long>(wParam), static_cast<int>(lParam));
            return 0;
        case lumet::LiveViewNotices::kWakeMessage:
            // One wake-up may run several waiting notices.
            for (auto& notice : lumet::LiveViewNotices::Instance().TakePending()) notice(*this);
            return 0;
        default:
            return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CDlgVideoView::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    CalcLayout();
    ApplyLayout();
}

void CDlgVideoView::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Fills the whole client area, gaps between panes included, so the frames are drawn on a fresh
    // background.
    dc.FillSolidRect(&client, m_paneStyle.bkColor.ToColorRef());
    DrawPaneFrames(dc);
}

// TRUE tells Windows that the background is done; OnPaint fills it, and skipping the separate
// erase avoids flicker.
BOOL CDlgVideoView::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

// The notices let go of the grid first, then the status task stops: nothing reaches a pane
// while the panes go.
void CDlgVideoView::OnDestroy() {
    // The workers open panes and update the tree through this window: they go first.
    m_pResetThread->StopThread();
    m_pStatusThread->StopThread();
    // The view is saved while the panes still hold their videos; after CloseAllVideo there would
    // be nothing to list.
    SaveView();
    lumet::LiveViewNotices::Instance().Detach(GetSafeHwnd());
    m_statusTask.Stop();
    // Raised before the videos close, so whatever their closing sets off already sees it.
    m_bClosing = true;
    CloseAllVideo();
    // No switch may come between here and the panes' end.
    m_pCycleThread->Stop();
    if (m_pBusiness != nullptr) m_pBusiness->StopTalkBack();
    // Only the windows are destroyed; the pane objects stay in their slots until the grid is
    // deleted.
    for (Slot& slot : m_slots)
        if (slot.pWnd != nullptr) slot.pWnd->DestroyWindow();
    if (m_pInfoTip != nullptr) m_pInfoTip->DestroyWindow();
    m_pInfoTip.reset();
    DestroyPtzPanel();
    DestroyFloatCtrlBar();
    CDialog::OnDestroy();
}
