/*
 * Owns the playback windows, one per record, and decides which of them show, where, and which is
 * current. A change of layout reaches the screen in two steps: ComputeLayout fills the rectangles,
 * then PlaceWindows moves, shows or hides the windows by them. Clicks arrive in WindowProc with a
 * window number, while play requests and dropped files end in a window's own Stop and Play. Window
 * numbers, like current, count from 1; record indexes count from 0.
 */
#include "FilePlayer/Video/DlgVideo.h"

#include "FilePlayer/Binding/PlayerBinding.h"
#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/List/OpenFiles.h"
#include "FilePlayer/PlayerMessages.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "FilePlayer/Video/DlgVideoControl.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/Video/PlayClock.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/DropFiles.h"
#include "Platform/Ui/Pen.h"

using namespace spoolet;

namespace {
CDlgList* PlayListPanel() {
    CSpooletDlg* main = GetMainDlg();
    return main != nullptr ? main->List() : nullptr;
}
}  // namespace

CDlgVideo::CDlgVideo(CWnd* parent) : CDialogEx(kVideoTemplate, parent) {
    RegisterSpooletTemplates();
}

BOOL CDlgVideo::OnInitDialog() {
    CDialogEx::OnInitDialog();
    DragAcceptFiles(GetSafeHwnd(), TRUE);
    CreatePlaybackWindows();
    current = 1;
    layout = 1;
    ComputeLayout();
    PlaceWindows();
    return TRUE;
}

// A window is stored even if CreateInArea fails, so a record may hold an object without a handle;
// PlaceWindows and DrawBorders test GetSafeHwnd for that.
void CDlgVideo::CreatePlaybackWindows() {
    for (int i = 0; i < kWindowCount; ++i) {
        auto w = std::make_unique<CPlayerVideoWnd>();
        if (w->CreateInArea(this, i)) {
            if (BindPlayerLibrary()) PlayerLibrary().Spoolet_Init();
        }
        records_[static_cast<size_t>(i)].rect = CRect();
        records_[static_cast<size_t>(i)].wnd = std::move(w);
    }
}

CPlayerVideoWnd* CDlgVideo::Window(int number) const {
    for (const Record& r : records_) {
        if (r.wnd && r.wnd->number == number) return r.wnd.get();
    }
    return nullptr;
}

// Takes screen coordinates because GetWindowRect returns them. An empty rectangle marks a window
// the layout leaves out, so it cannot match.
CPlayerVideoWnd* CDlgVideo::SurfaceAt(CPoint screenPoint) const {
    for (const Record& r : records_) {
        if (!r.wnd || r.rect.IsRectEmpty() || !r.wnd->Surface().IsWindowVisible()) continue;
        CRect surface;
        r.wnd->Surface().GetWindowRect(&surface);
        if (surface.PtInRect(screenPoint)) return r.wnd.get();
    }
    return nullptr;
}

void CDlgVideo::ComputeLayout() {
    CRect client;
    GetClientRect(&client);
    const auto rects =
        ComputeVideoLayout(layout, current, static_cast<int>(client.Width()),
                           static_cast<int>(client.Height()));
    for (int i = 0; i < kWindowCount; ++i) records_[static_cast<size_t>(i)].rect = rects[static_cast<size_t>(i)];
}

void CDlgVideo::PlaceWindows() {
    for (Record& r : records_) {
        if (!r.wnd || !r.wnd->GetSafeHwnd()) continue;
        if (r.rect.IsRectEmpty()) {
            r.wnd->MoveWindow(0, 0, 0, 0, TRUE);
            r.wnd->ShowWindow(SW_HIDE);
        } else {
            r.wnd->MoveWindow(&r.rect, TRUE);
            r.wnd->ShowWindow(SW_SHOW);
        }
    }
    // The frames are painted on this dialog, outside the windows, so moving the windows alone
    // would leave old frames behind.
    Invalidate(FALSE);
}

