// The operations on a running playback of one window: speed, pause and resume, local
// recording, snapshot, sound and labels.
#include <cstdio>

#include "Business/IBusiness.h"
#include "Business/Settings.h"
#include "Common/Technic/TimeText.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "plugins/Common/DlgRecordInfoTip.h"
#include "plugins/Common/DlgSnapShotInfoTip.h"
#include "plugins/Rewa/Bars/DlgPlaybackFloatBar.h"
#include "plugins/Rewa/Grid/IPlaybackWndProc.h"
#include "plugins/Rewa/Window/PlayBackVideoWnd.h"
#include "plugins/Rewa/Window/PlaybackTexts.h"
#include "plugins/Rewa/Window/PlaybackWndTitle.h"

namespace {

// Passed to GetSpaceNum when AddRecordMark asks for a new label id.
constexpr int kLabelIdKind = 11;

// Sent as numbers in MediaControl, so the values must match what the business layer expects.
enum MediaCommand { kPauseCommand = 2, kResumeCommand = 3, kFaster = 5, kSlower = 6 };


}  // namespace

void CPlayBackVideoWnd::ShowInfoTip(const char* text) {
    if (CDlgCommonInfoTip* tip = CDlgCommonInfoTip::GetInstance(skin_)) tip->ShowTip(text);
}

void CPlayBackVideoWnd::SpeedUp() { SpeedChange(true); }
void CPlayBackVideoWnd::SlowDown() { SpeedChange(false); }

// Each call is one step, a doubling or a halving: from 1, four steps up reach 16 and four down
// reach 1/16. A paused playback is left alone without a message, while a missing one is noted in
// the debug log.
void CPlayBackVideoWnd::SpeedChange(bool faster) {
    if (paused_) return;
    if (!active_ || play_handle_ == -1 || business_ == nullptr) {
        if (business_ != nullptr)
            business_->WriteDebugLog(KV_LOG_DEBUG, faster ? "快放<%s>摄像机失败" : "慢放<%s>摄像机失败",
                                     request_.DeviceID);
        return;
    }
    // Changed before the command goes out, because the command carries the new speed; a refusal
    // reverses the step below.
    speed_ = faster ? speed_ * 2 : speed_ / 2;
    bool& limit = faster ? top_speed_ : bottom_speed_;
    // Exact comparison works here, since doubling or halving a power of two loses nothing in a
    // float: 8 becomes exactly 16, and 0.125 exactly 0.0625.
    limit = faster ? speed_ == kTopSpeed : speed_ == kBottomSpeed;
    (faster ? bottom_speed_ : top_speed_) = false;
    char text[256];
    std::snprintf(text, sizeof text, faster ? "快速<%d>播放<%s>摄像机操作" : "慢速<%d>播放<%s>摄像机操作",
                  static_cast<int>(speed_), request_.DeviceID);
    HLV_DATA_TYPE::MediaControl control{faster ? kFaster : kSlower, speed_};
    const long r = business_->PlaybackControl(play_handle_, control);
    if (r == 0) {
        UpdateFloatBar();
        if (title_ != nullptr) title_->SetSpeed(speed_);
        if (proc_ != nullptr) proc_->OnPlaybackStateChanged(play_handle_, true);
    } else {
        ShowInfoTip(faster ? "快速播放失败" : "减速播放失败");
        business_->WriteDebugLog(KV_LOG_DEBUG, faster ? "快放<%s>摄像机失败" : "慢放<%s>摄像机失败",
                                 request_.DeviceID);
        speed_ = faster ? speed_ / 2 : speed_ * 2;
        limit = false;
    }
    WriteLog(text, r == 0);
}

// paused_ is set only after the business layer answers 0, so a refused pause leaves the playback
// counted as running. The operation record is written and the float bar refreshed in both cases.
void CPlayBackVideoWnd::Pause() {
    if (!active_ || play_handle_ == -1 || business_ == nullptr || paused_) return;
    HLV_DATA_TYPE::MediaControl control{kPauseCommand, 0.0f};
    const long r = business_->PlaybackControl(play_handle_, control);
    if (r == 0) {
        paused_ = true;
        if (proc_ != nullptr) proc_->OnPlaybackStateChanged(play_handle_, true);
    } else {
        business_->WriteDebugLog(KV_LOG_DEBUG, "暂停播放<%s>摄像机失败", request_.DeviceID);
        ShowInfoTip("暂停/播放 失败！");
    }
    WriteLog(rewa::Printf("暂停回放<%s>摄像机操作", request_.DeviceID), r == 0);
    UpdateFloatBar();
}

