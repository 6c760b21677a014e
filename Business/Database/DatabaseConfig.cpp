/*
 * Reads and writes the login, settings, OEM, update, skin and alarm tables of the client database
 * through file_, and reports the outcome as a result code. Reads fetch a whole result set and copy
 * its columns into records or output arguments. Writes of several steps open a transaction, carry
 * rc from step to step and commit only while it is still kDbOk. Passwords pass through
 * SealPassword on the way in and UnsealPassword on the way out, so the text in the table is not
 * for direct use. Open has to succeed before the other calls.
 */
#include "Business/Database/DatabaseConfig.h"

#include <cstring>

#include "Business/Database/DatabaseResult.h"
#include "Business/Database/RowFields.h"
#include "Business/Database/WriteTransaction.h"
#include "Common/Database/RelationalDBMS.h"
#include "Common/Domain/PasswordSeal.h"

namespace DBCONFIG {
namespace {

using rows::ForEachRow;
using rows::ReadFlag;
using rows::ReadInt;
using rows::ReadText;

// The mail account's password rests sealed like the auto-login password.
constexpr char kMailPasswordKey[] = "Password";
constexpr char kOemGisKey[] = "GIS_APPLY";
constexpr size_t kMaxAutoUpdateText = 48;
constexpr size_t kMaxSkinPath = 1024;
constexpr size_t kMaxLoginNameBytes = sizeof(KvDOMAIN::LoginInfo::UserName) - 1;

bool IsMailPassword(const char* key) { return std::strcmp(key, kMailPasswordKey) == 0; }

// The primary value as it is stored: sealed for the mail password. False when it cannot be
// sealed; nothing is then written, rather than the password in the clear.
bool StoredPrimaryValue(const KvDOMAIN::Cavel& entry, std::string& stored) {
    if (!IsMailPassword(entry.ConfigKey)) {
        stored = entry.PrimaryValue;
        return true;
    }
    return SealPassword(entry.PrimaryValue, stored);
}

bool StoredPrimaryValues(const std::vector<KvDOMAIN::Cavel>& list,
                         std::vector<std::string>& stored) {
    stored.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (!StoredPrimaryValue(list[i], stored[i])) return false;
    }
    return true;
}

// A value that fails to open stays unread: a damaged seal is no password.
template <size_t N>
void ReadSealed(char (&field)[N], const SqlResultSet& row, const char* column) {
    const char* value = row.GetValue(column);
    if (value == nullptr) return;
    std::string plain;
    // The plain text needs a byte for its terminator: a 32-byte field takes 31 bytes, and a text
    // of 32 leaves the field as the caller set it.
    if (!UnsealPassword(value, plain) || plain.size() > N - 1) return;
    std::memcpy(field, plain.c_str(), plain.size() + 1);
}

// The four texts of a settings row into a record.
void ReadCavelTexts(KvDOMAIN::Cavel& entry, const SqlResultSet& row) {
    // The key comes first because the next test reads it from the record to decide whether the
    // primary value is sealed.
    ReadText(entry.ConfigKey, row, "ConfigKey");
    if (IsMailPassword(entry.ConfigKey))
        ReadSealed(entry.PrimaryValue, row, "PrimaryValue");
    else
        ReadText(entry.PrimaryValue, row, "PrimaryValue");
    ReadText(entry.SecondaryValue, row, "SecondaryValue");
    ReadText(entry.Description, row, "Description");
}

// Tables that hold one value demand exactly one row.
int ReadSingleRow(const LocalDatabase& file, const char* sql, SqlResultSet& result) {
    const int rc = file.Read(sql, {}, result);
    if (rc != kDbOk) return rc;
    // Zero rows and two rows are both an error here, so the savers of these tables delete before
    // they insert.
    return result.rows.size() == 1 ? kDbOk : kDbErrQuery;
}

}  // namespace

DatabaseConfig::DatabaseConfig() = default;

DatabaseConfig::~DatabaseConfig() = default;

int DatabaseConfig::Open(const char* path) {
    const int rc = file_.Open(path);
    // This file keeps the auto-login and mail passwords: what a write replaces or deletes is
    // overwritten, so that no earlier value stays readable in its free pages.
    if (rc == kDbOk) file_.Connection()->Execute("PRAGMA secure_delete = ON");
    return rc;
}

int DatabaseConfig::Close() { return file_.Close(); }

