#include "plugins/Kelda/Query/RecordQueryRange.h"

#include <cstdio>

namespace kelda {
namespace {

HLV_DATA_TYPE::HLV_TIME Fields(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

std::tm Local(time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Midnight of the tm's day; mktime settles the daylight-saving offset itself.
time_t Midnight(std::tm tm) {
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    tm.tm_isdst = -1;
    return mktime(&tm);
}

}  // namespace

RecordQueryRange DayQueryRange(time_t day, time_t now) {
    const std::tm dayTm = Local(day);
    const std::tm nowTm = Local(now);
    const time_t start = Midnight(dayTm);
    RecordQueryRange range;
    range.start = Fields(Local(start));
    const bool today = dayTm.tm_year == nowTm.tm_year && dayTm.tm_yday == nowTm.tm_yday;
    if (today) {
        range.end = Fields(nowTm);
    } else {
        // The next date's midnight, so that a day of 23 or 25 hours ends right as well.
        std::tm next = dayTm;
        ++next.tm_mday;
        range.end = Fields(Local(Midnight(next)));
    }
    return range;
}

void FormatLogTime(const HLV_DATA_TYPE::HLV_TIME& t, char* out, size_t size) {
    std::snprintf(out, size, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
}

}  // namespace kelda