// Draws one pixel outside each rectangle, whose right and bottom already lie just past it. For
// left 10, top 10, right 110, bottom 90 the line runs from (9,89) up to (9,9), across to (110,9),
// down to (110,90) and back towards (8,90); LineTo leaves out its end point, so the last pixel is
// (9,90).
void CDlgVideo::DrawBorders(CDC& dc) {
    CPen green(PS_SOLID, 1, kCurrentFrame);
    CPen background(PS_SOLID, 1, kBackground);
    for (const Record& r : records_) {
        if (!r.wnd || !r.wnd->GetSafeHwnd() || r.rect.IsRectEmpty()) continue;
        CPen* old = dc.SelectObject(r.wnd->number == current ? &green : &background);
        const CRect& x = r.rect;
        dc.MoveTo(static_cast<int>(x.left - 1), static_cast<int>(x.bottom - 1));
        dc.LineTo(static_cast<int>(x.left - 1), static_cast<int>(x.top - 1));
        dc.LineTo(static_cast<int>(x.right), static_cast<int>(x.top - 1));
        dc.LineTo(static_cast<int>(x.right), static_cast<int>(x.bottom));
        dc.LineTo(static_cast<int>(x.left - 2), static_cast<int>(x.bottom));
        dc.SelectObject(old);
    }
}

void CDlgVideo::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kBackground);
    DrawBorders(dc);
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CDlgVideo::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgVideo::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    ComputeLayout();
    PlaceWindows();
}

void CDlgVideo::OnDestroy() {
    CDialogEx::OnDestroy();
    for (Record& r : records_) {
        if (r.wnd) r.wnd->DestroyWindow();
        r.wnd.reset();
    }
}

// Switches between the grid and the single view. From layout 3, the first call saves 3 and shows
// window number alone; the next one brings layout 3 back.
void CDlgVideo::Toggle(int number) {
    current = number;
    if (Window(number) == nullptr) return;
    if (layout == kSingleLayout) {
        layout = savedLayout;
    } else {
        savedLayout = layout;
        layout = kSingleLayout;
    }
    ComputeLayout();
    PlaceWindows();
}

void CDlgVideo::SyncListSelection(int number) {
    if (CPlayerVideoWnd* w = Window(number)) {
        if (CDlgList* list = PlayListPanel()) list->SelectRowsOfPath(w->filePath);
    }
    CSpooletDlg* main = GetMainDlg();
    if (main != nullptr && main->View() != nullptr && main->View()->Control() != nullptr)
        main->View()->Control()->ShowWindowState(number);
}

// Restarts the window's clock at the target: playedSeconds goes to 0 because the control bar adds
// it to seekBase, and time before the seek would otherwise count twice. The library takes a
// fraction, so second 30 of 120 is sent as 0.25; the duration test also keeps that division from
// zero.
void CDlgVideo::Seek(int seconds) {
    CPlayerVideoWnd* w = CurrentWindow();
    if (w == nullptr || w->port == 0 || w->duration <= 0 || !PlayerLibrary().complete) return;
    w->seekBase = static_cast<float>(seconds);
    w->startTime = PlayClockSeconds();
    w->playedSeconds = 0;
    PlayerLibrary().Spoolet_SetPlayPos(w->port, static_cast<float>(seconds) / w->duration);
}

LRESULT CDlgVideo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const int number = static_cast<int>(wParam);
    switch (message) {
        case kMsgWndDblClk: Toggle(number); return 0;
        case kMsgWndClick:
            SetFocus();
            current = number;
            Invalidate(FALSE);
            SyncListSelection(number);
            return 0;
        case kMsgWndRClick:
            current = number;
            Invalidate(FALSE);
            return 0;
        case kMsgWndLButtonUp: return 0;
        // The seek bar posts the seconds in lParam and 0 in wParam, so number has no meaning here
        // and Seek uses the current window.
        case kMsgSeek: Seek(static_cast<int>(lParam)); return 1;
        case WM_DROPFILES: OnDropFiles(static_cast<long>(wParam)); return 0;
        default: return CDialogEx::WindowProc(message, wParam, lParam);
    }
}

void CDlgVideo::PlayOrResumeInCurrent(const std::string& path) {
    CPlayerVideoWnd* w = CurrentWindow();
    if (w == nullptr) return;
    if (w->playing) w->Stop();
    // A paused window keeps its file, so Play resumes it and path is ignored.
    if (!w->paused) w->filePath = path;
    w->Play();
}

