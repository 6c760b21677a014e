/*
 * Runs one playback window: a randomly drawn port number ties it to a file in the player library,
 * which draws on the surface child. Commands change playing, paused and status here and pass the
 * same values to the one control bar and seek bar that the windows share. The end of a file is
 * reported on a library thread, posted as a message and handled by OnFileEnd, which closes the
 * port and then repeats, moves on in the list or rests, as playMode says. A port must be closed
 * before the window opens another file.
 */
#include "FilePlayer/Video/PlayerVideoWnd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <random>

#include "FilePlayer/Binding/PlayerBinding.h"
#include "FilePlayer/Dialogs/DlgNotice.h"
#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/List/OpenFiles.h"
#include "FilePlayer/List/PlayList.h"
#include "FilePlayer/PlayerMessages.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoControl.h"
#include "FilePlayer/Video/DlgVideoProgress.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/Video/PictureFile.h"
#include "FilePlayer/Video/PlayClock.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Ui/WindowRegistry.h"
#include "Platform/Win/Paths.h"
#include "UiKit/MenuCH.h"

using namespace spoolet;

namespace {

// Ports the windows hold now: a port drawn again while another window holds it is drawn anew.
std::set<int>& PortsInUse() {
    // One set for all windows. It has no lock, so it may be touched on the GUI thread only; the
    // library's callback merely posts a message.
    static std::set<int> ports;
    return ports;
}

const PlayerLibraryBinding& Lib() { return PlayerLibrary(); }

// Null while the main window or its view does not exist, so each caller tests the result.
CDlgVideoControl* ControlBar() {
    CSpooletDlg* main = GetMainDlg();
    return main != nullptr && main->View() != nullptr ? main->View()->Control() : nullptr;
}

CDlgVideoProgress* SeekBar() {
    CDlgVideoControl* control = ControlBar();
    return control != nullptr ? control->Progress() : nullptr;
}

// The file to play, opened without blocking and kept only when it is a regular file: a pipe
// under a video's name would hold the library's open, on the GUI thread, until a writer came.
// The library opens it again through the descriptor, so what it opens is what was checked.
class CheckedFile {
public:
    explicit CheckedFile(const std::string& gbkPath) {
        std::string fsPath;
        if (!kvwin::AnsiFileSystemPath(gbkPath.c_str(), fsPath)) return;
        // O_NONBLOCK lets the open of a pipe without a writer return at once; for regular files it
        // changes nothing. O_CLOEXEC keeps the descriptor out of programs started by this process.
        fd_ = ::open(fsPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st;
        // The check runs on the open descriptor, not on the name, so the file cannot be swapped
        // between check and use.
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~CheckedFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    bool IsRegular() const { return fd_ >= 0; }
    // Usable only after IsRegular() and while this object lives: the path stops leading to the
    // file once the descriptor is closed.
    std::string LibraryPath() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_ = -1;
};

void ShowError(CWnd* owner, const char* text) {
    CDlgError dialog(owner);
    dialog.SetMessage(text);
    dialog.DoModal();
}

}  // namespace

// Gives back only the number; stopping the library's player is the work of OnDestroy, while the
// window still exists.
CPlayerVideoWnd::~CPlayerVideoWnd() { ReleasePort(); }

// Index 0 becomes window number 1 with control id 20000. The window starts with an empty
// rectangle, and OnSize later stretches the title and the surface with it.
bool CPlayerVideoWnd::CreateInArea(CDlgVideo* area, int index) {
    number = index + 1;
    if (!Create(CRect(0, 0, 0, 0), area, 20000 + index)) return false;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    font_.CreatePointFont(font_size_, font_face_.c_str());
    ShowWindow(SW_SHOW);
    area_ = area->GetSafeHwnd();
    CreateChildren();
    return true;
}

void CPlayerVideoWnd::CreateChildren() {
    CRect client;
    GetClientRect(&client);
    // Each child is made only when it is missing, so a second call does no harm.
    if (!surface_.GetSafeHwnd()) {
        surface_.CreateSurface(CRect(0, CPlaybackWndTitle::kHeight, client.right, client.bottom),
                               this, CPlaybackChildWnd::kControlId);
    }
    if (!title_.GetSafeHwnd()) {
        title_.CreateTitle(CRect(0, 0, client.right, CPlaybackWndTitle::kHeight), this,
                           CPlaybackWndTitle::kControlId);
    }
    if (note_ == nullptr) {
        note_ = std::make_unique<CDlgPic>();
        note_->Create(kCaptureNoteTemplate, nullptr);
        note_->ShowWindow(SW_HIDE);
    }
}

// The area is looked up by its handle each time instead of through a kept pointer, so an area that
// is gone gives false.
bool CPlayerVideoWnd::IsCurrent() const {
    CDlgVideo* area = dynamic_cast<CDlgVideo*>(CWnd::FromHandle(area_));
    return area != nullptr && area->current == number;
}

int CPlayerVideoWnd::DrawPort() {
    static std::mt19937 random{std::random_device{}()};
    int drawn = 0;
    do {
        // Gives 1010000000 to 1099999999, which fits a 32-bit int and is never 0, the value that
        // stands for no port.
        drawn = 1010000000 + static_cast<int>(random() % 90000000u);
    } while (PortsInUse().count(drawn) != 0);
    PortsInUse().insert(drawn);
    return drawn;
}

void CPlayerVideoWnd::ReleasePort() {
    if (port != 0) PortsInUse().erase(port);
    port = 0;
}

// The library calls need the number, so it is released last. Afterwards port is 0, and an end
// message still in the queue for the closed file is ignored by OnFileEnd.
void CPlayerVideoWnd::ClosePlayer() {
    if (port != 0 && Lib().complete) {
        Lib().Spoolet_StopPlay(port);
        Lib().Spoolet_CloseFile(port);
    }
    ReleasePort();
}

// Expects that the window holds no open port, since port is overwritten here. A failure at any
// step undoes the steps before it and leaves port at 0; the caller then shows the failed state.
// The playing state is set only once the library has accepted all three calls.
bool CPlayerVideoWnd::OpenAndPlay(const std::string& path) {
    const PlayerLibraryBinding& lib = Lib();
    // The library's own buffer holds 260 bytes; a longer path is refused, never cut.
    if (!lib.complete || path.size() > kMaxPlayPath) return false;
    // Must live until Spoolet_OpenFile has returned, because the path given to the library leads
    // through this descriptor.
    const CheckedFile file(path);
    if (!file.IsRegular()) return false;
    port = DrawPort();
    if (lib.Spoolet_OpenFile(port, file.LibraryPath().c_str()) != 0) {
        lib.Spoolet_CloseFile(port);
        ReleasePort();
        return false;
    }
    // The user pointer is the window's handle: a stale one finds no window.
    void* user = reinterpret_cast<void*>(static_cast<intptr_t>(GetSafeHwnd()));
    // Registered before playing starts, so that the end of even a very short file is reported.
    if (lib.Spoolet_SetFileEndCB(port, &CPlayerVideoWnd::FileEndCallback, user) != 0) {
        lib.Spoolet_CloseFile(port);
        ReleasePort();
        return false;
    }
    if (lib.Spoolet_PlayFile(port, surface_.GetSafeHwnd()) != 0) {
        lib.Spoolet_StopPlay(port);
        lib.Spoolet_CloseFile(port);
        ReleasePort();
        return false;
    }
    startTime = PlayClockSeconds();
    speed = 1;
    paused = 0;
    playing = 1;
    status = kStatusPlaying;
    int seconds = 0;
    duration = lib.Spoolet_GetFileTime(port, &seconds) == 0 ? seconds : 0;
    // The bars show the current window only; a file that starts in another window must not
    // overwrite them.
    if (IsCurrent()) {
        if (CDlgVideoControl* control = ControlBar()) {
            control->status = kStatusPlaying;
            control->playing = 1;
            control->paused = 0;
            control->stopped = 0;
            control->SetFileName(path);
            control->UpdatePlayButtons();
        }
        if (CDlgVideoProgress* bar = SeekBar()) {
            bar->noSeek = 0;
            if (duration >= 0) {
                bar->SetProgressPos(0);
                bar->StartProgress(duration, 1);
            } else {
                bar->StartProgress(0, 0);
            }
            bar->SetProgressStep(static_cast<int>(speed));
        }
    }
    // Speed 1 has no text, so this clears what the file before may have left.
    title_.SetSpeedText(1);
    title_.SetNameText("");
    return true;
}

// Sets the four values together and only then refreshes the buttons, so they never show a mixture
// of old and new state. It does not check IsCurrent(); callers that need the check make it
// themselves.
void CPlayerVideoWnd::TellControlBar(int playingFlag, int pausedFlag, int stoppedFlag,
                                     int statusValue) {
    CDlgVideoControl* control = ControlBar();
    if (control == nullptr) return;
    control->playing = playingFlag;
    control->paused = pausedFlag;
    control->stopped = stoppedFlag;
    control->status = statusValue;
    control->UpdatePlayButtons();
}

void CPlayerVideoWnd::ShowFailed() {
    status = kStatusFailed;
    TellControlBar(0, 0, 1, kStatusFailed);
}

// Serves both to start and to resume, so the file checks also run before a paused file goes on. In
// a window that is already playing it does nothing once they have passed.
void CPlayerVideoWnd::Play() {
    if (filePath.empty()) {
        ShowError(this, "未选中播放文件,请选中文件");
        return;
    }
    if (!IsPlayableExtension(filePath)) {
        ShowError(this, "该文件格式不支持,无法播放");
        return;
    }
    if (!FileExists(filePath)) {
        CDlgFileExist missing(this);
        missing.DoModal();
        return;
    }
    if (!playing && !paused) {
        if (!OpenAndPlay(filePath)) ShowFailed();
        return;
    }
    if (paused) {
        if (Lib().Spoolet_PausePlay != nullptr) Lib().Spoolet_PausePlay(port, 0);
        // Pause has already added the time before the break to playedSeconds, so counting starts
        // afresh here and the break itself is not counted.
        startTime = PlayClockSeconds();
        paused = 0;
        playing = 1;
        status = kStatusPlaying;
        TellControlBar(1, 0, 0, kStatusPlaying);
        if (CDlgVideoProgress* bar = SeekBar()) bar->noSeek = 0;
    }
}

void CPlayerVideoWnd::Pause() {
    if (Lib().Spoolet_PausePlay != nullptr) Lib().Spoolet_PausePlay(port, 1);
    pauseTime = PlayClockSeconds();
    // Turns clock time into file time: 10 seconds on the clock at speed 2 add 20 played seconds.
    playedSeconds += (pauseTime - startTime) * speed;
    playing = 0;
    paused = 1;
    status = kStatusPaused;
    TellControlBar(0, 1, 0, kStatusPaused);
    if (CDlgVideoProgress* bar = SeekBar()) bar->noSeek = 1;
}

void CPlayerVideoWnd::ResetCounters() {
    seekBase = 0;
    elapsedAtClick = 0;
    listIndex = 0;
    duration = 0;
    startTime = clickTime = pauseTime = 0;
    playedSeconds = 0;
}

// Wipes the last picture from the surface's frame, if it has one, and asks for a repaint, so that
// the plain background shows.
void CPlayerVideoWnd::ClearSurface() {
    if (auto frame = WindowRegistry::Instance().Surface(surface_.GetSafeHwnd(), false))
        frame->Clear();
    surface_.Invalidate();
}

// Works in any state. The path and the play mode are dropped only if something was playing or
// paused, so a file chosen but not yet started stays chosen; flags, counters, bars and title are
// reset in every case.
void CPlayerVideoWnd::Stop() {
    if (playing || paused) {
        ClosePlayer();
        playMode = kPlaySingle;
        filePath.clear();
    }
    playing = paused = 0;
    status = kStatusReady;
    TellControlBar(0, 0, 1, kStatusReady);
    ResetCounters();
    if (CDlgVideoProgress* bar = SeekBar()) {
        // paused was cleared above, so this writes 0 and lifts the block that Pause puts on the
        // bar.
        bar->noSeek = paused;
        bar->StartProgress(0, 0);
    }
    ClearSurface();
    title_.SetSpeedText(1);
    title_.SetNameText("");
}

// Doubles the speed up to 4: from 1 to 2 to 4, and the next call returns at once. Doubling and
// halving keep the value an exact power of two, which the title's text lookup relies on.
void CPlayerVideoWnd::SpeedUp() {
    if (paused || !playing || filePath.empty() || speed >= 4) return;
    speed *= 2;
    // The bar's step is a whole number. Going from 0.25 to 0.5 would give 0, so the bar then keeps
    // the step it has.
    if (static_cast<int>(speed) > 0) {
        if (CDlgVideoProgress* bar = SeekBar()) bar->SetProgressStep(static_cast<int>(speed));
    }
    if (Lib().Spoolet_FastPlay != nullptr && Lib().Spoolet_FastPlay(port) == 0)
        title_.SetSpeedText(speed);
}

// The mirror of SpeedUp, down to 0.25. From 4 to 2 the bar's step becomes 2; from 1 to 0.5 it
// stays at 1.
void CPlayerVideoWnd::SlowDown() {
    if (paused || !playing || filePath.empty() || speed <= 0.25f) return;
    speed /= 2;
    if (static_cast<int>(speed) > 0) {
        if (CDlgVideoProgress* bar = SeekBar()) bar->SetProgressStep(static_cast<int>(speed));
    }
    if (Lib().Spoolet_SlowPlay != nullptr && Lib().Spoolet_SlowPlay(port) == 0)
        title_.SetSpeedText(speed);
}

// Builds folder, base name, local time and format into one path: "/v/clip.avi" with "/pics" and
// "jpg" gives "/pics/clip_", 14 digits of time and ".jpg". An empty result means that no capture
// is possible.
std::string CPlayerVideoWnd::CapturePath(const std::string& file, const std::string& format,
                                         const std::string& folder, time_t when) {
    if (folder.empty()) return std::string();  // never the file system's root
    struct tm local {};
    localtime_r(&when, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // Searching byte by byte is correct for GBK text: the second byte of a character is at least
    // 0x40, while '/' is 0x2F and '.' is 0x2E.
    const size_t slash = file.rfind('/');
    const size_t dot = file.rfind('.');
    std::string base;
    // The dot must come after the last slash, or a dot in a folder's name would pass for the
    // extension. Without such a pair the base stays empty and the name begins with "_".
    if (slash != std::string::npos && dot != std::string::npos && dot > slash)
        base = file.substr(slash + 1, dot - slash - 1);
    const std::string name = base + "_" + stamp + "." + format;
    const std::string path =
        !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
    // The strict comparison leaves room for the closing zero. A path that is too long is refused,
    // since a shortened one would name another file.
    return path.size() < kCapturePathRoom ? path : std::string();
}

// Returns the path of the written picture, or an empty string when nothing plays, no path can be
// built or writing fails; the note appears only on success.
std::string CPlayerVideoWnd::Capture(const std::string& format, const std::string& folder) {
    const std::string path = CapturePath(filePath, format, folder, std::time(nullptr));
    // A paused window holds its picture still: the moment an operator most often wants it.
    if ((!playing && !paused) || path.empty()) return std::string();
    if (!WritePictureFile(port, path, format)) return std::string();
    if (note_ != nullptr && note_->GetSafeHwnd()) {
        // A capture while the note shows moves it, restarts its five seconds, replaces the path.
        note_->PlaceAboveTaskbar();
        note_->SetTimer(CDlgPic::kHideTimer, CDlgPic::kShownMs);
        note_->ShowWindow(SW_SHOW);
        note_->SetPicturePath(path);
    }
    return path;
}

// The area receives the address of a local point. That works because SendMessage returns only
// after the message is handled; a posted message would find the point gone.
void CPlayerVideoWnd::SendToArea(UINT message, CPoint screenPoint) {
    ::SendMessage(area_, message, static_cast<WPARAM>(number),
                  reinterpret_cast<LPARAM>(&screenPoint));
}

void CPlayerVideoWnd::SelectByClick(CPoint screenPoint) {
    // While paused, the time already played is in playedSeconds, so the click adds 0. While
    // playing at speed 2, a click 30 seconds after startTime gives elapsedAtClick 60.
    clickTime = paused ? startTime : PlayClockSeconds();
    elapsedAtClick = (clickTime - startTime) * speed;
    if (CDlgVideoControl* control = ControlBar()) control->fileName = FileNameOf(filePath);
    SendToArea(kMsgWndClick, screenPoint);
}

// The area hears of the click first, because TrackPopupMenu holds this method until the menu
// closes.
void CPlayerVideoWnd::ShowContextMenu(CPoint screenPoint) {
    SendToArea(kMsgWndRClick, screenPoint);
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetItemWidth(150);
    menu.SetItemHeight(20);
    menu.SetDrawStyle(3);
    // One entry changes its role with the state; in a paused window it offers Play, which resumes.
    // Capture is open while playing or paused, sound only while playing.
    menu.AppendMenu(MF_STRING, playing ? kPauseCommand : kPlayCommand, playing ? "暂停" : "播放");
    menu.AppendMenu(MF_STRING, kStopCommand, "停止");
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(MF_STRING | (playing || paused ? 0 : MF_GRAYED), kCaptureCommand, "抓图");
    menu.AppendMenu(MF_STRING | (playing && !paused ? 0 : MF_GRAYED), kSoundCommand,
                    soundOn ? "关闭声音" : "打开声音");
    menu.TrackPopupMenu(TPM_LEFTALIGN, static_cast<int>(screenPoint.x),
                        static_cast<int>(screenPoint.y), this);
    menu.DestroyMenu();
}

// The single entry for mouse input, from the window's own handlers and from both children. The
// point must already be in screen coordinates, since this window and its children have different
// origins.
void CPlayerVideoWnd::HandleMouse(UINT message, UINT flags, CPoint screenPoint) {
    (void)flags;
    switch (message) {
        case WM_LBUTTONDOWN: SelectByClick(screenPoint); break;
        case WM_LBUTTONDBLCLK: SendToArea(kMsgWndDblClk, screenPoint); break;
        case WM_LBUTTONUP: SendToArea(kMsgWndLButtonUp, screenPoint); break;
        case WM_RBUTTONDOWN: ShowContextMenu(screenPoint); break;
        default: break;
    }
}

void CPlayerVideoWnd::OnLButtonDown(UINT flags, CPoint point) {
    ClientToScreen(&point);
    HandleMouse(WM_LBUTTONDOWN, flags, point);
}
void CPlayerVideoWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    ClientToScreen(&point);
    HandleMouse(WM_LBUTTONDBLCLK, flags, point);
}
void CPlayerVideoWnd::OnLButtonUp(UINT flags, CPoint point) {
    // Converts a copy, because the base class below still needs the client coordinates.
    CPoint screen = point;
    ClientToScreen(&screen);
    HandleMouse(WM_LBUTTONUP, flags, screen);
    CStatic::OnLButtonUp(flags, point);
}
void CPlayerVideoWnd::OnRButtonDown(UINT flags, CPoint point) {
    ClientToScreen(&point);
    HandleMouse(WM_RBUTTONDOWN, flags, point);
}

// The title keeps its fixed height and the surface takes the rest: a height of 300 gives it 282.
// Below 18 pixels its height is 0.
void CPlayerVideoWnd::OnSize(UINT type, int cx, int cy) {
    CVideoWnd::OnSize(type, cx, cy);
    if (title_.GetSafeHwnd()) title_.MoveWindow(0, 0, cx, CPlaybackWndTitle::kHeight);
    if (surface_.GetSafeHwnd())
        surface_.MoveWindow(0, CPlaybackWndTitle::kHeight, cx,
                            std::max(0, cy - CPlaybackWndTitle::kHeight));
}

void CPlayerVideoWnd::OnDestroy() {
    // A window that goes while it plays takes its player with it: the player's threads would
    // otherwise go on drawing on a surface that is gone, to the process's end.
    ClosePlayer();
    playing = paused = 0;
    CVideoWnd::OnDestroy();
    FinishPlayerLibrary();
    title_.DestroyWindow();
    surface_.DestroyWindow();
    // The note was created without a parent, so it does not go with this window and must be
    // destroyed here.
    if (note_ != nullptr) {
        note_->DestroyWindow();
        note_.reset();
    }
}

BOOL CPlayerVideoWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kPlayCommand: Play(); return TRUE;
        case kPauseCommand: Pause(); return TRUE;
        case kStopCommand: Stop(); return TRUE;
        case kSlowCommand: SlowDown(); return TRUE;
        case kFastCommand: SpeedUp(); return TRUE;
        case kCaptureCommand:
            // Capture goes through the main window, which gets this window as its target, instead
            // of calling Capture directly.
            if (CSpooletDlg* main = GetMainDlg()) main->CaptureIn(*this);
            return TRUE;
        default: return CVideoWnd::OnCommand(wParam, lParam);
    }
}

