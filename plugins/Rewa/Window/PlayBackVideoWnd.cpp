/*
 * Drives one playback window from search result to stop. SetRecordInfo or SetRecordMark chooses
 * the camera, StartPlayback builds the request and hands it to the business layer, and Play starts
 * that stored request again or resumes a paused playback; both starts end in AfterStart. Two flags
 * carry the state: playing_ is set here once a start yields a handle, while active_ comes from
 * outside through SetActive and enables menu commands such as pause and stop. StopPlayback clears
 * both and tells the grid. A child whose creation failed stays null, so the pointers are tested
 * before use.
 */
#include "plugins/Rewa/Window/PlayBackVideoWnd.h"

#include <cstdio>
#include <cstring>

#include "Business/IBusiness.h"
#include "Business/SettingRules.h"
#include "Common/Technic/TimeText.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Win/DebugOutput.h"
#include "UiKit/MenuCH.h"
#include "UiKit/MouseLeave.h"
#include "UiKit/SkinXml.h"
#include "plugins/Rewa/Bars/DlgPlaybackFloatBar.h"
#include "plugins/Rewa/Grid/IPlaybackWndProc.h"
#include "plugins/Rewa/Grid/PlaybackStatusTask.h"
#include "plugins/Rewa/Window/PlaybackChildWnd.h"
#include "plugins/Rewa/Window/PlaybackTexts.h"
#include "plugins/Rewa/Window/PlaybackWndTitle.h"
#include "plugins/Rewa/Window/ScreenPoint.h"

namespace {

constexpr int kPlaybackDeviceRight = 5;
constexpr int kFloatBarHeight = 28;
constexpr int kEndStatus = 105;  // everything played

}  // namespace

CPlayBackVideoWnd::CPlayBackVideoWnd() = default;

CPlayBackVideoWnd::~CPlayBackVideoWnd() = default;

BOOL CPlayBackVideoWnd::Create(const RECT& rect, CWnd* parent, HMODULE skin, UINT id) {
    // Stored before the children are made, since CreateChildren passes it to the float bar and the
    // title.
    skin_ = skin;
    if (!CreateEx(0, "CPlayBackVideoWnd", "", WS_CHILD | WS_VISIBLE, rect, parent, id))
        return FALSE;
    WindowStyle style;
    // Without this style in the skin the background stays black.
    if (SkinXml::GetInstance()->GetWindowStyle("Base", "Wnd", "PlayVideoWnd", style))
        background_ = style.bkColor.ToColorRef();
    CreateChildren();
    return TRUE;
}

// Keeps a child only once its window exists, so a further call tries just the ones still missing.
// The title and the surface start with an empty rectangle and get their real place from
// PlaceChildren at the end.
void CPlayBackVideoWnd::CreateChildren() {
    if (float_bar_ == nullptr) {
        auto bar = std::make_unique<CDlgPlaybackFloatBar>(this);
        if (bar->CreateBar(skin_)) {
            bar->ShowBar(false);
            float_bar_ = std::move(bar);
        }
    }
    if (title_ == nullptr) {
        auto title = std::make_unique<CPlaybackWndTitle>();
        if (title->Create(CRect(0, 0, 0, 0), this, CPlaybackWndTitle::kControlId, skin_))
            title_ = std::move(title);
    }
    if (surface_ == nullptr) {
        PlayChildWndStyle style;
        auto surface = std::make_unique<CPlaybackChildWnd>();
        // The style goes in before Create, because the surface builds its font there; without a
        // style it keeps its own defaults.
        if (SkinXml::GetInstance()->GetPlayChildWndStyle("Base", "Wnd", "PlayChildWnd", style))
            surface->SetColors(style.bkColor.ToColorRef(), style.textColor.ToColorRef(),
                               style.fontSize, style.fontFace);
        if (surface->Create(CRect(0, 0, 0, 0), this, CPlaybackChildWnd::kControlId))
            surface_ = std::move(surface);
    }
    PlaceChildren();
}

void CPlayBackVideoWnd::ShowWnd(bool show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The float bar is placed by screen coordinates and is not part of the window's client area,
    // so it is hidden explicitly. Showing the window again leaves it hidden until the pointer
    // moves.
    if (!show && float_bar_ != nullptr) {
        float_bar_->ShowBar(false);
        float_bar_shown_ = false;
    }
}

