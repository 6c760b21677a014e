/*
 * Runs the grid of playback windows: it makes them on demand, places them and passes events
 * between them, the control bar and the page. SetLayout creates missing windows, then ComputeRects
 * and MoveWindows place the slots. Statuses enter through ProcPlaybackStatusCallback, cross
 * PlaybackStatusTask as posted messages and end in OnPlaybackStatus, which finds the window by
 * play handle. Window numbers start at 1, while slots_ counts from 0. OnInitDialog registers the
 * grid with the task, and OnDestroy undoes that before the windows go.
 */
#include "plugins/Rewa/Grid/DlgPlaybackView.h"

#include "Business/IBusiness.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Pen.h"
#include "UiKit/SkinXml.h"
#include "plugins/Rewa/Bars/DlgPlayBackCtrlBar.h"
#include "plugins/Rewa/DlgPlayback.h"
#include "plugins/Rewa/Grid/PlaybackStatusTask.h"
#include "plugins/Rewa/RewaGlobals.h"
#include "plugins/Rewa/RewaTemplates.h"
#include "plugins/Rewa/Window/PlayBackVideoWnd.h"

using PLAYBACKSTATUS::PlaybackStatusTask;

namespace {

constexpr UINT kFirstWindowId = 20000;
constexpr int kEndStatus = 105;

}  // namespace

CDlgPlaybackView::CDlgPlaybackView() : CDialog(rewa::kPlaybackViewTemplate) {
    rewa::RegisterRewaTemplates();
}

CDlgPlaybackView::~CDlgPlaybackView() = default;

BOOL CDlgPlaybackView::Create(CWnd* parent) {
    return CDialog::Create(rewa::kPlaybackViewTemplate, parent);
}

// The business layer and skin must be set before this runs, because SetLayout creates the first
// four windows here and CreateWindowAt hands both on. SetView comes before the callback is set, as
// its id is the callback's user value.
BOOL CDlgPlaybackView::OnInitDialog() {
    CDialog::OnInitDialog();
    SkinXml::GetInstance()->GetViewStyle("Base", "Dialog", "DlgVideoView", frame_style_);
    PlaybackStatusTask* task = PlaybackStatusTask::GetInstance();
    status_id_ = task->SetView(GetSafeHwnd());
    task->Start();
    // The business layer keeps the user value for good: it is an id, which finds nothing once
    // this grid is gone.
    if (business_ != nullptr &&
        !business_->SetProcPlaybackStatusCallback(&CDlgPlaybackView::ProcPlaybackStatusCallback,
                                                  reinterpret_cast<void*>(status_id_)))
        business_->WriteDebugLog(KV_LOG_DEBUG, "设置远程录像回放状态回调函数失败");
    SetLayout(2);
    if (slots_[0].wnd != nullptr) selected_ = 1;
    return TRUE;
}

// Touches no grid member: it only queues the status under the grid's id. A null user is id 0,
// which the task never gives out, since its ids start at 1.
long CDlgPlaybackView::ProcPlaybackStatusCallback(long playHandle, int status, void* user) {
    if (user == nullptr) return 0;
    PlaybackStatusTask::GetInstance()->Put(playHandle, status, reinterpret_cast<intptr_t>(user));
    return 0;
}