// Registers the pair once: the lookup and the insert share one transaction, and a pair already
// present is left as it is. The insert does not fill iUserCode, which GetUserVerifyCode reads
// later, so that value has to come from the table or from elsewhere.
int DatabaseConfig::SaveUserNameAndPlatformId(const char* userName, const char* platformId) {
    if (userName == nullptr || platformId == nullptr) return kDbErrNullArgument;
    WriteTransaction write(file_, WriteTransaction::kReportBoth);
    SqlResultSet found;
    int rc = write.Begin();
    if (rc == kDbOk)
        rc = write.Query("select * from UserVerifyCode where UserName = ? and PlatformId = ?",
                         {userName, platformId}, found);
    if (rc == kDbOk && found.rows.empty())
        rc = write.Run("insert into UserVerifyCode(UserName, PlatformId) values(?, ?)",
                       {userName, platformId}, kDbErrInsert);
    return rc == kDbOk ? write.Commit() : rc;
}

int DatabaseConfig::GetUserVerifyCode(const char* userName, const char* platformId, int& code) {
    if (userName == nullptr || platformId == nullptr) return kDbErrNullArgument;
    SqlResultSet result;
    const int rc = file_.Read("select * from UserVerifyCode where UserName = ? and PlatformId = ?",
                              {userName, platformId}, result);
    if (rc != kDbOk) return rc;
    result.currentRow = &result.rows.back();
    const char* value = result.GetValue("iUserCode");
    // A row without a code is an error and leaves code untouched, so the caller can tell it from a
    // code of 0.
    if (value == nullptr) return kDbErrQuery;
    code = std::atoi(value);
    return kDbOk;
}

int DatabaseConfig::GetAutoLoginInfo(KvDOMAIN::LoginInfo& info) {
    SqlResultSet row;
    const int rc = ReadSingleRow(file_, "select * from AutoLogin", row);
    if (rc != kDbOk) return rc;
    ReadText(info.ServerIp, row, "ServerIp");
    ReadInt(info.PortNum, row, "PortNum");
    ReadText(info.UserName, row, "UserName");
    ReadSealed(info.Password, row, "Password");
    ReadText(info.LocalIp, row, "LocalIp");
    ReadInt(info.AVPort, row, "AVPort");
    ReadInt(info.Protocol, row, "Protocol");
    ReadFlag(info.IsAutoLogin, row, "IsAutoLogin");
    // Runs after info is filled and reports nothing back, so a failed sealing cannot turn a good
    // read into an error.
    SealClearPassword(row);
    return kDbOk;
}

// A record written with its password in the clear (by hand, by a script, by an older client)
// is sealed the first time it is read, not only at the next save, which an automatic login
// never makes. A password that cannot be sealed stays as it is: the login still works.
void DatabaseConfig::SealClearPassword(const SqlResultSet& row) {
    const char* value = row.GetValue("Password");
    std::string plain;
    // The last test rests on UnsealPassword returning clear text unchanged: plain equal to the
    // stored value marks a password that was never sealed. A missing, empty, damaged or already
    // sealed value ends the call here.
    if (value == nullptr || *value == '\0' || !UnsealPassword(value, plain) || plain != value)
        return;
    std::string sealed;
    if (!SealPassword(plain.c_str(), sealed)) return;
    // The where clause names the old text, so the row is changed only if it still holds the
    // password that was read.
    WriteOneStatement(file_, WriteTransaction::kReportBoth,
                      "update AutoLogin set Password = ? where Password = ?", {sealed, plain},
                      kDbErrInsert);
}

// Replaces the only row, so that ReadSingleRow finds exactly one afterwards. The password is
// sealed before the transaction begins: if that fails, the old record stays.
int DatabaseConfig::SaveAutoLoginInfo(const KvDOMAIN::LoginInfo& info) {
    std::string password;
    if (!SealPassword(info.IsAutoLogin ? TextOfField(info.Password).c_str() : "", password))
        return kDbErrInsert;
    WriteTransaction write(file_, WriteTransaction::kReportBoth);
    int rc = write.Begin();
    if (rc == kDbOk) rc = write.Run("delete from AutoLogin", {}, kDbErrQuery);
    if (rc == kDbOk)
        rc = write.Run(
            "insert into AutoLogin(ServerIp, PortNum, UserName, Password, LocalIp, AVPort,"
            " Protocol, IsAutoLogin) values(?, ?, ?, ?, ?, ?, ?, ?)",
            {TextOfField(info.ServerIp), info.PortNum, TextOfField(info.UserName), password,
             TextOfField(info.LocalIp), info.AVPort, info.Protocol, info.IsAutoLogin ? 1 : 0},
            kDbErrInsert);
    return rc == kDbOk ? write.Commit() : rc;
}