// Title and surface are laid out in client coordinates, the float bar in screen coordinates. With
// the window's bottom edge at 600 the bar runs from 572 to 600 and covers the lowest strip of the
// surface.
void CPlayBackVideoWnd::PlaceChildren() {
    CRect c;
    GetClientRect(&c);
    CRect w;
    GetWindowRect(&w);
    if (float_bar_ != nullptr && float_bar_->GetSafeHwnd() != 0)
        float_bar_->MoveWindow(w.left, w.bottom - kFloatBarHeight, w.Width(), kFloatBarHeight);
    if (title_ != nullptr)
        title_->MoveWindow(CRect(c.left, c.top, c.right, c.top + CPlaybackWndTitle::kHeight));
    if (surface_ != nullptr)
        surface_->MoveWindow(CRect(c.left, c.top + CPlaybackWndTitle::kHeight, c.right, c.bottom));
}

// An unknown camera leaves a blank record that holds just the id, so rights checks and starts
// still have one to send. The id must not point into camera_, which is reset before the id is
// copied.
void CPlayBackVideoWnd::FillCamera(const char* id) {
    camera_ = KvDOMAIN::Camera();
    std::snprintf(camera_.DeviceID, sizeof camera_.DeviceID, "%s", id);
    KvDOMAIN::Camera found;
    if (business_ != nullptr && business_->GetCamera(id, found)) {
        camera_ = found;
        // The assignment above replaced the whole record, so the requested id is written back over
        // the one that came with it.
        std::snprintf(camera_.DeviceID, sizeof camera_.DeviceID, "%s", id);
    }
}

// An empty list changes nothing: the earlier records, camera and title stay. Otherwise the first
// record settles camera, title and search target for the whole list.
void CPlayBackVideoWnd::SetRecordInfo(const std::vector<KvDOMAIN::RecordInfo>& records) {
    if (records.empty()) return;
    records_.clear();
    for (const KvDOMAIN::RecordInfo& r : records) {
        HLV_DATA_TYPE::RECORD_INFO info;
        // Copies as many bytes as the target field holds, so the source field must not be smaller.
        std::memcpy(info.DeviceID, r.DeviceID, sizeof info.DeviceID);
        info.Target = r.SearchTarget;
        info.StartTime = r.StartTime;
        info.EndTime = r.EndTime;
        records_.push_back(info);
    }
    // Has to come before FillCamera and the title: the stop logs the old camera's id, and
    // ClearRecords blanks the title.
    if (active_) ClearRecords();
    FillCamera(records.front().DeviceID);
    if (title_ != nullptr) title_->SetCameraName(camera_.Name);
    search_target_ = records.front().SearchTarget;
}

// Takes camera and search target from the first mark. The record list and a running playback are
// left alone; the request picks up the new values at the next StartPlayback.
void CPlayBackVideoWnd::SetRecordMark(const std::vector<KvDOMAIN::RecordMark>& marks) {
    if (marks.empty()) return;
    FillCamera(marks.front().CameraId);
    if (title_ != nullptr) title_->SetCameraName(camera_.Name);
    search_target_ = marks.front().SearchTarget;
}

// Leaves records_ and camera_ as they are, which SetRecordInfo relies on, having just filled the
// list. The stop comes before the request is emptied because RecordStop, reached through it, still
// reads the request's device id.
void CPlayBackVideoWnd::ClearRecords() {
    StopPlayback();
    request_ = HLV_DATA_TYPE::RECORD_INFO();
    if (title_ != nullptr) title_->SetCameraName("");
}

// Uses business_ without a test, so callers check it first. Returns true when the answer is 0;
// -1200 and -1201 have their own message, and another code blanks the surface text.
bool CPlayBackVideoWnd::RightGranted() {
    const long right = business_->JudgePrivilege(camera_.DeviceID, kPlaybackDeviceRight);
    if (right == 0) return true;
    std::string text;
    if (right == -1200) text = rewa::Printf("摄像机 %s权限未知!", camera_.Name.c_str());
    if (right == -1201) text = rewa::Printf("摄像机 %s权限不足!", camera_.Name.c_str());
    if (surface_ != nullptr) surface_->SetText(text);
    return false;
}

