/*
 * Builds the search conditions for one camera and one local calendar day. Both builders get their
 * times from DaySpan, so a record search and a label search for the same day and moment cover the
 * same span.
 */
#include "plugins/Rewa/Query/RecordCondition.h"

#include <cstdio>
#include <cstring>

namespace rewa {
namespace {

// A tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes year 2024,
// month 1.
HLV_DATA_TYPE::HLV_TIME Fields(const std::tm& t) {
    return HLV_DATA_TYPE::HLV_TIME{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                                   t.tm_min,         t.tm_sec,     0};
}

// The picked day's midnight and the end of the search, in local calendar fields.
void DaySpan(time_t day, time_t now, HLV_DATA_TYPE::HLV_TIME* start, HLV_DATA_TYPE::HLV_TIME* end) {
    std::tm picked{}, today{};
    localtime_r(&day, &picked);
    localtime_r(&now, &today);
    picked.tm_hour = picked.tm_min = picked.tm_sec = 0;
    *start = Fields(picked);
    // The year is compared too, because tm_yday repeats every year.
    if (picked.tm_year == today.tm_year && picked.tm_yday == today.tm_yday) {
        *end = Fields(today);
        return;
    }
    std::tm next = picked;
    // mktime carries the overflow: 31 January becomes day 32 and comes back as 1 February.
    next.tm_mday += 1;
    // Lets mktime work out daylight saving for the new date instead of keeping the picked day's
    // flag.
    next.tm_isdst = -1;
    mktime(&next);
    // Cleared again after mktime, which may move the hour where a clock change skips midnight.
    next.tm_hour = next.tm_min = next.tm_sec = 0;
    *end = Fields(next);
}

}  // namespace

HLV_DATA_TYPE::RECORD_FILECOND MakeRecordCondition(const std::string& cameraId, time_t day,
                                                   time_t now, bool scheduled, bool alarm,
                                                   int searchTarget) {
    HLV_DATA_TYPE::RECORD_FILECOND c;
    std::snprintf(c.DeviceID, sizeof c.DeviceID, "%s", cameraId.c_str());
    // The kinds add up: both ticked gives 6, neither gives 0.
    c.RecordType = (scheduled ? 4 : 0) + (alarm ? 2 : 0);
    DaySpan(day, now, &c.StartTime, &c.EndTime);
    c.SearchTarget = searchTarget;
    return c;
}

HLV_DATA_TYPE::RECORD_MARKCOND MakeMarkCondition(const std::string& cameraId, time_t day,
                                                 time_t now) {
    HLV_DATA_TYPE::RECORD_MARKCOND c;
    std::snprintf(c.CameraId, sizeof c.CameraId, "%s", cameraId.c_str());
    DaySpan(day, now, &c.StartTime, &c.EndTime);
    return c;
}

std::string SearchLogTimeText(const HLV_DATA_TYPE::HLV_TIME& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

}  // namespace rewa