// Does nothing unless the playback is active and paused, so Play can call it for a playback that
// is already running.
void CPlayBackVideoWnd::Resume() {
    if (!active_ || !paused_ || request_.DeviceID[0] == '\0' || play_handle_ == -1 ||
        business_ == nullptr)
        return;
    // The speed goes along so that playback continues at its earlier rate; SpeedChange refuses to
    // work during a pause, so speed_ still holds it.
    HLV_DATA_TYPE::MediaControl control{kResumeCommand, speed_};
    const long r = business_->PlaybackControl(play_handle_, control);
    if (r == 0) {
        paused_ = false;
        if (proc_ != nullptr) proc_->OnPlaybackStateChanged(play_handle_, true);
    } else {
        // Unlike a failed pause, this shows no tip; the playback stays marked as paused and the
        // command can be tried again.
        business_->WriteDebugLog(KV_LOG_DEBUG, "继续回放<%s>摄像机失败", request_.DeviceID);
    }
    WriteLog(rewa::Printf("继续回放<%s>摄像机操作", request_.DeviceID), r == 0);
    UpdateFloatBar();
}

// The target path is settled before the playback is tested. A missing folder setting or an
// unusable path therefore ends the call without a message, while an inactive window or a refusal
// brings up a tip.
void CPlayBackVideoWnd::RecordStart() {
    if (business_ == nullptr) return;
    const std::string stamp = rewa::FileStamp();
    KvDOMAIN::Camera camera;
    business_->GetCamera(request_.DeviceID, camera);
    KvDOMAIN::Cavel folder;
    if (business_->GetCavel(Setting::kVideoFilePath, folder) != 0) return;
    std::string path;
    // A folder that is not absolute counts as missing: it would write into the working folder.
    if (!rewa::JoinFolder(folder.PrimaryValue, rewa::SafeNamePart(camera.Name + "_" + stamp),
                          &path))
        return;
    // Kept as a member because RecordStop names the same file in its tip. The path has no
    // extension.
    last_record_file_ = path;
    if (!active_ || play_handle_ == -1 || proc_ == nullptr) {
        ShowInfoTip("启动录像失败！");
        business_->WriteDebugLog(KV_LOG_DEBUG, "录像<%s>摄像机失败", request_.DeviceID);
        return;
    }
    const long r = business_->RecordStart(play_handle_, last_record_file_.data());
    if (r == 0) {
        recording_ = true;
        proc_->OnRecordStateChanged(request_.DeviceID, play_handle_, true);
    } else {
        ShowInfoTip("启动录像失败！");
        business_->WriteDebugLog(KV_LOG_DEBUG, "录像<%s>摄像机失败:<%ld>", request_.DeviceID, r);
    }
    WriteLog(rewa::Printf("回放录像<%s>摄像机操作", request_.DeviceID), r == 0);
    UpdateFloatBar();
}

// Called from the menu and also by StopPlayback, which does so before it drops the handle. active_
// is not tested, but the handle and the grid's interface must be there.
void CPlayBackVideoWnd::RecordStop() {
    if (!recording_ || play_handle_ == -1 || business_ == nullptr || proc_ == nullptr) {
        if (business_ != nullptr)
            business_->WriteDebugLog(KV_LOG_DEBUG, "停止录像<%s>摄像机失败", request_.DeviceID);
        return;
    }
    const long r = business_->RecordStop(play_handle_);
    // The record tells what the business layer answered, not what was hoped for.
    WriteLog(rewa::Printf("停止回放录像<%s>摄像机操作", request_.DeviceID), r == 0);
    // Cleared whatever the answer was, so the window no longer counts as recording; the grid is
    // told the same.
    recording_ = false;
    proc_->OnRecordStateChanged(request_.DeviceID, play_handle_, false);
    // Shown before the path is cleared below. The extension is added here, since the stored path
    // lacks it.
    if (CDlgRecordInfoTip* tip = CDlgRecordInfoTip::GetInstance(skin_))
        tip->ShowTip(last_record_file_ + ".mp4", true);
    last_record_file_.clear();
    UpdateFloatBar();
}

