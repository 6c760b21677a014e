/*
 * Keeps a copy of the selected playback window's state and derives from it which buttons show and
 * respond, the tool bar's status text and the seek bar's range, step and position. The copy is
 * either written from outside, followed by UpdatePlayButtons, or taken whole by ShowWindowState.
 * Commands run the other way: OnCommand passes them to the selected window, the video area or the
 * main window.
 */
#include "FilePlayer/Video/DlgVideoControl.h"

#include "FilePlayer/GlimraButton.h"
#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/List/PlayList.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "FilePlayer/Video/BarLayout.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoTool.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/MenuCH.h"

namespace {

// In the order they are made: fast first, then the rest as they stand in the bar's table.
constexpr GlimraButton kControlButtons[] = {
    {CDlgVideoControl::kFastId, 169, "快进", true, false},
    {CDlgVideoControl::kFrameForwardId, 185, "单帧快进", true, false},
    {CDlgVideoControl::kPlayId, 180, "播放", true, true},
    {CDlgVideoControl::kPauseId, 178, "暂停", false, true},
    {CDlgVideoControl::kStopId, 188, "停止", true, false},
    {CDlgVideoControl::kFrameBackId, 186, "单帧慢进", true, false},
    {CDlgVideoControl::kSlowId, 187, "慢进", true, false},
    {CDlgVideoControl::kModeId, 181, "播放模式", true, true},
    {CDlgVideoControl::kViewId, 190, "播放视图", true, true},
    {CDlgVideoControl::kHideListId, 184, "隐藏列表", true, true},
    {CDlgVideoControl::kShowListId, 172, "显示列表", false, true},
};

// ShowMenu gives entry i the command first + i, and OnCommand turns that into the value i + 1, so
// the order of the texts in both tables fixes what playMode and viewLayout mean.
constexpr const char* kModeTexts[] = {"单个播放", "单个循环", "顺序播放", "列表循环"};
constexpr const char* kViewTexts[] = {"1X1", "2X2", "3X3", "4X4"};

CDlgVideo* ControlVideoArea() {
    CDlgVideoView* view = GetMainView();
    return view != nullptr ? view->Video() : nullptr;
}

CPlayerVideoWnd* SelectedWindow() {
    CDlgVideo* area = ControlVideoArea();
    return area != nullptr ? area->CurrentWindow() : nullptr;
}

}  // namespace

CDlgVideoControl::CDlgVideoControl(CWnd* parent)
    : CDialogEx(spoolet::kVideoControlTemplate, parent) {
    spoolet::RegisterSpooletTemplates();
}

CDlgVideoControl::~CDlgVideoControl() = default;

// Ids 3001 to 3011 map to indexes 0 to 10. The remainder keeps any other id inside the array,
// where it lands on some other button: 3012 gives index 0.
CPngButton& CDlgVideoControl::Button(UINT id) {
    return buttons_[static_cast<size_t>(id - kFrameForwardId) % kButtonCount];
}

BOOL CDlgVideoControl::OnInitDialog() {
    CDialogEx::OnInitDialog();
    progress_ = std::make_unique<CDlgVideoProgress>(this);
    progress_->Create(spoolet::kProgressTemplate, this);
    progress_->ShowWindow(SW_SHOW);
    CreateButtons();
    LayoutControls();
    return TRUE;
}

// The 30 by 30 rectangle at the origin is provisional; LayoutControls gives the buttons their
// places.
void CDlgVideoControl::CreateButtons() {
    for (const GlimraButton& b : kControlButtons) CreateGlimraButton(Button(b.id), this, b, CRect(0, 0, 30, 30));
}

void CDlgVideoControl::SetFileName(const std::string& path) { fileName = FileNameOf(path); }

void CDlgVideoControl::Show(UINT id, bool shown) { Button(id).ShowWindow(shown ? SW_SHOW : SW_HIDE); }

// Play and pause are left out, so a stopped window can still be started.
void CDlgVideoControl::EnableTransport(bool enabled) {
    for (UINT id : {kFrameForwardId, kFastId, kStopId, kFrameBackId, kSlowId})
        Button(id).EnableWindow(enabled);
}

