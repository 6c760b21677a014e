/*
 * Abstract access to settings, views, downloads, login data and camera control records, so that
 * callers depend on no particular storage class. Calls that return int hand their data back
 * through reference or buffer arguments and keep the return value for a result. The setters that
 * return void give a caller no way to learn of a failure.
 */
#pragma once
// The business library's access to the client database other than the operator log.
#include <string>
#include <vector>

#include "Common/Domain/LocalRecords.h"

class ISystemDataManager {
public:
    // Virtual, so that an implementation can be deleted through a pointer to this interface.
    virtual ~ISystemDataManager() = default;

    virtual int InitValue() = 0;
    virtual int SaveUserNameAndPlatformId(char* userName, char* platformId) = 0;
    virtual int GetUserVerifyCode(char* userName, char* platformId, int& code) = 0;
    virtual int GetAllCavel(std::vector<KvDOMAIN::Cavel>& list) = 0;
    virtual int GetCavel(int id, KvDOMAIN::Cavel& entry) = 0;
    virtual int GetCavel(char* key, KvDOMAIN::Cavel& entry) = 0;
    // The other Cavel calls take no user number; this is where a caller names the user.
    virtual int LoadAllCavel(int userNo) = 0;
    virtual int SetAllCavel(std::vector<KvDOMAIN::Cavel>& list) = 0;
    // Argument order picks the overload: id first gives this one, which reports nothing, while
    // entry first gives the one with a result.
    virtual void SetCavel(int id, KvDOMAIN::Cavel value) = 0;
    virtual int SetCavel(KvDOMAIN::Cavel& entry, int unused) = 0;
    virtual int SaveAlarmSoundConfig(int alarmType, std::string path) = 0;
    virtual int SaveCavel() = 0;
    // Each buffer comes with its own length, and the caller owns both. DatabaseResult.h reserves
    // kDbErrUnknownKey for a key number without a key text.
    virtual int GetOEMConfigInfo(int oemType, int keyNumber, char* primary, int primaryLength,
                                 char* secondary, int secondaryLength) = 0;
    virtual int GetSkinPath(std::string& path) = 0;
    virtual int SetSkinPath(std::string& path) = 0;
    // Takes no list, so a caller gets at the views themselves through the ViewStatus calls that
    // follow.
    virtual int GetPreviewData() = 0;
    virtual int GetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) = 0;
    // A bool, unlike the int results around it: a test against 0 that means success there means
    // false here.
    virtual bool GetViewStatus(const char* cameraId, KvDOMAIN::ViewStatus& view) = 0;
    virtual void AddViewStatus(KvDOMAIN::ViewStatus view) = 0;
    virtual void DeleteViewStatus(KvDOMAIN::ViewStatus view) = 0;
    virtual void SetViewStatus(KvDOMAIN::ViewStatus view) = 0;
    virtual void SetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) = 0;
    virtual int SavePreviewData() = 0;
    // As with the preview data, the records pass through separate list calls and not through this
    // one.
    virtual int GetAllDownloadInfo() = 0;
    virtual int GetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) = 0;
    virtual void SetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) = 0;
    virtual int SaveAllDownloadInfo() = 0;
    virtual int GetAutoLoginInfo(KvDOMAIN::LoginInfo& info) = 0;
    virtual int SaveAutoLoginInfo(KvDOMAIN::LoginInfo info) = 0;
    virtual int EnableAutoLogin(int flag) = 0;
    // The answer is in flag; the return value is the result of asking, so it must not be used as
    // the yes or no.
    virtual int IsAutoLogin(int& flag) = 0;
    virtual int SaveLoginUserName(char* userName) = 0;
    virtual int GetLoginUserNameList(std::vector<std::string>& names) = 0;
    virtual int GetSystemAutoUpdate(int& value) = 0;
    virtual int SaveSystemAutoUpdate(int& value) = 0;
    virtual int GetPTZPreset(const char* cameraId, std::vector<KvDOMAIN::CameraPreset>& list) = 0;
    virtual int SetPTZPreset(KvDOMAIN::CameraPreset preset) = 0;
    virtual int RemovePTZPreset(const char* cameraId, int preset) = 0;
    virtual int GetPTZTour(const char* cameraId, int tour,
                           std::vector<KvDOMAIN::CameraTour>& list) = 0;
    virtual int AddPTZPresetToPTZTour(KvDOMAIN::CameraTour point) = 0;
    // A point is named by camera, tour and preset only, so these arguments can't tell apart two
    // points of one tour that use the same preset.
    virtual int RemovePTZPresetFromPTZTour(const char* cameraId, int tour, int preset) = 0;
    virtual int RemoveAllPTZPresetOfPTZTour(const char* cameraId, int tour) = 0;
    virtual int GetPTZTrack(const char* cameraId, std::vector<KvDOMAIN::CameraTrack>& list) = 0;
    virtual int SetPTZTrack(KvDOMAIN::CameraTrack track) = 0;
    virtual int RemoveTrack(const char* cameraId, int track) = 0;
    virtual int GetPTZScan(const char* cameraId, std::vector<KvDOMAIN::CameraScan>& list) = 0;
    virtual int SetPTZScan(KvDOMAIN::CameraScan scan) = 0;
    virtual int RemovePTZScan(const char* cameraId, int scan) = 0;
    virtual int ReadAlarmTypeInfo(std::vector<ALARM_TYPE_INFO>& list) = 0;
};