// The path is worked out first, so that the failure log can name the file. Without a folder
// setting, or with a path that cannot be joined, the call ends without a message.
void CPlayBackVideoWnd::CapturePic() {
    if (business_ == nullptr) return;
    // Device id and time stamp are joined before SafeNamePart, so the whole file name passes
    // through it.
    const std::string name = rewa::SafeNamePart(std::string(request_.DeviceID) + "_" +
                                                rewa::FileStamp());
    KvDOMAIN::Cavel folder;
    if (business_->GetCavel(Setting::kCaptureFilePath, folder) != 0) return;
    std::string path;
    if (!rewa::JoinFolder(folder.PrimaryValue, name, &path)) return;
    if (!active_ || play_handle_ == -1 || proc_ == nullptr) {
        ShowInfoTip("抓怕失败！");
        business_->WriteDebugLog(KV_LOG_DEBUG, "抓拍<%s>摄像机到<%s>失败", request_.DeviceID,
                                 path.c_str());
        return;
    }
    // The path is handed over without an extension; the tip adds .bmp for the user.
    const long r = business_->CapturePic(play_handle_, path.data());
    if (r == 0) {
        if (CDlgSnapShotInfoTip* tip = CDlgSnapShotInfoTip::GetInstance(skin_))
            tip->ShowTip(path + ".bmp", true);
    } else {
        ShowInfoTip("抓怕失败！");
        business_->WriteDebugLog(KV_LOG_DEBUG, "抓拍<%s>摄像机到<%s>失败:<%ld>", request_.DeviceID,
                                 path.c_str(), r);
    }
    WriteLog(rewa::Printf("回放抓拍<%s>摄像机操作", request_.DeviceID), r == 0);
}

// sound_on_ changes and the grid is told only after an answer of 0. Failures go to the debug log
// alone, with neither a tip nor an operation record.
void CPlayBackVideoWnd::AudioStart() {
    if (!active_ || play_handle_ == -1 || business_ == nullptr || proc_ == nullptr) {
        if (business_ != nullptr)
            business_->WriteDebugLog(KV_LOG_DEBUG, "启动<%s>摄像机声音失败", request_.DeviceID);
        return;
    }
    const long r = business_->AudioStart(play_handle_);
    if (r != 0) {
        business_->WriteDebugLog(KV_LOG_DEBUG, "启动<%s>摄像机声音失败:<%ld>", request_.DeviceID, r);
        return;
    }
    sound_on_ = true;
    proc_->OnAudioStateChanged(request_.DeviceID, play_handle_, true);
    UpdateFloatBar();
}

void CPlayBackVideoWnd::AudioStop() {
    if (!active_ || play_handle_ == -1 || business_ == nullptr || proc_ == nullptr) {
        if (business_ != nullptr)
            business_->WriteDebugLog(KV_LOG_DEBUG, "停止<%s>摄像机声音失败", request_.DeviceID);
        return;
    }
    // The answer is not read: the flag goes off and the grid is told in either case.
    business_->AudioStop(play_handle_);
    sound_on_ = false;
    proc_->OnAudioStateChanged(request_.DeviceID, play_handle_, false);
    UpdateFloatBar();
}

// Labels a span of the window's current camera, with the times converted as in StartPlayback.
// Returns -1 without a business layer, the code of GetSpaceNum when it gives no id, and otherwise
// the answer to the upload.
long CPlayBackVideoWnd::AddRecordMark(const std::string& name, long start, long end) {
    if (business_ == nullptr) return -1;
    KvDOMAIN::RecordMark mark;
    mark.MarkName = name;
    mark.StartTime = FormatDateTimeText(UtcToHlvTime(start));
    mark.EndTime = FormatDateTimeText(UtcToHlvTime(end));
    std::snprintf(mark.CameraId, sizeof mark.CameraId, "%s", camera_.DeviceID);
    mark.SearchTarget = search_target_;
    // Holds 20 characters and the terminating zero.
    char id[21] = {};
    const long r = business_->GetSpaceNum(kLabelIdKind, id, sizeof id);
    // A label is not uploaded without an id of its own.
    if (r != 0) return r;
    std::snprintf(mark.MarkID, sizeof mark.MarkID, "%s", id);
    mark.CreateTime = rewa::FileStamp();
    return business_->UploadRecordMark(mark);
}