void CDlgVideoControl::ShowStatus() {
    CDlgVideoView* view = GetMainView();
    if (view == nullptr || view->Tool() == nullptr) return;
    // The name must be handed over first, because SetStatus builds its text from it.
    view->Tool()->fileName = fileName;
    view->Tool()->SetStatus(status, playing);
}

// With stopped at 0, paused picks which of the play and pause pair shows; with stopped at 1, play
// shows whatever paused says. Any other value of stopped leaves the buttons as they are and only
// lays them out again.
void CDlgVideoControl::UpdatePlayButtons() {
    if (stopped == 0) {
        Show(kPauseId, paused == 0);
        Show(kPlayId, paused == 1);
        // A paused window keeps stop, fast and slow as they were while it played.
        if (playing == 1) EnableTransport(true);
        ShowStatus();
    } else if (stopped == 1) {
        Show(kPlayId, true);
        Show(kPauseId, false);
        if (playing == 0) {
            EnableTransport(false);
            ShowStatus();
        }
    }
    LayoutControls();
}

// If the window is not found, the fields keep their former values and are shown again.
void CDlgVideoControl::ShowWindowState(int windowNumber) {
    PlaybackWindowState s;
    CDlgVideo* area = ControlVideoArea();
    if (area != nullptr && area->GetWindowState(windowNumber, s)) {
        seekBase = s.seekBase;
        playing = s.playing;
        paused = s.paused;
        stopped = s.ended;
        duration = s.duration;
        elapsedAtClick = s.elapsedAtClick;
        status = s.status;
        speed = s.speed;
        playedSeconds = s.playedSeconds;
    }
    // Any other value of playing leaves the buttons alone and passes on just the file name.
    if (playing == 1 || playing == 0) {
        Show(kPlayId, playing == 0);
        Show(kPauseId, playing == 1);
        EnableTransport(playing == 1);
        // EnableTransport has just disabled stop for a window that is not playing; a paused one
        // gets it back so that it can be ended.
        if (playing == 0) Button(kStopId).EnableWindow(paused == 1);
        ShowStatus();
        LayoutControls();
    } else if (GetMainView() != nullptr && GetMainView()->Tool() != nullptr) {
        GetMainView()->Tool()->fileName = fileName;
    }
    ResetSeekBar();
}

void CDlgVideoControl::ResetSeekBar() {
    if (progress_ == nullptr) return;
    // StartProgress resets the step to 1 and sets the range, so step and position must follow it.
    // Speed 4 advances the bar 4 seconds a tick, while 0.5 is cut to 0, which SetProgressStep
    // refuses.
    const auto start = [this] {
        progress_->StartProgress(duration, 1);
        // Below x1 the step stays what it was.
        progress_->SetProgressStep(static_cast<int>(speed));
    };
    if (playing == 1 && paused == 0) {
        progress_->noSeek = 0;
        start();
        // With seekBase 30, playedSeconds 0 and elapsedAtClick 12.6 the bar starts at 42. The
        // paused case leaves elapsedAtClick out of the sum.
        progress_->SetProgressPos(static_cast<int>(playedSeconds + elapsedAtClick + seekBase));
    } else if (playing == 0 && paused == 1) {
        progress_->noSeek = 1;
        start();
        progress_->SetProgressPos(static_cast<int>(playedSeconds + seekBase));
    } else {
        progress_->StartProgress(0, 0);
    }
}

// With nothing selected in the list the path may be empty; a paused window resumes all the same,
// since it ignores the path.
void CDlgVideoControl::Play() {
    PlayItem item;
    CSpooletDlg* main = GetMainDlg();
    if (main != nullptr && main->List() != nullptr) main->List()->GetSelectedItem(item);
    if (CDlgVideo* area = ControlVideoArea()) area->PlayOrResumeInCurrent(item.path);
}

// The value ticked counts from 1: play mode 3 with first 2005 ticks command 2007. The array texts
// must hold four entries. This dialog owns the menu, so the choice comes back through OnCommand.
void CDlgVideoControl::ShowMenu(UINT first, const char* const* texts, int ticked) {
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetItemWidth(150);
    menu.SetItemHeight(20);
    menu.SetDrawStyle(3);
    for (UINT i = 0; i < 4; ++i) menu.AppendMenu(MF_STRING, first + i, texts[i]);
    menu.CheckMenuItem(first + static_cast<UINT>(ticked) - 1, MF_BYCOMMAND | MF_CHECKED);
    POINT at{};
    GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_LEFTALIGN, static_cast<int>(at.x), static_cast<int>(at.y), this);
    menu.DestroyMenu();
}