void CPlayBackVideoWnd::StartPlayback(long start, long end) {
    if (business_ == nullptr) return;
    // Checked before the stop, so that a refusal does not end a playback already running.
    if (!RightGranted()) return;
    StopPlayback();
    // Reset after StopPlayback, which leaves paused_ true when it ends a playback; SpeedChange
    // would do nothing with that flag still set.
    paused_ = top_speed_ = bottom_speed_ = false;
    speed_ = 1.0f;
    request_.StartTime = UtcToHlvTime(start);
    request_.EndTime = UtcToHlvTime(end);
    std::memcpy(request_.DeviceID, camera_.DeviceID, sizeof request_.DeviceID);
    request_.Target = search_target_;
    // Taken before the start is requested, so that a status queued while the business layer is
    // still starting already counts as this playback's.
    start_sequence_ = PLAYBACKSTATUS::PlaybackStatusTask::CurrentSequence();
    const long surface = surface_ != nullptr ? surface_->GetSafeHwnd() : 0;
    AfterStart(business_->StartPlayback(&request_, 0, surface, records_, nullptr, nullptr));
}

// Starts request_ again as it stands when nothing plays, otherwise resumes. The result 0 also
// covers a refused right and a failed start; -1 means that nothing plays and there is no usable
// surface.
int CPlayBackVideoWnd::Play() {
    if (!playing_ && surface_ != nullptr && surface_->GetSafeHwnd() != 0) {
        if (business_ == nullptr || !RightGranted()) return 0;
        paused_ = false;
        speed_ = 1.0f;
        start_sequence_ = PLAYBACKSTATUS::PlaybackStatusTask::CurrentSequence();
        AfterStart(business_->StartPlayback(&request_, 0, surface_->GetSafeHwnd(), nullptr,
                                            nullptr));
        return 0;
    }
    if (playing_) {
        Resume();
        return 0;
    }
    return -1;
}

// A handle of 0 or more is a success. A negative one is stored as -1, the value the operations
// test for, and leaves playing_ as it was. active_ is not touched here, so a started playback is
// playing before it is active.
void CPlayBackVideoWnd::AfterStart(long handle) {
    pictured_ = false;
    const std::string from = rewa::LogTimeText(request_.StartTime);
    const std::string to = rewa::LogTimeText(request_.EndTime);
    if (handle < 0) {
        business_->WriteDebugLog(KV_LOG_DEBUG, "回放<%s>摄像机 远程播放失败", camera_.DeviceID);
        play_handle_ = -1;
    } else {
        playing_ = true;
        play_handle_ = handle;
    }
    const std::string text =
        rewa::Printf("回放<%s>摄像机从<%s>到<%s>操作", request_.DeviceID, from.c_str(), to.c_str());
    if (handle < 0) {
        if (surface_ != nullptr)
            surface_->SetText(rewa::Printf("回放摄像机 %s 失败", camera_.Name.c_str()));
        business_->WriteDebugLog(KV_LOG_DEBUG, "回放<%s>摄像机从<%s>到<%s>失败:<%ld>",
                                 request_.DeviceID, from.c_str(), to.c_str(), handle);
    }
    WriteLog(text, handle >= 0);
    UpdateFloatBar();
}

// Clears the surface text even when nothing plays, which removes an earlier failure message. For a
// running playback the state is reset even if the business layer refuses the stop; its answer
// decides ended_ and the logs. The result is 0 on every path.
int CPlayBackVideoWnd::StopPlayback() {
    if (surface_ != nullptr) surface_->SetText("");
    if (!playing_) return 0;
    // The recording is closed first, while the handle still exists: RecordStop refuses to work
    // with a handle of -1.
    if (active_ && recording_) RecordStop();
    if (business_ != nullptr) {
        const long r = business_->StopPlayback(play_handle_);
        if (r < 0) {
            business_->WriteDebugLog(KV_LOG_DEBUG, "停止回放<%s>摄像机播放失败:<%ld>",
                                     camera_.DeviceID, r);
        } else {
            // Makes the context menu offer a replay in place of play.
            ended_ = true;
        }
        WriteLog(rewa::Printf("停止回放<%s>摄像机操作", camera_.DeviceID), r >= 0);
    }
    speed_ = 1.0f;
    // The flags change before the grid is told, so a handler that reads this window finds it
    // stopped. The handle is dropped only after that call, which passes it on.
    playing_ = active_ = false;
    paused_ = true;
    if (float_bar_ != nullptr) float_bar_->ShowBar(false);
    float_bar_shown_ = false;
    if (proc_ != nullptr) proc_->OnPlaybackStateChanged(play_handle_, false);
    if (title_ != nullptr) title_->SetSpeed(1.0f);
    play_handle_ = -1;
    UpdateFloatBar();
    return 0;
}

