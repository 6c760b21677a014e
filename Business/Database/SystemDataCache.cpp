#include "Business/Database/SystemDataCache.h"

#include <cstring>
#include <string>

#include "Business/Database/CavelKeys.h"
#include "Business/Database/DatabaseResult.h"
#include "Business/Database/ISettingsEventSink.h"
#include "Common/Domain/CopyText.h"

namespace {

constexpr int kErrNoSetting = -1;

void CopyValues(KvDOMAIN::Cavel& to, const KvDOMAIN::Cavel& from) {
    CopyText(to.PrimaryValue, from.PrimaryValue);
    CopyText(to.SecondaryValue, from.SecondaryValue);
    CopyText(to.Description, from.Description);
}

bool HasKey(const KvDOMAIN::Cavel& entry, const char* key) {
    return TextOf(entry.ConfigKey) == key;
}

}  // namespace

int SystemDataCache::InitValue() { return database_.LoadCavelList(0, settings_); }

int SystemDataCache::LoadAllCavel(int userNo) {
    userNo_ = userNo;
    const int rc = database_.LoadCavelList(userNo, settings_);
    if (rc == DBCONFIG::kDbErrNoRow) {
        // A new user starts from the defaults; a failed copy is not the caller's concern.
        database_.CopyDefaultCavel(userNo, settings_);
        return DBCONFIG::kDbOk;
    }
    return rc;
}

int SystemDataCache::GetAllCavel(std::vector<KvDOMAIN::Cavel>& list) {
    return database_.LoadCavelList(userNo_, list);
}

KvDOMAIN::Cavel* SystemDataCache::Find(const char* key) {
    for (KvDOMAIN::Cavel& entry : settings_) {
        if (HasKey(entry, key)) return &entry;
    }
    return nullptr;
}

int SystemDataCache::GetCavel(int id, KvDOMAIN::Cavel& entry) const {
    const char* key = GetCavelKey(id);
    for (const KvDOMAIN::Cavel& e : settings_) {
        if (HasKey(e, key)) {
            CopyText(entry.ConfigKey, e.ConfigKey);
            CopyValues(entry, e);
            return DBCONFIG::kDbOk;
        }
    }
    return kErrNoSetting;
}

int SystemDataCache::GetCavel(const char* key, KvDOMAIN::Cavel& entry) {
    return database_.GetCavelByKey(userNo_, key, entry);
}

void SystemDataCache::SetCavel(int id, const KvDOMAIN::Cavel& value) {
    if (settings_.empty()) return;
    const char* key = GetCavelKey(id);
    if (KvDOMAIN::Cavel* entry = Find(key)) {
        CopyValues(*entry, value);
        return;
    }
    KvDOMAIN::Cavel added;
    CopyText(added.ConfigKey, key);
    CopyValues(added, value);
    settings_.push_back(added);
}

int SystemDataCache::SetCavel(const KvDOMAIN::Cavel& entry) {
    const int rc = database_.SaveCavelEntry(userNo_, entry);
    if (rc != DBCONFIG::kDbOk) return rc;
    const std::string key(TextOf(entry.ConfigKey));
    bool held = false;
    for (KvDOMAIN::Cavel& e : settings_) {
        if (HasKey(e, key.c_str())) {
            CopyValues(e, entry);
            held = true;
        }
    }
    // Memory follows the database, which now holds the key.
    if (!held) {
        KvDOMAIN::Cavel added;
        CopyText(added.ConfigKey, key);
        CopyValues(added, entry);
        settings_.push_back(added);
    }
    RaiseSettingsSaved();
    return DBCONFIG::kDbOk;
}

int SystemDataCache::SetAllCavel(const std::vector<KvDOMAIN::Cavel>& list) {
    const int rc = database_.ReplaceCavelList(userNo_, list);
    if (rc != DBCONFIG::kDbOk) return rc;
    // The database holds the given list whatever its length, so memory follows it.
    settings_ = list;
    RaiseSettingsSaved();
    return DBCONFIG::kDbOk;
}

int SystemDataCache::SaveCavel() { return database_.ReplaceCavelList(userNo_, settings_); }

// The alarm window plays the sounds of this table: it hears of a stored sound as of saved
// settings.
int SystemDataCache::SaveAlarmSoundConfig(int alarmType, const std::string& path) {
    const int rc = database_.SaveAlarmSoundConfig(alarmType, path);
    if (rc == DBCONFIG::kDbOk) RaiseSettingsSaved();
    return rc;
}

// After memory changed: listeners that read a setting while they handle it see the new value.
void SystemDataCache::RaiseSettingsSaved() {
    if (owner_ == nullptr) return;
    const std::string userNumber = std::to_string(userNo_);
    owner_->OnSettingsSaved(userNumber.c_str());
}