// The two list buttons share one place, so one hides as the other shows. The main window's flag,
// the list and the splitter change before LayoutChildren runs, and UpdateWindow then paints the
// result at once.
void CDlgVideoControl::SetListHidden(int hidden) {
    listHidden = hidden;
    Show(kHideListId, hidden == 0);
    Show(kShowListId, hidden != 0);
    CSpooletDlg* main = GetMainDlg();
    if (main == nullptr) return;
    main->isListHidden = hidden;
    const int show = hidden ? SW_HIDE : SW_SHOW;
    if (main->List() != nullptr) main->List()->ShowWindow(show);
    main->Splitter().ShowWindow(show);
    main->LayoutChildren();
    main->Invalidate();
    main->UpdateWindow();
}

BOOL CDlgVideoControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    CPlayerVideoWnd* selected = SelectedWindow();
    switch (id) {
        case kFrameForwardId:
        case kFrameBackId: return TRUE;
        case kPlayId: Play(); return TRUE;
        case kPauseId:
            if (selected != nullptr) selected->Pause();
            return TRUE;
        case kStopId:
            if (selected != nullptr) selected->Stop();
            return TRUE;
        case kFastId:
            if (selected != nullptr) selected->SpeedUp();
            return TRUE;
        case kSlowId:
            if (selected != nullptr) selected->SlowDown();
            return TRUE;
        case kModeId: ShowMenu(kModeCommand + 1, kModeTexts, playMode); return TRUE;
        case kViewId: ShowMenu(kViewCommand + 1, kViewTexts, viewLayout); return TRUE;
        case kHideListId: SetListHidden(1); return TRUE;
        case kShowListId: SetListHidden(0); return TRUE;
        default: break;
    }
    // Command 2007 gives mode 3. The lower bound must stay exclusive: 2004 is both kModeCommand
    // and the last view command, 4X4.
    if (id > kModeCommand && id <= kModeCommand + 4) {
        playMode = static_cast<int>(id - kModeCommand);
        // The mode is stored in the selected window as well as in the bar; the other windows keep
        // theirs.
        if (selected != nullptr) selected->playMode = playMode;
        return TRUE;
    }
    if (id > kViewCommand && id <= kViewCommand + 4) {
        viewLayout = static_cast<int>(id - kViewCommand);
        if (CDlgVideo* area = ControlVideoArea()) {
            // Setting layout moves nothing by itself; ComputeLayout must run before PlaceWindows,
            // which works from the rectangles it leaves.
            area->layout = viewLayout;
            area->ComputeLayout();
            area->PlaceWindows();
        }
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgVideoControl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The mask cuts each colour field to one byte, so 300 would paint as 44.
    dc.FillSolidRect(&client, RGB(backR & 0xFF, backG & 0xFF, backB & 0xFF));
}

void CDlgVideoControl::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgVideoControl::OnDestroy() {
    CDialogEx::OnDestroy();
    // This ends the window only; the object stays in progress_, so Progress() still returns it.
    if (progress_ != nullptr) progress_->DestroyWindow();
}

void CDlgVideoControl::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    for (const auto& [id, place] : spoolet::ComputeControlBarLayout(c)) {
        // Id 0 must be caught before Button, which would map it to one of the buttons. A size
        // message can come before OnInitDialog has made the controls, hence the tests for null and
        // for a handle.
        CWnd* control = id == 0 ? static_cast<CWnd*>(progress_.get()) : &Button(id);
        // Qt repaints what moved; an unmoved control needs no repaint.
        if (control != nullptr && control->GetSafeHwnd()) control->MoveWindow(&place, FALSE);
    }
}

BOOL CDlgVideoControl::PreTranslateMessage(MSG* msg) {
    return spoolet::TakeViewKey(msg) ? TRUE : CDialogEx::PreTranslateMessage(msg);
}
