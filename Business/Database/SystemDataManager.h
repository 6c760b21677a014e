#pragma once
// The client database's settings, login records, preview layout, downloads and PTZ records
// behind ISystemDataManager. Used from one thread at a time (callers serialise), except the
// setting list, which the log page's purge thread reads beside the GUI thread; the lists live
// in memory, everything else goes to the database at once.
#include <mutex>

#include "Business/Database/ISystemDataManager.h"
#include "Business/Database/SystemDataCache.h"

class SystemDataManager : public ISystemDataManager {
public:
    SystemDataManager() = default;
    ~SystemDataManager() override = default;
    SystemDataManager(const SystemDataManager&) = delete;
    SystemDataManager& operator=(const SystemDataManager&) = delete;

    // The data manager that delivers the settings event; set right after construction.
    void SetOwner(ISettingsEventSink* owner) { cache_.SetOwner(owner); }
    // The facade's OpenLocalDB and CloseLocalDB.
    int OpenDatabase(const char* path) { return cache_.Database().Open(path); }
    int CloseDatabase() { return cache_.Database().Close(); }

    int InitValue() override;
    int SaveUserNameAndPlatformId(char* userName, char* platformId) override;
    int GetUserVerifyCode(char* userName, char* platformId, int& code) override;
    int GetAllCavel(std::vector<KvDOMAIN::Cavel>& list) override;
    int GetCavel(int id, KvDOMAIN::Cavel& entry) override;
    int GetCavel(char* key, KvDOMAIN::Cavel& entry) override;
    int LoadAllCavel(int userNo) override;
    int SetAllCavel(std::vector<KvDOMAIN::Cavel>& list) override;
    void SetCavel(int id, KvDOMAIN::Cavel value) override;
    int SetCavel(KvDOMAIN::Cavel& entry, int unused) override;
    int SaveAlarmSoundConfig(int alarmType, std::string path) override;
    int SaveCavel() override;
    int GetOEMConfigInfo(int oemType, int keyNumber, char* primary, int primaryLength,
                         char* secondary, int secondaryLength) override;
    int GetSkinPath(std::string& path) override;
    int SetSkinPath(std::string& path) override;
    int GetPreviewData() override;
    int GetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) override;
    bool GetViewStatus(const char* cameraId, KvDOMAIN::ViewStatus& view) override;
    void AddViewStatus(KvDOMAIN::ViewStatus view) override;
    void DeleteViewStatus(KvDOMAIN::ViewStatus view) override;
    void SetViewStatus(KvDOMAIN::ViewStatus view) override;
    void SetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) override;
    int SavePreviewData() override;
    int GetAllDownloadInfo() override;
    int GetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) override;
    void SetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) override;
    int SaveAllDownloadInfo() override;
    int GetAutoLoginInfo(KvDOMAIN::LoginInfo& info) override;
    int SaveAutoLoginInfo(KvDOMAIN::LoginInfo info) override;
    int EnableAutoLogin(int flag) override;
    int IsAutoLogin(int& flag) override;
    int SaveLoginUserName(char* userName) override;
    int GetLoginUserNameList(std::vector<std::string>& names) override;
    int GetSystemAutoUpdate(int& value) override;
    int SaveSystemAutoUpdate(int& value) override;
    int GetPTZPreset(const char* cameraId, std::vector<KvDOMAIN::CameraPreset>& list) override;
    int SetPTZPreset(KvDOMAIN::CameraPreset preset) override;
    int RemovePTZPreset(const char* cameraId, int preset) override;
    int GetPTZTour(const char* cameraId, int tour,
                   std::vector<KvDOMAIN::CameraTour>& list) override;
    int AddPTZPresetToPTZTour(KvDOMAIN::CameraTour point) override;
    int RemovePTZPresetFromPTZTour(const char* cameraId, int tour, int preset) override;
    int RemoveAllPTZPresetOfPTZTour(const char* cameraId, int tour) override;
    int GetPTZTrack(const char* cameraId, std::vector<KvDOMAIN::CameraTrack>& list) override;
    int SetPTZTrack(KvDOMAIN::CameraTrack track) override;
    int RemoveTrack(const char* cameraId, int track) override;
    int GetPTZScan(const char* cameraId, std::vector<KvDOMAIN::CameraScan>& list) override;
    int SetPTZScan(KvDOMAIN::CameraScan scan) override;
    int RemovePTZScan(const char* cameraId, int scan) override;
    int ReadAlarmTypeInfo(std::vector<ALARM_TYPE_INFO>& list) override;

private:
    DBCONFIG::DatabaseConfig& Db() { return cache_.Database(); }
    // Re-entrant: the settings event is raised while a save holds it, and its listeners may
    // read a setting.
    using SettingsGuard = std::lock_guard<std::recursive_mutex>;

    std::recursive_mutex settings_lock_;
    SystemDataCache cache_;  // its setting list guarded by settings_lock_
};
