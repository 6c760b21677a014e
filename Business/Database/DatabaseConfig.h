#pragma once
// The client database "cms_client.db": login records, per-user settings, OEM settings, the
// auto-update flag, the skin path, alarm types, the preview layout, the download list and the
// PTZ records. Used from one thread at a time (its owner serialises the calls); the wrapper's
// process-wide lock serialises the statements of all threads.
#include <string>
#include <vector>

#include "Business/Database/LocalDatabase.h"
#include "Common/Domain/LocalRecords.h"

namespace DBCONFIG {

class DatabaseConfig {
public:
    // The login list keeps this many names.
    static constexpr int kMaxLoginUsers = 10;

    DatabaseConfig();
    virtual ~DatabaseConfig();
    DatabaseConfig(const DatabaseConfig&) = delete;
    DatabaseConfig& operator=(const DatabaseConfig&) = delete;

    int Open(const char* path);
    int Close();

    int SaveUserNameAndPlatformId(const char* userName, const char* platformId);
    int GetUserVerifyCode(const char* userName, const char* platformId, int& code);

    // The password is sealed at rest and kept only while auto-login is on.
    int GetAutoLoginInfo(KvDOMAIN::LoginInfo& info);
    int SaveAutoLoginInfo(const KvDOMAIN::LoginInfo& info);
    int EnableAutoLogin(int flag);
    int IsAutoLogin(int& flag);

    int SaveLoginUserName(const char* userName);
    int GetLoginUserNameList(std::vector<std::string>& names);

    // The mail password (key "Password") is sealed at rest like the auto-login password.
    int LoadCavelList(int userNo, std::vector<KvDOMAIN::Cavel>& list);
    int GetCavelByKey(int userNo, const char* key, KvDOMAIN::Cavel& entry);
    int ReplaceCavelList(int userNo, const std::vector<KvDOMAIN::Cavel>& list);
    int SaveCavelEntry(int userNo, const KvDOMAIN::Cavel& entry);
    int CopyDefaultCavel(int userNo, std::vector<KvDOMAIN::Cavel>& list);

    int GetOEMConfig(int oemType, int keyNumber, char* primary, int primaryLength, char* secondary,
                     int secondaryLength);
    int GetSystemAutoUpdate(int& value);
    int SaveSystemAutoUpdate(int value);
    int GetSkinPath(std::string& path);
    int SetSkinPath(const std::string& path);
    int ReadAlarmTypeInfo(std::vector<ALARM_TYPE_INFO>& list);
    int SaveAlarmSoundConfig(int alarmType, const std::string& path);

    int LoadViewStatusList(int userNo, std::vector<KvDOMAIN::ViewStatus>& list);
    int ReplaceViewStatusList(int userNo, const std::vector<KvDOMAIN::ViewStatus>& list);
    int LoadDownloadInfoList(int userNo, std::vector<KvDOMAIN::DownloadInfo>& list);
    int ReplaceDownloadInfoList(int userNo, const std::vector<KvDOMAIN::DownloadInfo>& list);

    int GetPTZPreset(int userNo, const char* cameraId, std::vector<KvDOMAIN::CameraPreset>& list);
    int SetPTZPreset(int userNo, const KvDOMAIN::CameraPreset& preset);
    int RemovePTZPreset(int userNo, const char* cameraId, int preset);
    int GetPTZTour(int userNo, const char* cameraId, int tour,
                   std::vector<KvDOMAIN::CameraTour>& list);
    int AddPTZPresetToPTZTour(int userNo, const KvDOMAIN::CameraTour& point);
    int RemovePTZPresetFromPTZTour(int userNo, const char* cameraId, int tour, int preset);
    int RemoveAllPTZPresetOfPTZTour(int userNo, const char* cameraId, int tour);
    int GetPTZTrack(int userNo, const char* cameraId, std::vector<KvDOMAIN::CameraTrack>& list);
    int SetPTZTrack(int userNo, const KvDOMAIN::CameraTrack& track);
    int RemoveTrack(int userNo, const char* cameraId, int track);
    int GetPTZScan(int userNo, const char* cameraId, std::vector<KvDOMAIN::CameraScan>& list);
    int SetPTZScan(int userNo, const KvDOMAIN::CameraScan& scan);
    int RemovePTZScan(int userNo, const char* cameraId, int scan);

private:
    void SealClearPassword(const SqlResultSet& row);
    int ReadCavelRows(const char* sql, const std::vector<SqlValue>& params,
                      std::vector<KvDOMAIN::Cavel>& list);

    LocalDatabase file_;
};

}  // namespace DBCONFIG