int DatabaseConfig::EnableAutoLogin(int flag) {
    // Without auto-login no password is kept.
    if (flag == 0)
        return WriteOneStatement(file_, WriteTransaction::kReportBoth,
                                 "update AutoLogin set IsAutoLogin = 0, Password = ''", {},
                                 kDbErrAutoLoginFlag);
    // Turning the flag on touches no password: one emptied by an earlier call with 0 returns only
    // through SaveAutoLoginInfo.
    return WriteOneStatement(file_, WriteTransaction::kReportBoth,
                             "update AutoLogin set IsAutoLogin = ?", {flag}, kDbErrAutoLoginFlag);
}

int DatabaseConfig::IsAutoLogin(int& flag) {
    SqlResultSet row;
    const int rc = ReadSingleRow(file_, "select IsAutoLogin from AutoLogin", row);
    if (rc == kDbOk) ReadInt(flag, row, "IsAutoLogin");
    return rc;
}

// Keeps the list at kMaxLoginUsers names, ordered by the time of last use. A known name gets a new
// time, a new name is added while there is room, and otherwise it takes over the oldest row. All
// steps run in one transaction, so the count taken still holds when the row is written.
int DatabaseConfig::SaveLoginUserName(const char* userName) {
    if (userName == nullptr) return kDbErrNullArgument;
    WriteTransaction write(file_, WriteTransaction::kReportBoth);
    SqlResultSet found;
    int rc = write.Begin();
    if (rc == kDbOk)
        rc = write.Query("select * from LoginUser where UserName = ?", {userName}, found);
    if (rc != kDbOk) return rc;
    if (found.rows.size() == 1) {
        rc = write.Run(
            "update LoginUser set InsertTime = datetime('now','localtime')"
            " where UserName = ?",
            {userName}, kDbErrInsert);
        return rc == kDbOk ? write.Commit() : rc;
    }
    SqlResultSet all;
    // Rows of the same second keep their insertion order.
    rc = write.Query("select rowid as RowNo, * from LoginUser order by InsertTime ASC, rowid ASC",
                     {}, all);
    if (rc != kDbOk) return rc;
    // With 9 rows the name becomes the tenth; with 10 the row count stays and the front row is
    // rewritten. The insert names no columns, so LoginUser must consist of UserName and InsertTime
    // in this order.
    if (all.rows.size() < static_cast<size_t>(kMaxLoginUsers)) {
        rc = write.Run("insert into LoginUser values(?, datetime('now','localtime'))", {userName},
                       kDbErrInsert);
    } else {
        // Only the oldest row is renamed, even if its name is held twice.
        all.currentRow = &all.rows.front();
        const char* oldest = all.GetValue("RowNo");
        rc = write.Run(
            "update LoginUser set UserName = ?, InsertTime = datetime('now','localtime')"
            " where rowid = ?",
            {userName, static_cast<long long>(oldest ? std::atoll(oldest) : 0)}, kDbErrInsert);
    }
    return rc == kDbOk ? write.Commit() : rc;
}

int DatabaseConfig::GetLoginUserNameList(std::vector<std::string>& names) {
    SqlResultSet result;
    const int rc =
        file_.Read("select * from LoginUser order by InsertTime ASC, rowid ASC", {}, result);
    if (rc != kDbOk) return rc;
    ForEachRow(result, [&](const SqlResultSet& row) {
        const char* name = row.GetValue("UserName");
        // Names are appended to what the caller passes in. One too long for the login record is
        // left out rather than cut, since a cut name would be a different user name.
        if (name != nullptr && std::strlen(name) <= kMaxLoginNameBytes) names.emplace_back(name);
    });
    return kDbOk;
}

int DatabaseConfig::ReadCavelRows(const char* sql, const std::vector<SqlValue>& params,
                                  std::vector<KvDOMAIN::Cavel>& list) {
    SqlResultSet result;
    const int rc = file_.Read(sql, params, result);
    if (rc != kDbOk) return rc;
    // Cleared only after the read succeeded, so a failed read leaves the caller's list intact.
    list.clear();
    ForEachRow(result, [&](const SqlResultSet& row) {
        KvDOMAIN::Cavel entry;
        ReadCavelTexts(entry, row);
        list.push_back(entry);
    });
    return kDbOk;
}

int DatabaseConfig::LoadCavelList(int userNo, std::vector<KvDOMAIN::Cavel>& list) {
    return ReadCavelRows("select * from Cavel where iUserNo = ?", {userNo}, list);
}

