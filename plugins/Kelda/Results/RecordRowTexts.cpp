/*
 * Turns a record's fields into the result list's cell texts and decides which records, folders and
 * selections are accepted. The functions keep no state; unknown sizes, types and targets become
 * empty texts instead of errors.
 */
#include "plugins/Kelda/Results/RecordRowTexts.h"

#include <cstdio>
#include <cstring>

#include "Common/Technic/TimeText.h"

namespace kelda {

std::string RecordTimeText(const HLV_DATA_TYPE::HLV_TIME& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%4d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

namespace {

constexpr int kAlarmType = 2;
constexpr int kScheduledType = 4;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsValidTime(const HLV_DATA_TYPE::HLV_TIME& t) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1970 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1) return false;
    // The days of the month, with leap years counted: February has 29 days in 2000 and 2024 but 28
    // in 2100.
    const int days = kDays[t.month - 1] + (t.month == 2 && IsLeapYear(t.year) ? 1 : 0);
    return t.day <= days && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
           t.second >= 0 && t.second < 60;
}

}  // namespace

std::string RecordSizeText(int kilobytes) {
    return kilobytes < 0 ? std::string() : std::to_string(kilobytes) + "KB";
}

std::string RecordTypeText(int type) {
    // A bit outside the two known ones empties the text: 6 holds both and reads as alarm, 3 has a
    // foreign bit and gives nothing, as does 0.
    if ((type & ~(kAlarmType | kScheduledType)) != 0) return std::string();
    if ((type & kAlarmType) != 0) return "报警录像";
    if ((type & kScheduledType) != 0) return "计划录像";
    return std::string();
}

bool HasValidTimes(const KvDOMAIN::RecordInfo& record) {
    // The field checks come first, so only real dates reach the conversion to UTC. A record whose
    // start and end are equal passes.
    return IsValidTime(record.StartTime) && IsValidTime(record.EndTime) &&
           HlvTimeToUtc(record.StartTime) <= HlvTimeToUtc(record.EndTime);
}

std::string SearchTargetText(int target) {
    switch (target) {
        case 0: return "存储服务器";
        case 1: return "前端设备";
        default: return std::string();
    }
}

bool IsValidSaveFolder(const std::string& folder) {
    if (folder.empty()) return false;
    // Walked by characters: the trail byte of a GBK character may be '|'. Every '/' only
    // separates parts, so the banned characters are looked for anywhere in the text.
    for (size_t i = 0; i < folder.size(); ++i) {
        const auto byte = static_cast<unsigned char>(folder[i]);
        // A lead byte and its trail byte are skipped as a pair; a lead byte that ends the text has
        // no trail and is tested as a single byte.
        if (byte >= 0x81 && i + 1 < folder.size()) {
            ++i;
            continue;
        }
        // strchr also finds the terminator of its string, so a zero byte is excluded separately.
        // The colon bans drive paths such as "C:/rec".
        if (std::strchr(":*?\"<>|", byte) != nullptr && byte != 0) return false;
    }
    return true;
}

bool BuildPlayMap(const std::vector<KvDOMAIN::RecordInfo>& rows, PlayMap& map) {
    map.clear();
    std::map<std::string, int> windows;
    for (const KvDOMAIN::RecordInfo& row : rows) {
        auto found = windows.find(row.DeviceID);
        if (found == windows.end()) {
            // Checked only when a new camera turns up, so further rows of the sixteen already
            // known still pass.
            if (windows.size() == kMaxPlayCameras) {
                map.clear();
                return false;
            }
            // The size is read before the insert, so windows count from 1: rows of cameras A, B, A
            // put two records in window 1 and one in window 2.
            found = windows.emplace(row.DeviceID, static_cast<int>(windows.size()) + 1).first;
        }
        HLV_DATA_TYPE::RECORD_INFO record;
        std::snprintf(record.DeviceID, sizeof record.DeviceID, "%s", row.DeviceID);
        record.Target = row.SearchTarget;
        record.StartTime = row.StartTime;
        record.EndTime = row.EndTime;
        map[found->second].push_back(record);
    }
    return true;
}

}  // namespace kelda
