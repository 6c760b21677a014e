/*
 * Forwards the client's settings, login, preview, download and PTZ calls to the cache and the
 * database inside it. Calls that read or change the setting list go through the cache, while
 * login, skin and PTZ calls go straight to the database. Preview and download lists are loaded
 * into memory, worked on there, and written back when their save method runs. Per-user calls pass
 * the cache's user number, which is -1 until LoadAllCavel sets it, so that call has to come before
 * them.
 */
#include "Business/Database/SystemDataManager.h"

#include <algorithm>
#include <cstring>

#include "Common/Domain/CopyText.h"

namespace {

// Camera ids compare byte for byte up to their terminator.
bool SameCamera(const KvDOMAIN::ViewStatus& view, const char* cameraId) {
    // Null is tested first because the comparison would read through the pointer; a null id
    // matches no view.
    return cameraId != nullptr && TextOf(view.CameraId) == cameraId;
}

}  // namespace

// Loads the list stored under user number 0 but leaves the current user number as it was, so
// GetAllCavel still reads for the earlier number.
int SystemDataManager::InitValue() { return cache_.InitValue(); }

int SystemDataManager::SaveUserNameAndPlatformId(char* userName, char* platformId) {
    return Db().SaveUserNameAndPlatformId(userName, platformId);
}

int SystemDataManager::GetUserVerifyCode(char* userName, char* platformId, int& code) {
    return Db().GetUserVerifyCode(userName, platformId, code);
}

// Reads the database, not memory: a value changed through SetCavel by id shows up here after
// SaveCavel.
int SystemDataManager::GetAllCavel(std::vector<KvDOMAIN::Cavel>& list) {
    SettingsGuard guard(settings_lock_);
    return cache_.GetAllCavel(list);
}

// Answers from memory; on -1 the caller's entry is left untouched.
int SystemDataManager::GetCavel(int id, KvDOMAIN::Cavel& entry) {
    SettingsGuard guard(settings_lock_);
    return cache_.GetCavel(id, entry);
}

int SystemDataManager::GetCavel(char* key, KvDOMAIN::Cavel& entry) {
    SettingsGuard guard(settings_lock_);
    return cache_.GetCavel(key, entry);
}

// The user number changes even when the load fails. A user with no stored rows gets a copy of the
// defaults, and the result is then 0 even if that copy failed.
int SystemDataManager::LoadAllCavel(int userNo) {
    SettingsGuard guard(settings_lock_);
    return cache_.LoadAllCavel(userNo);
}

// The database is written first, so a failed write leaves memory as it was and raises no event.
int SystemDataManager::SetAllCavel(std::vector<KvDOMAIN::Cavel>& list) {
    SettingsGuard guard(settings_lock_);
    return cache_.SetAllCavel(list);
}

// Does nothing while the list is empty, so load it first. Until SaveCavel runs, GetCavel by id
// returns the new value and GetCavel by key the stored one.
void SystemDataManager::SetCavel(int id, KvDOMAIN::Cavel value) {
    SettingsGuard guard(settings_lock_);
    cache_.SetCavel(id, value);
}

// The settings event is raised before the lock is released. A listener may read settings on this
// thread, but one that waits for another thread needing settings_lock_ would deadlock.
int SystemDataManager::SetCavel(KvDOMAIN::Cavel& entry, int) {
    SettingsGuard guard(settings_lock_);
    return cache_.SetCavel(entry);
}

// Leaves the setting list alone and so takes no lock; the event is raised on the calling thread
// once the path is stored.
int SystemDataManager::SaveAlarmSoundConfig(int alarmType, std::string path) {
    return cache_.SaveAlarmSoundConfig(alarmType, path);
}

// Writes the memory list over the current user's stored one; unlike the other setting saves it
// raises no event.
int SystemDataManager::SaveCavel() {
    SettingsGuard guard(settings_lock_);
    return cache_.SaveCavel();
}