int DatabaseConfig::GetCavelByKey(int userNo, const char* key, KvDOMAIN::Cavel& entry) {
    // Reset before any check, so a null key, a failed read or a missing row cannot leave the
    // values of an earlier call in entry.
    entry = KvDOMAIN::Cavel();
    if (key == nullptr) return kDbErrNullArgument;
    SqlResultSet result;
    const int rc = file_.Read("select * from Cavel where iUserNo = ? and ConfigKey = ?",
                              {userNo, key}, result);
    if (rc != kDbOk) return rc;
    ForEachRow(result, [&](const SqlResultSet& row) { ReadCavelTexts(entry, row); });
    return kDbOk;
}

int DatabaseConfig::ReplaceCavelList(int userNo, const std::vector<KvDOMAIN::Cavel>& list) {
    std::vector<std::string> primary;
    // All primary values are sealed before the delete: a mail password that cannot be sealed
    // returns here with the stored settings untouched.
    if (!StoredPrimaryValues(list, primary)) return kDbErrInsert;
    WriteTransaction write(file_, WriteTransaction::kReportBoth);
    int rc = write.Begin();
    if (rc == kDbOk) rc = write.Run("delete from Cavel where iUserNo = ?", {userNo}, kDbErrDelete);
    // The first failed insert ends the loop, and its code is returned without a commit. An empty
    // list leaves the user with no settings.
    for (size_t i = 0; rc == kDbOk && i < list.size(); ++i) {
        const KvDOMAIN::Cavel& e = list[i];
        rc = write.Run(
            "insert into Cavel(iUserNo, ConfigKey, PrimaryValue, SecondaryValue,"
            " Description) values(?, ?, ?, ?, ?)",
            {userNo, TextOfField(e.ConfigKey), primary[i], TextOfField(e.SecondaryValue),
             TextOfField(e.Description)},
            kDbErrInsert);
    }
    return rc == kDbOk ? write.Commit() : rc;
}

// Updates the rows of this user and key, or inserts one if there is none. Parameters are bound by
// position, so the user number and key come last in the update and first in the insert.
int DatabaseConfig::SaveCavelEntry(int userNo, const KvDOMAIN::Cavel& entry) {
    std::string primary;
    if (!StoredPrimaryValue(entry, primary)) return kDbErrInsert;
    const std::string key = TextOfField(entry.ConfigKey);
    WriteTransaction write(file_, WriteTransaction::kReportBoth);
    SqlResultSet found;
    int rc = write.Begin();
    if (rc == kDbOk)
        rc = write.Query("select * from Cavel where iUserNo = ? and ConfigKey = ?", {userNo, key},
                         found);
    if (rc != kDbOk) return rc;
    if (!found.rows.empty())
        rc = write.Run(
            "update Cavel set PrimaryValue = ?, SecondaryValue = ?, Description = ?"
            " where iUserNo = ? and ConfigKey = ?",
            {primary, TextOfField(entry.SecondaryValue), TextOfField(entry.Description), userNo,
             key},
            kDbErrInsert);
    else
        rc = write.Run(
            "insert into Cavel(iUserNo, ConfigKey, PrimaryValue, SecondaryValue,"
            " Description) values(?, ?, ?, ?, ?)",
            {userNo, key, primary, TextOfField(entry.SecondaryValue),
             TextOfField(entry.Description)},
            kDbErrInsert);
    return rc == kDbOk ? write.Commit() : rc;
}

// Gives a user the settings kept under user 0. list receives them in readable form, while the
// insert copies the rows inside the database, so a sealed mail password is carried over as stored
// without being opened. Existing rows of userNo are not looked for, so call it for a user without
// settings.
int DatabaseConfig::CopyDefaultCavel(int userNo, std::vector<KvDOMAIN::Cavel>& list) {
    const int rc = ReadCavelRows("select * from Cavel where iUserNo = 0", {}, list);
    if (rc != kDbOk) return rc;
    return WriteOneStatement(
        file_, WriteTransaction::kReportBoth,
        "insert into Cavel(iUserNo, ConfigKey, PrimaryValue, SecondaryValue,"
        " Description) select ? as iUserNo, ConfigKey, PrimaryValue, SecondaryValue,"
        " Description from Cavel where iUserNo = 0",
        {userNo}, kDbErrInsert);
}