bool CPlayBackVideoWnd::OwnsStatus(uint32_t sequence) const {
    // Numbers wrap after 2^32 statuses: compared as a distance.
    return static_cast<int32_t>(sequence - start_sequence_) > 0;
}

// When the setting hides reconnect messages, statuses are dropped while the window is active;
// before that they are still shown.
void CPlayBackVideoWnd::ShowStatus(int status) {
    if (!Setting::ReconnectInfoShown(business_) && active_) return;
    // The end of a playback that never showed a picture is an empty or failed recording,
    // not one played out.
    const std::string text = status == kEndStatus && !pictured_
                                 ? rewa::FailureText(status)
                                 : rewa::StatusText(status, camera_.Name);
    if (surface_ != nullptr) surface_->SetText(text);
    OutputDebugStringA(text.c_str());
}

void CPlayBackVideoWnd::WriteLog(const std::string& text, bool ok) {
    if (business_ == nullptr) return;
    CLocalLogInfo entry;
    entry.nType = 1;
    entry.nLogType = 4;
    entry.szDesc = text;
    entry.szNote = ok ? "成功" : "失败";
    business_->WriteLocalLog(entry);
}

// Mouse input.

void CPlayBackVideoWnd::TellGrid(UINT message, CPoint screen) {
    // Sent and not posted: lParam points to this call's own parameter, which is gone once the call
    // returns. A receiver that needs the point later must copy it.
    if (CWnd* grid = GetParent()) grid->SendMessage(message, number_, reinterpret_cast<LPARAM>(&screen));
}

void CPlayBackVideoWnd::OnPress(CPoint screen) { TellGrid(WM_PLAYWND_LBUTTONDOWN, screen); }
void CPlayBackVideoWnd::OnRelease(CPoint screen) { TellGrid(WM_PLAYWND_LBUTTONUP, screen); }
void CPlayBackVideoWnd::OnDoubleClick(CPoint screen) { TellGrid(WM_PLAYWND_DBLCLK, screen); }

// Compares against the window rectangle, which is in screen coordinates like the point.
bool CPlayBackVideoWnd::PointInClient(CPoint screen) const {
    CRect w;
    GetWindowRect(&w);
    return w.PtInRect(screen) != FALSE;
}

void CPlayBackVideoWnd::OnPointerMove(CPoint screen) {
    if (!PointInClient(screen) || !playing_ || float_bar_ == nullptr) return;
    if (!float_bar_shown_) {
        // The window may have moved on the screen without a change of size, so the bar is placed
        // again just before it appears.
        PlaceChildren();
        float_bar_->ShowBar(true);
        float_bar_shown_ = true;
    }
}

void CPlayBackVideoWnd::OnPointerLeave() {
    if (float_bar_ == nullptr || !float_bar_shown_) return;
    POINT cursor{};
    // Moving onto the surface or the float bar can also count as leaving, though the cursor is
    // still inside the rectangle. Hiding the bar then would take it away from under the pointer.
    if (GetCursorPos(&cursor) && PointInClient(CPoint(cursor.x, cursor.y))) return;
    float_bar_->ShowBar(false);
    float_bar_shown_ = false;
}

void CPlayBackVideoWnd::UpdateFloatBar() {
    if (float_bar_ != nullptr) float_bar_->UpdateButtons();
}

