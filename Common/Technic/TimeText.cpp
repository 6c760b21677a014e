/*
 * Converts between HLV_TIME, UTC seconds and text, using timegm and gmtime_r so that the local
 * time zone plays no part. Parsing goes from text to HLV_TIME and, in ParseDateTimeText, on to
 * seconds through HlvTimeToUtc.
 */
#include "Common/Technic/TimeText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

using HLV_DATA_TYPE::HLV_TIME;

long HlvTimeToUtc(const HLV_TIME& time) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    const long seconds = static_cast<long>(timegm(&tm));
    return seconds < 0 ? -1 : seconds;
}

HLV_TIME UtcToHlvTime(long seconds) {
    // Negative values wrap: -1, which HlvTimeToUtc gives for times before 1970, comes out as
    // 2106-02-07 06:28:15.
    const std::time_t wide = static_cast<std::time_t>(static_cast<uint32_t>(seconds));
    std::tm tm{};
    gmtime_r(&wide, &tm);
    HLV_TIME time;
    time.year = tm.tm_year + 1900;
    time.month = tm.tm_mon + 1;
    time.day = tm.tm_mday;
    time.hour = tm.tm_hour;
    time.minute = tm.tm_min;
    time.second = tm.tm_sec;
    time.reserved = 0;
    return time;
}

std::string FormatDateTimeText(const HLV_TIME& time) {
    char text[100];
    std::snprintf(text, sizeof(text), "%4d-%02d-%02d %02d:%02d:%02d", time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    return text;
}

std::string FormatTimeText(const HLV_TIME& time) { return FormatDateTimeText(time); }

bool ParseTimeText(const std::string& text, HLV_TIME& time) {
    const size_t dash1 = text.find('-');
    if (dash1 == std::string::npos) return false;
    const size_t dash2 = text.find('-', dash1 + 1);
    if (dash2 == std::string::npos) return false;
    // A "T" anywhere after the second dash wins over an earlier space.
    size_t sep = text.find('T', dash2 + 1);
    if (sep == std::string::npos) sep = text.find(' ', dash2 + 1);
    if (sep == std::string::npos) return false;
    const size_t colon1 = text.find(':', sep + 1);
    if (colon1 == std::string::npos) return false;
    const size_t colon2 = text.find(':', colon1 + 1);
    if (colon2 == std::string::npos) return false;
    // atoi takes leading digits and gives 0 for text without them, so "05" is 5 and "ab" is 0.
    auto part = [&](size_t from, size_t to) { return std::atoi(text.substr(from, to - from).c_str()); };
    // The separators have all been found by now, so a refused text leaves time untouched. For
    // "2024-03-05T06:07:08" they sit at 4, 7, 10, 13 and 16.
    time.year = part(0, dash1);
    time.month = part(dash1 + 1, dash2);
    time.day = part(dash2 + 1, sep);
    time.hour = part(sep + 1, colon1);
    time.minute = part(colon1 + 1, colon2);
    time.second = std::atoi(text.substr(colon2 + 1).c_str());
    return true;
}

void ParseDateTimeText(const std::string& text, long& seconds) {
    // A text that lacks a separator is refused like the empty one: the output stays.
    HLV_TIME time;
    if (ParseTimeText(text, time)) seconds = HlvTimeToUtc(time);
}