void CPlayerVideoWnd::FileEndCallback(int endedPort, void* user) {
    // The library's reading thread: only a message to the window, which checks the port.
    ::PostMessage(static_cast<HWND>(reinterpret_cast<intptr_t>(user)), kMsgFileEnd,
                static_cast<WPARAM>(endedPort), 0);
}

// Brings the posted end of file onto the GUI thread, where ports, flags and windows may be
// changed.
LRESULT CPlayerVideoWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMsgFileEnd) {
        OnFileEnd(static_cast<int>(wParam));
        return 1;
    }
    return CVideoWnd::WindowProc(message, wParam, lParam);
}

BOOL CPlayerVideoWnd::PreTranslateMessage(MSG* msg) {
    // Only Esc is handled here; Enter and the other keys go to the base class.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return spoolet::TakeViewKey(msg);
    return CVideoWnd::PreTranslateMessage(msg);
}

// Called after OpenAndPlay has succeeded, when a file follows another without a click by the user.
void CPlayerVideoWnd::ShowPlaying() {
    ended = 0;
    playing = 1;
    paused = 0;
    status = kStatusPlaying;
    TellControlBar(1, 0, 0, kStatusPlaying);
    ClearSurface();
}

// Closes the finished file first and then decides by playMode what follows. The path survives the
// clean-up on purpose: the loop opens it again and the list modes look up their place by it; only
// the default case clears it.
void CPlayerVideoWnd::OnFileEnd(int endedPort) {
    // An end reported for a file this window has meanwhile stopped or replaced.
    if (endedPort == 0 || endedPort != port) return;
    // A paused window can get here too, when the end was posted just before the pause.
    if (playing || paused) {
        ClosePlayer();
        seekBase = 0;
        playing = 0;
        status = kStatusReady;
        ResetCounters();
        ClearSurface();
        if (IsCurrent()) {
            TellControlBar(0, 0, 1, kStatusReady);
            if (CDlgVideoProgress* bar = SeekBar()) bar->StartProgress(0, 0);
        }
        title_.SetSpeedText(1);
        title_.SetNameText("");
    }
    playing = paused = 0;
    status = kStatusReady;
    ended = 1;
    switch (playMode) {
        case kPlaySingleLoop:
            if (OpenAndPlay(filePath))
                ShowPlaying();
            else
                ShowFailed();
            break;
        case kPlaySequence: PlayNextOf(false); break;
        case kPlayListLoop: PlayNextOf(true); break;
        default:
            filePath.clear();
            if (IsCurrent()) TellControlBar(0, 0, 1, kStatusReady);
            break;
    }
}