void CPlayBackVideoWnd::ShowContextMenu(CPoint screen) {
    if (float_bar_ != nullptr) float_bar_->ShowBar(false);
    float_bar_shown_ = false;
    // The grid handles this before the menu is built, so changes it makes to the window's state
    // show in the entries below.
    TellGrid(WM_PLAYWND_CONTEXTMENU, screen);
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetBitmapModule(skin_);
    menu.SetItemHeight(20);
    menu.SetItemWidth(150);
    menu.SetDrawStyle(3);
    auto add = [&menu](bool enabled, UINT id, const char* text) {
        menu.AppendMenu(enabled ? MF_ENABLED : MF_GRAYED, id, text);
    };
    const bool surface = surface_ != nullptr && surface_->GetSafeHwnd() != 0;
    // After a successful stop active_ is false, which would grey out play; the replay entry is
    // enabled without that test.
    if (ended_) {
        add(true, kReplay, "重新回放");
    } else {
        add(active_ && paused_ && surface, kPlay, "播放");
    }
    add(active_ && !paused_, kPause, "暂停");
    add(active_, kStop, "停止");
    // At speed 16 the faster entry is grey, at 1/16 the slower one.
    add(active_ && !paused_ && speed_ > kBottomSpeed, kSlowDown, "减速");
    add(active_ && !paused_ && speed_ < kTopSpeed, kSpeedUp, "加速");
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    add(active_ && !paused_, kCapture, "抓图");
    // A running recording can be stopped even when the window is no longer active.
    add(recording_ || active_, kRecord, recording_ ? "停止录像" : "启动录像");
    add(active_ && !paused_, kSound, sound_on_ ? "关闭音频" : "打开音频");
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    add(proc_ != nullptr, kFullScreen,
        proc_ != nullptr && proc_->IsFullScreen() ? "退出全屏" : "全屏");
    // This window is the menu's owner, so the chosen id arrives in OnCommand.
    menu.TrackPopupMenu(TPM_LEFTALIGN, screen.x, screen.y, this);
}

BOOL CPlayBackVideoWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kPlay: Play(); return TRUE;
    case kPause: Pause(); return TRUE;
    case kStop: StopPlayback(); return TRUE;
    case kSlowDown: SlowDown(); return TRUE;
    case kSpeedUp: SpeedUp(); return TRUE;
    case kCapture: CapturePic(); return TRUE;
    case kRecord: recording_ ? RecordStop() : RecordStart(); return TRUE;
    case kSound: sound_on_ ? AudioStop() : AudioStart(); return TRUE;
    case kFullScreen:
        if (proc_ != nullptr) proc_->SetFullScreen(!proc_->IsFullScreen());
        return TRUE;
    case kReplay:
        // Once the playback has ended playing_ is false, so Play starts the stored request again
        // and does not resume.
        Play();
        ended_ = false;
        return TRUE;
    // Accepted without effect, so these ids do not reach the base class.
    case kNothing1:
    case kNothing2: return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
    }
}

void CPlayBackVideoWnd::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CPlayBackVideoWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CPlayBackVideoWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    PlaceChildren();
}

void CPlayBackVideoWnd::OnDestroy() {
    CWnd::OnDestroy();
    // The bar is a pop-up over the window and is destroyed explicitly. With the pointers reset,
    // later calls such as UpdateFloatBar skip it.
    if (float_bar_ != nullptr) float_bar_->DestroyWindow();
    float_bar_.reset();
    if (title_ != nullptr) title_->DestroyWindow();
    title_.reset();
}

void CPlayBackVideoWnd::OnLButtonDown(UINT, CPoint p) { OnPress(rewa::OnScreen(this, p)); }
void CPlayBackVideoWnd::OnLButtonUp(UINT, CPoint p) { OnRelease(rewa::OnScreen(this, p)); }
void CPlayBackVideoWnd::OnLButtonDblClk(UINT, CPoint p) { OnDoubleClick(rewa::OnScreen(this, p)); }
void CPlayBackVideoWnd::OnRButtonDown(UINT, CPoint p) { ShowContextMenu(rewa::OnScreen(this, p)); }
void CPlayBackVideoWnd::OnMouseMove(UINT flags, CPoint p) {
    // Leave tracking is requested once per visit of the pointer; OnMouseLeave clears the flag, so
    // the next move requests it again.
    if (!tracking_) tracking_ = TrackMouseLeave(*this);
    OnPointerMove(rewa::OnScreen(this, p));
    CWnd::OnMouseMove(flags, p);
}
void CPlayBackVideoWnd::OnMouseLeave() {
    tracking_ = false;
    OnPointerLeave();
}