LRESULT CDlgPlaybackView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const int window = static_cast<int>(wParam);
    switch (message) {
    case WM_PLAYWND_DBLCLK: ToggleMaximize(window); return 0;
    case WM_PLAYWND_LBUTTONDOWN:
    case WM_PLAYWND_CONTEXTMENU: SelectWindow(window); return 0;
    case WM_USER + 1014:
    case WM_PLAYWND_LBUTTONUP: return 0;
    case PLAYBACKSTATUS::WM_PLAYBACK_STATUS: {
        // Undoes the task's packing: the low half is the status, the high half the sequence. The
        // cast to int32_t brings back the sign, so 0x00000007FFFFFFFF gives status -1 and sequence
        // 7.
        const auto packed = static_cast<uint64_t>(lParam);
        OnPlaybackStatus(static_cast<long>(wParam), static_cast<int32_t>(packed & 0xFFFFFFFFu),
                         static_cast<uint32_t>(packed >> 32));
        return 0;
    }
    default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CDlgPlaybackView::OnPlaybackStatus(long playHandle, int status, uint32_t sequence) {
    CPlayBackVideoWnd* wnd = FindByHandle(playHandle);
    // A handle the business layer gave out again: the status is of the playback before.
    if (wnd != nullptr && !wnd->OwnsStatus(sequence)) return;
    // A status of 105 or below 0 stops the window first and is then shown in it; 0 goes on to
    // OnWindowEvent, which marks the window active.
    if (wnd != nullptr) {
        if (status == kEndStatus || status < 0) wnd->StopPlayback();
        wnd->ShowStatus(status);
    }
    if (status == 0) OnPlaybackStateChanged(playHandle, true);
}

CPlayBackVideoWnd* CDlgPlaybackView::FindByHandle(long playHandle) const {
    if (playHandle == -1) return nullptr;
    for (const Slot& s : slots_) {
        if (s.wnd != nullptr && s.wnd->GetSafeHwnd() != 0 && s.wnd->GetPlayHandle() == playHandle)
            return s.wnd.get();
    }
    return nullptr;
}

CPlayBackVideoWnd* CDlgPlaybackView::GetWindow(int window) const {
    if (window < 1 || window > rewa::kWindowCount) return nullptr;
    const auto& wnd = slots_[window - 1].wnd;
    return wnd != nullptr && wnd->GetSafeHwnd() != 0 ? wnd.get() : nullptr;
}

CRect CDlgPlaybackView::SlotRect(int window) const {
    if (window < 1 || window > rewa::kWindowCount) return CRect();
    return slots_[window - 1].rect;
}

// A window that already exists counts as success, so SetLayout can ask for each number it needs.
// The slot is filled only after Create has worked; a failure leaves it empty, and the next
// SetLayout that needs it tries again.
bool CDlgPlaybackView::CreateWindowAt(int window) {
    if (window < 1 || window > rewa::kWindowCount) return false;
    std::lock_guard<std::mutex> guard(create_lock_);
    Slot& slot = slots_[window - 1];
    if (slot.wnd != nullptr) return true;
    auto wnd = std::make_unique<CPlayBackVideoWnd>();
    wnd->SetWndNumber(window);
    wnd->SetBusiness(business_);
    if (!wnd->Create(CRect(0, 0, 0, 0), this, skin_, kFirstWindowId + window)) return false;
    wnd->SetPlaybackWndProc(this);
    wnd->ShowWnd(true);
    slot.wnd = std::move(wnd);
    slot.rect = CRect();
    return true;
}

// Layout 11 makes no windows, as WindowCountOf gives 0 for it. Going to fewer windows destroys
// none: from 3 to 2, windows 5 to 9 get empty rectangles but stay in their slots. layout_ must be
// set before ComputeRects, which reads it.
void CDlgPlaybackView::SetLayout(int layout) {
    for (int i = 1; i <= rewa::WindowCountOf(layout); ++i) CreateWindowAt(i);
    layout_ = layout;
    ComputeRects();
    MoveWindows();
}

void CDlgPlaybackView::ComputeRects() {
    CRect c;
    GetClientRect(&c);
    std::array<bool, rewa::kWindowCount> exists{};
    for (int i = 0; i < rewa::kWindowCount; ++i) exists[i] = slots_[i].wnd != nullptr;
    const auto rects = rewa::GridRects(c.Width(), c.Height(), layout_, selected_, exists);
    for (int i = 0; i < rewa::kWindowCount; ++i) slots_[i].rect = rects[i];
}

void CDlgPlaybackView::MoveWindows() {
    for (Slot& s : slots_) {
        if (s.wnd != nullptr && s.wnd->GetSafeHwnd() != 0) s.wnd->MoveWindow(&s.rect, TRUE);
    }
    Invalidate();
}

void CDlgPlaybackView::DrawBorders(CDC& dc) {
    CPen normal(PS_SOLID, 1, frame_style_.frameColor.ToColorRef());
    CPen current(PS_SOLID, 1, frame_style_.currentFrameColor.ToColorRef());
    for (int i = 0; i < rewa::kWindowCount; ++i) {
        const CRect& r = slots_[i].rect;
        if (slots_[i].wnd == nullptr || r.IsRectEmpty()) continue;
        CPen* old = dc.SelectObject(i + 1 == selected_ ? &current : &normal);
        // The frame lies just outside the slot, in the pixel GridRects took off: for (1, 1, 199,
        // 149) the lines run at x 0 and 199 and at y 0 and 149. LineTo leaves out its end point,
        // so the last line aims at left - 2 to fill the corner at left - 1.
        dc.MoveTo(r.left - 1, r.bottom - 1);
        dc.LineTo(r.left - 1, r.top - 1);
        dc.LineTo(r.right, r.top - 1);
        dc.LineTo(r.right, r.bottom);
        dc.LineTo(r.left - 2, r.bottom);
        dc.SelectObject(old);
    }
}

void CDlgPlaybackView::SelectWindow(int window) {
    SetFocus();
    selected_ = window;
    Invalidate();
    UpdateCtrlBar();
}

void CDlgPlaybackView::UpdateCtrlBar() {
    if (g_pDlgPlayBackCtrlBar == nullptr) return;
    // These start as false because GetWindowState leaves its outputs alone when the window does
    // not exist; the bar is then told false for all three.
    bool active = false, recording = false, sound = false;
    GetWindowState(selected_, &active, &recording, &sound);
    g_pDlgPlayBackCtrlBar->SetState(active, recording, sound);
}

void CDlgPlaybackView::GetWindowState(int window, bool* active, bool* recording,
                                      bool* soundOn) const {
    const CPlayBackVideoWnd* wnd = GetWindow(window);
    if (wnd == nullptr) return;
    *active = wnd->IsActive();
    *recording = wnd->IsRecording();
    *soundOn = wnd->IsSoundOn();
}

// The selection moves first because GridRects maximises the selected window. Only an active window
// changes the layout; otherwise just the frames are redrawn. From layout 2, the first call stores
// 2 and sets 11, the second goes back to 2.
void CDlgPlaybackView::ToggleMaximize(int window) {
    selected_ = window;
    CPlayBackVideoWnd* wnd = GetWindow(window);
    if (wnd == nullptr || !wnd->IsActive()) {
        Invalidate();
        return;
    }
    if (layout_ != rewa::kMaximised) {
        previous_layout_ = layout_;
        SetLayout(rewa::kMaximised);
    } else {
        SetLayout(previous_layout_);
    }
}

void CDlgPlaybackView::SetFullScreen(bool on) {
    // A repeated value must not reach the page again. The flag itself changes after the page's
    // call, so IsFullScreen still gives the old value while the page works.
    if (on == full_screen_) return;
    if (page_ != nullptr) page_->SetFullScreen(on);
    full_screen_ = on;
    // A maximised window is left when the grid goes in or out of full screen.
    if (previous_layout_ != 0 && previous_layout_ != layout_) SetLayout(previous_layout_);
}

// Creates no window, so a layout that covers this number must have been set before: without a
// window nothing starts, yet the selection still moves.
void CDlgPlaybackView::PlayWindow(int window, long start, long end) {
    if (window < 1 || window > rewa::kWindowCount) return;
    if (CPlayBackVideoWnd* wnd = GetWindow(window)) wnd->StartPlayback(start, end);
    selected_ = window;
    Invalidate();
}

long CDlgPlaybackView::AddRecordMark(int window, const std::string& name, long start,
                                     long end) {
    CPlayBackVideoWnd* wnd = GetWindow(window);
    if (wnd == nullptr) return -1;
    return wnd->AddRecordMark(name, start, end);
}

void CDlgPlaybackView::StopAll() {
    for (Slot& s : slots_) {
        if (s.wnd != nullptr && s.wnd->GetSafeHwnd() != 0) s.wnd->StopPlayback();
    }
}

void CDlgPlaybackView::SetSelectedAudio(bool on) {
    CPlayBackVideoWnd* wnd = GetWindow(selected_);
    if (wnd == nullptr) return;
    on ? wnd->AudioStart() : wnd->AudioStop();
}

void CDlgPlaybackView::ShowWindows(bool show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    for (Slot& s : slots_) {
        if (s.wnd != nullptr && s.wnd->GetSafeHwnd() != 0) s.wnd->ShowWnd(show);
    }
}

// Clears the flag on entry, so SetKeepPlaying(true) has to be called during a visit to make
// PageLeft skip StopAll at its end.
int CDlgPlaybackView::PageEntered() {
    keep_playing_ = false;
    return 0;
}

int CDlgPlaybackView::PageLeft() {
    if (!keep_playing_) StopAll();
    return 0;
}

void CDlgPlaybackView::MoveFloatBars() {
    for (int i = 1; i <= rewa::WindowCountOf(layout_); ++i) {
        if (CPlayBackVideoWnd* wnd = GetWindow(i)) wnd->PlaceChildren();
    }
}

void CDlgPlaybackView::SetWindowRecordInfo(int window,
                                           const std::vector<KvDOMAIN::RecordInfo>& records) {
    if (CPlayBackVideoWnd* wnd = GetWindow(window)) wnd->SetRecordInfo(records);
}

void CDlgPlaybackView::SetWindowRecordMark(int window,
                                           const std::vector<KvDOMAIN::RecordMark>& marks) {
    if (CPlayBackVideoWnd* wnd = GetWindow(window)) wnd->SetRecordMark(marks);
}

void CDlgPlaybackView::ClearAllRecords() {
    for (Slot& s : slots_) {
        if (s.wnd != nullptr && s.wnd->GetSafeHwnd() != 0) s.wnd->ClearRecords();
    }
}

void CDlgPlaybackView::OnPlaybackStateChanged(long playHandle, bool active) {
    OnWindowEvent(playHandle, active ? CDlgPlayBackCtrlBar::kPlayOn : CDlgPlayBackCtrlBar::kPlayOff);
}

void CDlgPlaybackView::OnRecordStateChanged(const char*, long playHandle, bool recording) {
    OnWindowEvent(playHandle,
                  recording ? CDlgPlayBackCtrlBar::kRecordOn : CDlgPlayBackCtrlBar::kRecordOff);
}

void CDlgPlaybackView::OnAudioStateChanged(const char*, long playHandle, bool on) {
    OnWindowEvent(playHandle, on ? CDlgPlayBackCtrlBar::kSoundOn : CDlgPlayBackCtrlBar::kSoundOff);
}

// Common end of the three state callbacks. Only kPlayOn changes the window's active flag here; the
// other codes just refresh its float bar. The control bar gets the code even if no window has the
// handle, and whichever window is selected.
void CDlgPlaybackView::OnWindowEvent(long playHandle, int code) {
    if (CPlayBackVideoWnd* wnd = FindByHandle(playHandle)) {
        if (code == CDlgPlayBackCtrlBar::kPlayOn) wnd->SetActive(true);
        wnd->UpdateFloatBar();
    }
    if (g_pDlgPlayBackCtrlBar != nullptr) g_pDlgPlayBackCtrlBar->OnPlayEvent(code);
}

void CDlgPlaybackView::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    ComputeRects();
    MoveWindows();
}

void CDlgPlaybackView::OnPaint() {
    CPaintDC dc(this);
    DrawBorders(dc);
}

BOOL CDlgPlaybackView::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgPlaybackView::OnDestroy() {
    CDialog::OnDestroy();
    // The id is forgotten first, so statuses still queued find no grid, and Stop then waits for
    // the worker to end. Playback is stopped in all windows before the first one is destroyed.
    PlaybackStatusTask* task = PlaybackStatusTask::GetInstance();
    task->ForgetView(status_id_);
    status_id_ = 0;
    task->Stop();
    for (Slot& s : slots_) {
        if (s.wnd != nullptr && s.wnd->GetSafeHwnd() != 0 && s.wnd->IsPlaying())
            s.wnd->StopPlayback();
    }
    for (Slot& s : slots_) {
        if (s.wnd != nullptr) s.wnd->DestroyWindow();
        s.wnd.reset();
        s.rect = CRect();
    }
    layout_ = previous_layout_ = 0;
}