int SystemDataManager::GetOEMConfigInfo(int oemType, int keyNumber, char* primary,
                                        int primaryLength, char* secondary, int secondaryLength) {
    return Db().GetOEMConfig(oemType, keyNumber, primary, primaryLength, secondary,
                             secondaryLength);
}

int SystemDataManager::GetSkinPath(std::string& path) { return Db().GetSkinPath(path); }

int SystemDataManager::SetSkinPath(std::string& path) { return Db().SetSkinPath(path); }

int SystemDataManager::GetPreviewData() {
    return Db().LoadViewStatusList(cache_.UserNo(), cache_.PreviewList());
}

int SystemDataManager::GetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) {
    list = cache_.PreviewList();
    return 0;
}

// The view is reset before the search, so a miss hands back a default record and not the caller's
// old contents.
bool SystemDataManager::GetViewStatus(const char* cameraId, KvDOMAIN::ViewStatus& view) {
    view = KvDOMAIN::ViewStatus();
    for (const KvDOMAIN::ViewStatus& v : cache_.PreviewList()) {
        if (SameCamera(v, cameraId)) {
            view = v;
            return true;
        }
    }
    return false;
}

// With camera A in window 1 as the one entry, adding A for window 2 changes nothing, adding B for
// window 1 puts B in A's place, and adding B for window 2 appends an entry.
void SystemDataManager::AddViewStatus(KvDOMAIN::ViewStatus view) {
    // The array may arrive full without a terminator, and the comparisons below read up to one.
    view.CameraId[sizeof(view.CameraId) - 1] = '\0';
    // Per entry the camera is tested first: a camera already shown stays where it is.
    for (KvDOMAIN::ViewStatus& v : cache_.PreviewList()) {
        if (SameCamera(v, view.CameraId)) return;
        if (v.WndNo == view.WndNo) {
            CopyText(v.CameraId, view.CameraId);
            v.IsRecording = view.IsRecording;
            return;
        }
    }
    cache_.PreviewList().push_back(view);
}

// Matches by camera alone: the window number is ignored, the first match is erased, and an unknown
// camera changes nothing.
void SystemDataManager::DeleteViewStatus(KvDOMAIN::ViewStatus view) {
    view.CameraId[sizeof(view.CameraId) - 1] = '\0';
    auto& list = cache_.PreviewList();
    const auto found = std::find_if(list.begin(), list.end(), [&](const KvDOMAIN::ViewStatus& v) {
        return SameCamera(v, view.CameraId);
    });
    if (found != list.end()) list.erase(found);
}

// Moves a camera already listed: A in window 1, set with window 3, ends in window 3. An unknown
// camera is ignored, not added.
void SystemDataManager::SetViewStatus(KvDOMAIN::ViewStatus view) {
    view.CameraId[sizeof(view.CameraId) - 1] = '\0';
    for (KvDOMAIN::ViewStatus& v : cache_.PreviewList()) {
        if (SameCamera(v, view.CameraId)) {
            v.WndNo = view.WndNo;
            v.IsRecording = view.IsRecording;
            return;
        }
    }
}

void SystemDataManager::SetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) {
    cache_.PreviewList() = list;
}

int SystemDataManager::SavePreviewData() {
    return Db().ReplaceViewStatusList(cache_.UserNo(), cache_.PreviewList());
}

int SystemDataManager::GetAllDownloadInfo() {
    return Db().LoadDownloadInfoList(cache_.UserNo(), cache_.DownloadList());
}

// Hands out a copy, so edits to it count after SetDownloadInfoList; an empty list also returns 0.
int SystemDataManager::GetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) {
    list = cache_.DownloadList();
    return 0;
}

void SystemDataManager::SetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) {
    cache_.DownloadList() = list;
}

int SystemDataManager::SaveAllDownloadInfo() {
    return Db().ReplaceDownloadInfoList(cache_.UserNo(), cache_.DownloadList());
}