int DatabaseConfig::GetOEMConfig(int oemType, int keyNumber, char* primary, int primaryLength,
                                 char* secondary, int secondaryLength) {
    if (keyNumber != 1) return kDbErrUnknownKey;
    SqlResultSet result;
    const int rc = file_.Read("select * from OEMConfig where OEMType = ? and ConfigKey = ?",
                              {oemType, kOemGisKey}, result);
    if (rc != kDbOk) return rc;
    // Each buffer holds its length plus the terminator.
    const auto copyInto = [](char* buffer, int length, const char* value) {
        if (buffer == nullptr || value == nullptr || length < 0) return;
        const size_t size = std::strlen(value);
        // A value that does not fit is skipped, not cut: with length 4, "abcd" writes five bytes
        // and "abcde" writes none.
        if (size <= static_cast<size_t>(length)) std::memcpy(buffer, value, size + 1);
    };
    ForEachRow(result, [&](const SqlResultSet& row) {
        copyInto(primary, primaryLength, row.GetValue("PrimaryValue"));
        copyInto(secondary, secondaryLength, row.GetValue("SecondaryValue"));
    });
    return kDbOk;
}

int DatabaseConfig::GetSystemAutoUpdate(int& value) {
    SqlResultSet row;
    const int rc = ReadSingleRow(file_, "select * from AutoUpdate", row);
    if (rc != kDbOk) return rc;
    const char* text = row.GetValue("AutoUpdate");
    // An absent or over-long text still returns kDbOk and leaves value alone, so the caller has to
    // give it a default first. Text that is no number becomes 0.
    if (text != nullptr && std::strlen(text) <= kMaxAutoUpdateText) value = std::atoi(text);
    return kDbOk;
}

// Delete and insert share one transaction, which keeps the single row that GetSystemAutoUpdate
// demands.
int DatabaseConfig::SaveSystemAutoUpdate(int value) {
    WriteTransaction write(file_, WriteTransaction::kReportBoth);
    int rc = write.Begin();
    if (rc == kDbOk) rc = write.Run("delete from AutoUpdate", {}, kDbErrQuery);
    if (rc == kDbOk)
        rc = write.Run("insert into AutoUpdate(AutoUpdate) values(?)", {value}, kDbErrInsert);
    return rc == kDbOk ? write.Commit() : rc;
}

int DatabaseConfig::GetSkinPath(std::string& path) {
    SqlResultSet row;
    const int rc = ReadSingleRow(file_, "select * from SkinConfig", row);
    if (rc != kDbOk) return rc;
    const char* text = row.GetValue("SkinPath");
    // As with the auto-update flag, kDbOk does not prove that path was set: an absent text or one
    // over 1024 bytes leaves it unchanged.
    if (text != nullptr && std::strlen(text) <= kMaxSkinPath) path = text;
    return kDbOk;
}

int DatabaseConfig::SetSkinPath(const std::string& path) {
    WriteTransaction write(file_, WriteTransaction::kReportBoth);
    int rc = write.Begin();
    if (rc == kDbOk) rc = write.Run("delete from SkinConfig", {}, kDbErrQuery);
    if (rc == kDbOk)
        rc = write.Run("insert into SkinConfig(SkinPath) values(?)", {path}, kDbErrInsert);
    return rc == kDbOk ? write.Commit() : rc;
}

int DatabaseConfig::ReadAlarmTypeInfo(std::vector<ALARM_TYPE_INFO>& list) {
    SqlResultSet result;
    const int rc = file_.Read("select * from AlarmTypeInfo", {}, result);
    if (rc != kDbOk) return rc;
    // Stricter than a non-zero test: "1" is true, while "2", "-1" and a missing value are false.
    const auto exactlyOne = [](const SqlResultSet& row, const char* column) {
        const char* value = row.GetValue(column);
        return value != nullptr && std::atoi(value) == 1;
    };
    ForEachRow(result, [&](const SqlResultSet& row) {
        ALARM_TYPE_INFO info;
        ReadInt(info.nAlarmType, row, "nAlarmType");
        info.bIsShowAlone = exactlyOne(row, "bIsShowAlone");
        info.bIsSubscibed = exactlyOne(row, "bIsSubscibed");
        ReadText(info.strPath, row, "strPath");
        // Appended without clearing: a second call with the same list doubles its entries.
        list.push_back(info);
    });
    return kDbOk;
}

// Changes the path of an existing alarm type and inserts nothing, so the type must already have
// its row in AlarmTypeInfo.
int DatabaseConfig::SaveAlarmSoundConfig(int alarmType, const std::string& path) {
    return WriteOneStatement(file_, WriteTransaction::kReportBoth,
                             "update AlarmTypeInfo set strPath = ? where nAlarmType = ?",
                             {path, alarmType}, kDbErrDelete);
}

}  // namespace DBCONFIG