void CDlgVideo::PlayInWindow(CPlayerVideoWnd& w, const std::string& path) {
    if (w.playing) {
        CSpooletDlg* main = GetMainDlg();
        if (main != nullptr && main->View() != nullptr && main->View()->Control() != nullptr)
            main->View()->Control()->playMode = kPlaySingle;
        w.Stop();
    }
    if (!w.paused) w.filePath = path;
    // Only a paused window can still hold another path here. It is stopped so that Play starts the
    // new file instead of resuming the old one; with the same path it resumes.
    if (w.filePath != path) {
        w.Stop();
        w.filePath = path;
    }
    w.Play();
}

void CDlgVideo::PlayInCurrent(const std::string& path) {
    if (CPlayerVideoWnd* w = CurrentWindow()) PlayInWindow(*w, path);
}

void CDlgVideo::StopAll() {
    for (Record& r : records_) {
        if (r.wnd && (r.wnd->playing || r.wnd->paused)) r.wnd->Stop();
    }
}

void CDlgVideo::DeleteSelectedItems() {
    CDlgList* list = PlayListPanel();
    if (list == nullptr) return;
    // Deleting a row moves the later ones up, so the first selected row is looked up afresh: with
    // rows 2 and 3 selected, old row 3 is found as row 2 next. The item is fetched before the row
    // goes, and windows using its file stop first.
    for (int row = list->FirstSelectedRow(); row >= 0; row = list->FirstSelectedRow()) {
        const PlayItem item = list->RowItem(row);
        for (Record& r : records_) {
            if (r.wnd && (r.wnd->playing || r.wnd->paused) && r.wnd->filePath == item.path)
                r.wnd->Stop();
        }
        RemoveItem(GetPlayList(), item);
        list->DeleteRow(row);
    }
}

// Returns a record index but sets current to a window number: over the third window, current
// becomes 3 and the result is 2. Outside the windows the result is 0, the first record, and
// current stays.
int CDlgVideo::SelectWindowAtCursor() {
    POINT cursor;
    if (!GetCursorPos(&cursor)) return 0;
    CPoint at(cursor);
    ScreenToClient(&at);
    for (int i = 0; i < kWindowCount; ++i) {
        if (records_[static_cast<size_t>(i)].rect.PtInRect(at)) {
            current = i + 1;
            Invalidate(FALSE);
            return i;
        }
    }
    return 0;
}

bool CDlgVideo::GetWindowState(int number, PlaybackWindowState& s) const {
    const CPlayerVideoWnd* w = Window(number);
    if (w == nullptr) return false;
    s.playing = w->playing;
    s.paused = w->paused;
    s.ended = w->ended;
    s.duration = w->duration;
    s.elapsedAtClick = w->elapsedAtClick;
    s.status = w->status;
    s.seekBase = w->seekBase;
    s.speed = w->speed;
    s.playedSeconds = w->playedSeconds;
    return true;
}

void CDlgVideo::OnDropFiles(long drop) {
    if (CWnd* top = GetTopLevelParent()) top->SetFocus();
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    // One file goes to the window under the cursor; several fill the windows from the first, so
    // three files land in windows 1, 2 and 3. Past the last window the callback still refreshes
    // the list but plays nothing.
    int target = count == 1 ? SelectWindowAtCursor() : 0;
    TakeDroppedFiles(this, drop, GetPlayList(), true, [&](const std::string& path) {
        // The message is posted and carries the play list's address, so that object must outlive
        // this call.
        if (CDlgList* list = PlayListPanel())
            list->PostMessage(kMsgShowItems, reinterpret_cast<WPARAM>(&GetPlayList()), 0);
        if (target >= kWindowCount) return;
        if (CPlayerVideoWnd* w = records_[static_cast<size_t>(target)].wnd.get()) PlayInWindow(*w, path);
        if (count > 1) ++target;
    });
}

BOOL CDlgVideo::PreTranslateMessage(MSG* msg) {
    return spoolet::TakeViewKey(msg) ? TRUE : CDialogEx::PreTranslateMessage(msg);
}
