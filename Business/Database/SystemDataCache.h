#pragma once
// The system data manager's memory: the settings of the current user, the preview layout and
// the download list, and the client database they come from. Used from one thread at a time
// (callers serialise); the settings event is raised on the calling thread.
#include <vector>

#include "Business/Database/DatabaseConfig.h"
#include "Common/Domain/LocalRecords.h"

class ISettingsEventSink;

class SystemDataCache {
public:
    SystemDataCache() = default;
    SystemDataCache(const SystemDataCache&) = delete;
    SystemDataCache& operator=(const SystemDataCache&) = delete;

    // Set once, before any settings are saved; null raises nothing.
    void SetOwner(ISettingsEventSink* owner) { owner_ = owner; }

    DBCONFIG::DatabaseConfig& Database() { return database_; }
    int UserNo() const { return userNo_; }
    std::vector<KvDOMAIN::ViewStatus>& PreviewList() { return previewList_; }
    std::vector<KvDOMAIN::DownloadInfo>& DownloadList() { return downloadList_; }

    int InitValue();
    int LoadAllCavel(int userNo);
    int GetAllCavel(std::vector<KvDOMAIN::Cavel>& list);
    // From memory: 0, or -1 when the list holds no entry of the id's key.
    int GetCavel(int id, KvDOMAIN::Cavel& entry) const;
    // From the database.
    int GetCavel(const char* key, KvDOMAIN::Cavel& entry);
    // Memory only; a key the list lacks is appended (while the list holds anything).
    void SetCavel(int id, const KvDOMAIN::Cavel& value);
    // Database, then memory (a key the list lacks is appended), then the event.
    int SetCavel(const KvDOMAIN::Cavel& entry);
    // The list is adopted even when its length differs from memory's.
    int SetAllCavel(const std::vector<KvDOMAIN::Cavel>& list);
    int SaveCavel();
    // The database, then the event, when the path was stored.
    int SaveAlarmSoundConfig(int alarmType, const std::string& path);

private:
    KvDOMAIN::Cavel* Find(const char* key);
    void RaiseSettingsSaved();

    ISettingsEventSink* owner_ = nullptr;
    int userNo_ = -1;
    std::vector<KvDOMAIN::Cavel> settings_;
    std::vector<KvDOMAIN::ViewStatus> previewList_;
    std::vector<KvDOMAIN::DownloadInfo> downloadList_;
    DBCONFIG::DatabaseConfig database_;
};
