/*
 * Fills records from a query result, looking up each column by name and converting its text to the
 * type of the field. A column without a value leaves its field as it was, so whatever the caller
 * put in the record acts as the default. The LoadRecordRow overloads are chosen by record type and
 * report nothing. The login record has a function of its own, which unseals the password and tells
 * whether that worked.
 */
#include "Common/Domain/RecordLoaders.h"

#include <sodium.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/Domain/PasswordSeal.h"

namespace {

// An array column loads only when the whole stored text fits.
template <size_t N>
void LoadText(const SqlResultSet& rows, const char* column, char (&field)[N]) {
    // The field keeps its earlier content both for a null value and for a text that is too long.
    // With N = 21, a text of 20 bytes loads with its terminator, while one of 21 is skipped, not
    // cut.
    const char* value = rows.GetValue(column);
    if (value == nullptr) return;
    const size_t length = strnlen(value, N);
    if (length >= N) return;
    std::memcpy(field, value, length + 1);
}

void LoadText(const SqlResultSet& rows, const char* column, std::string& field) {
    const char* value = rows.GetValue(column);
    if (value != nullptr) field = value;
}

// The leading decimal number of the text, 0 when there is none; values beyond the
// field's range are held at its ends.
long long ParseDecimal(const char* text, long long low, long long high) {
    // strtoll stops at the first character that is not a digit and holds overflow at the ends of
    // long long. For an int field, "12abc" gives 12 and "3000000000" gives 2147483647.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

void LoadNumber(const SqlResultSet& rows, const char* column, int& field) {
    const char* value = rows.GetValue(column);
    if (value != nullptr) field = static_cast<int>(ParseDecimal(value, INT_MIN, INT_MAX));
}

void LoadNumber(const SqlResultSet& rows, const char* column, int64_t& field) {
    const char* value = rows.GetValue(column);
    if (value != nullptr) field = ParseDecimal(value, LLONG_MIN, LLONG_MAX);
}

void LoadFlag(const SqlResultSet& rows, const char* column, bool& field) {
    const char* value = rows.GetValue(column);
    // Any number other than 0 is true, so "2" and "-1" set the flag; a word such as "true" has no
    // leading number and clears it.
    if (value != nullptr) field = ParseDecimal(value, LLONG_MIN, LLONG_MAX) != 0;
}

// The password as plain text; false when the stored form cannot be opened. A plain text
// over the field's width is skipped like any over-long text.
bool LoadPassword(const SqlResultSet& rows, KvDOMAIN::LoginInfo& record) {
    const char* value = rows.GetValue("Password");
    // A missing password is no failure; the record keeps the one it had.
    if (value == nullptr) return true;
    std::string plain;
    if (!UnsealPassword(value, plain)) return false;
    // An embedded zero byte would silently shorten the password in the array, so such a text is
    // skipped too. Up to 20 bytes fit beside the terminator. In both skipped cases the function
    // still returns true.
    if (plain.size() < sizeof(record.Password) && plain.find('\0') == std::string::npos) {
        std::memcpy(record.Password, plain.c_str(), plain.size() + 1);
    }
    // Wipes the temporary copy before the string releases its memory.
    sodium_memzero(plain.data(), plain.size());
    return true;
}

}  // namespace

void LoadRecordRow(const SqlResultSet& rows, KvDOMAIN::Cavel& record) {
    LoadText(rows, "ConfigKey", record.ConfigKey);
    LoadText(rows, "PrimaryValue", record.PrimaryValue);
    LoadText(rows, "SecondaryValue", record.SecondaryValue);
    LoadText(rows, "Description", record.Description);
}

void LoadRecordRow(const SqlResultSet& rows, KvDOMAIN::ViewStatus& record) {
    LoadNumber(rows, "WndNo", record.WndNo);
    LoadText(rows, "CameraId", record.CameraId);
    LoadFlag(rows, "IsRecording", record.IsRecording);
}

void LoadRecordRow(const SqlResultSet& rows, KvDOMAIN::DownloadInfo& record) {
    LoadText(rows, "CameraId", record.CameraId);
    LoadNumber(rows, "StartTime", record.StartTime);
    LoadNumber(rows, "EndTime", record.EndTime);
    LoadNumber(rows, "Target", record.Target);
    LoadNumber(rows, "RecordSize", record.RecordSize);
    LoadText(rows, "FilePath", record.FilePath);
    LoadNumber(rows, "Status", record.Status);
}

// This record has no field for the operation value, so nLogType is read only by the CLocalLogInfo
// overload below.
void LoadRecordRow(const SqlResultSet& rows, KvDOMAIN::LocalLogInfo& record) {
    LoadText(rows, "szPlatformId", record.szPlatformId);
    LoadNumber(rows, "nType", record.nType);
    LoadText(rows, "szDesc", record.szDesc);
    LoadText(rows, "szNote", record.szNote);
    LoadText(rows, "szUserNo", record.szUserNo);
    LoadText(rows, "szUserName", record.szUserName);
    LoadNumber(rows, "nTime", record.nTime);
    LoadNumber(rows, "nId", record.nId);
}

void LoadRecordRow(const SqlResultSet& rows, CLocalLogInfo& record) {
    LoadText(rows, "szPlatformId", record.szPlatformId);
    LoadNumber(rows, "nType", record.nType);
    LoadNumber(rows, "nLogType", record.nLogType);
    LoadText(rows, "szDesc", record.szDesc);
    LoadText(rows, "szNote", record.szNote);
    LoadText(rows, "szUserNo", record.szUserNo);
    LoadText(rows, "szUserName", record.szUserName);
    LoadNumber(rows, "nTime", record.nTime);
    LoadNumber(rows, "nId", record.nId);
}

bool LoadLoginInfoRow(const SqlResultSet& rows, KvDOMAIN::LoginInfo& record) {
    LoadText(rows, "ServerIp", record.ServerIp);
    LoadNumber(rows, "PortNum", record.PortNum);
    LoadText(rows, "UserName", record.UserName);
    // The result is kept until the end so that the remaining columns still load when the password
    // cannot be opened. On false the caller has a record that is filled except for Password, which
    // is unchanged.
    const bool passwordLoaded = LoadPassword(rows, record);
    LoadText(rows, "LocalIp", record.LocalIp);
    LoadNumber(rows, "AVPort", record.AVPort);
    LoadNumber(rows, "Protocol", record.Protocol);
    LoadFlag(rows, "IsAutoLogin", record.IsAutoLogin);
    return passwordLoaded;
}
