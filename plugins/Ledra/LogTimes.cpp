/*
 * Corrects the page's time range after a picker change and supplies the current time in the same
 * scale. StartChanged and EndChanged test for a date that is too old, in the future, on the wrong
 * side of the other one or too far from it, in that order; the first hit decides both the new
 * range and the tip. A start that passes is still moved to its midnight.
 */
#include "plugins/Ledra/LogTimes.h"

#include <cstdio>
#include <ctime>

#include "Common/Technic/TimeText.h"

namespace ledra {

long LocalLogNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    HLV_DATA_TYPE::HLV_TIME fields{};
    fields.year = local.tm_year + 1900;
    fields.month = local.tm_mon + 1;
    fields.day = local.tm_mday;
    fields.hour = local.tm_hour;
    fields.minute = local.tm_min;
    fields.second = local.tm_sec;
    return HlvTimeToUtc(fields);
}

namespace {

std::string KeepTip(int keepDays) {
    char text[64];
    std::snprintf(text, sizeof text, "客户端本地日志只保存%d天", keepDays);
    return text;
}

TimeRange Today(long now, std::string tip) { return {DayStart(now), DayEnd(now), std::move(tip)}; }

}  // namespace

TimeRange StartChanged(long start, long end, long now, int keepDays) {
    if (keepDays > 0 && start + KeepSpan(keepDays) < now) return Today(now, KeepTip(keepDays));
    if (start > now) return Today(now, "查询开始日期不能大于当前日期");
    if (start > end) return {DayStart(start), DayEnd(start), "查询开始日期不能大于结束日期"};
    if (end - start > kThreeDaySpan) {
        const long first = DayStart(start);
        // 1 March 09:30 to 5 March 10:00 becomes 1 March 00:00:00 to 3 March 23:59:59. The cap at
        // today's end matters when the old end lies beyond today.
        const long last = first + kThreeDaySpan > now ? DayEnd(now) : first + kThreeDaySpan;
        return {first, last, "查询日期间隔不能超过三天"};
    }
    return {DayStart(start), end, std::string()};
}

TimeRange EndChanged(long start, long end, long now, int keepDays) {
    if (keepDays > 0 && end + KeepSpan(keepDays) < now) return Today(now, KeepTip(keepDays));
    if (end > now) return Today(now, "查询结束日期不能大于当前日期");
    if (end < start) return {start, DayEnd(start), "查询结束日期不能小于开始日期"};
    if (end - start > kThreeDaySpan) return {start, start + kThreeDaySpan, "查询日期间隔不能超过三天"};
    // An end on today's date stops at now; an earlier one takes in its day up to 23:59:59.
    return {start, DayStart(end) == DayStart(now) ? now : DayEnd(end), std::string()};
}

}  // namespace ledra