// Finds the row of the file that has ended, goes one further and starts that file. One that cannot
// be opened ends the run with the failed state; the rows after it are not tried.
void CPlayerVideoWnd::PlayNextOf(bool wrap) {
    const PlayList& list = GetPlayList();
    for (size_t i = 0; i < list.size(); ++i) {
        // ResetCounters has set listIndex to 0, so the place is found again by path. The loop does
        // not stop at a match: if several rows hold the same path, the last one counts.
        if (list[i].path == filePath) listIndex = static_cast<int>(i);
    }
    int next = listIndex + 1;
    // With three rows, row 2 leads to 3, which wraps to 0 in the list loop and ends the run in the
    // sequence.
    if (wrap && next >= static_cast<int>(list.size())) next = 0;
    // Also catches an empty list, where even the wrapped 0 is no valid row.
    if (next < 0 || next >= static_cast<int>(list.size())) {
        ended = 1;
        TellControlBar(0, 0, 1, kStatusReady);
        ClearSurface();
        return;
    }
    if (CSpooletDlg* main = GetMainDlg()) {
        // Posted, so the list handles the new row only after this method has returned and the file
        // has been started.
        if (main->List() != nullptr) main->List()->PostMessage(kMsgSelectRow, 0, next);
    }
    filePath = list[static_cast<size_t>(next)].path;
    if (OpenAndPlay(filePath))
        ShowPlaying();
    else
        ShowFailed();
}