// The login calls pass no user number, so they do not depend on LoadAllCavel.
int SystemDataManager::GetAutoLoginInfo(KvDOMAIN::LoginInfo& info) {
    return Db().GetAutoLoginInfo(info);
}

int SystemDataManager::SaveAutoLoginInfo(KvDOMAIN::LoginInfo info) {
    return Db().SaveAutoLoginInfo(info);
}

int SystemDataManager::EnableAutoLogin(int flag) { return Db().EnableAutoLogin(flag); }

int SystemDataManager::IsAutoLogin(int& flag) { return Db().IsAutoLogin(flag); }

int SystemDataManager::SaveLoginUserName(char* userName) {
    return Db().SaveLoginUserName(userName);
}

int SystemDataManager::GetLoginUserNameList(std::vector<std::string>& names) {
    return Db().GetLoginUserNameList(names);
}

int SystemDataManager::GetSystemAutoUpdate(int& value) { return Db().GetSystemAutoUpdate(value); }

int SystemDataManager::SaveSystemAutoUpdate(int& value) { return Db().SaveSystemAutoUpdate(value); }

// The user number is read at each PTZ call, so after LoadAllCavel for another user these calls
// work on that user's records.
int SystemDataManager::GetPTZPreset(const char* cameraId,
                                    std::vector<KvDOMAIN::CameraPreset>& list) {
    return Db().GetPTZPreset(cache_.UserNo(), cameraId, list);
}

int SystemDataManager::SetPTZPreset(KvDOMAIN::CameraPreset preset) {
    return Db().SetPTZPreset(cache_.UserNo(), preset);
}

int SystemDataManager::RemovePTZPreset(const char* cameraId, int preset) {
    return Db().RemovePTZPreset(cache_.UserNo(), cameraId, preset);
}

int SystemDataManager::GetPTZTour(const char* cameraId, int tour,
                                  std::vector<KvDOMAIN::CameraTour>& list) {
    return Db().GetPTZTour(cache_.UserNo(), cameraId, tour, list);
}

int SystemDataManager::AddPTZPresetToPTZTour(KvDOMAIN::CameraTour point) {
    return Db().AddPTZPresetToPTZTour(cache_.UserNo(), point);
}

int SystemDataManager::RemovePTZPresetFromPTZTour(const char* cameraId, int tour, int preset) {
    return Db().RemovePTZPresetFromPTZTour(cache_.UserNo(), cameraId, tour, preset);
}

int SystemDataManager::RemoveAllPTZPresetOfPTZTour(const char* cameraId, int tour) {
    return Db().RemoveAllPTZPresetOfPTZTour(cache_.UserNo(), cameraId, tour);
}

int SystemDataManager::GetPTZTrack(const char* cameraId, std::vector<KvDOMAIN::CameraTrack>& list) {
    return Db().GetPTZTrack(cache_.UserNo(), cameraId, list);
}

int SystemDataManager::SetPTZTrack(KvDOMAIN::CameraTrack track) {
    return Db().SetPTZTrack(cache_.UserNo(), track);
}

int SystemDataManager::RemoveTrack(const char* cameraId, int track) {
    return Db().RemoveTrack(cache_.UserNo(), cameraId, track);
}

int SystemDataManager::GetPTZScan(const char* cameraId, std::vector<KvDOMAIN::CameraScan>& list) {
    return Db().GetPTZScan(cache_.UserNo(), cameraId, list);
}

int SystemDataManager::SetPTZScan(KvDOMAIN::CameraScan scan) {
    return Db().SetPTZScan(cache_.UserNo(), scan);
}

int SystemDataManager::RemovePTZScan(const char* cameraId, int scan) {
    return Db().RemovePTZScan(cache_.UserNo(), cameraId, scan);
}

int SystemDataManager::ReadAlarmTypeInfo(std::vector<ALARM_TYPE_INFO>& list) {
    return Db().ReadAlarmTypeInfo(list);
}
