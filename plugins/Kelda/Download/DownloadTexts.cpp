/*
 * Turns plain numbers into the list's column texts, splitting them into units by division. Zero
 * speed and zero remaining time give an empty text, while a running download's progress always
 * shows a number.
 */
#include "plugins/Kelda/Download/DownloadTexts.h"

#include <cstdio>

#include "Common/Technic/TimeText.h"

namespace kelda {
namespace {

// While a download runs it never shows done: "100%" comes with the platform's end only.
constexpr double kRunningMaximum = 95.0;
constexpr double kRunningMinimum = 0.1;

// The value with two decimals and its unit.
std::string Printed(double value, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", value, unit);
    return text;
}

}  // namespace

std::string FormatDownloadSpeed(uint64_t bytesPerSecond) {
    if (bytesPerSecond == 0) return std::string();
    // Units step by 1024, so 1536 gives "1.50KB/s"; G is the last one, and larger speeds only make
    // its number grow.
    if (bytesPerSecond < 1024) return std::to_string(bytesPerSecond) + "B/s";
    const double k = static_cast<double>(bytesPerSecond) / 1024;
    if (k < 1024) return Printed(k, "KB/s");
    const double m = k / 1024;
    if (m < 1024) return Printed(m, "M/s");
    return Printed(m / 1024, "G/s");
}

std::string FormatRemainingTime(uint64_t seconds) {
    std::string text;
    const auto part = [&text](uint64_t value, const char* unit) {
        if (value != 0) text += std::to_string(value) + unit;
    };
    // Each modulus drops what the larger unit already took: 3605 has 1 hour, 3605 / 60 % 60 = 0
    // minutes, left out, and 5 seconds, giving "1时5秒".
    part(seconds / 86400, "天");
    part(seconds / 3600 % 24, "时");
    part(seconds / 60 % 60, "分");
    part(seconds % 60, "秒");
    return text;
}

std::string FormatUtcText(int seconds) { return FormatDateTimeText(UtcToHlvTime(seconds)); }

std::string FormatRunningProgress(double percent) {
    // A share of 99.7 shows as "95.00%" and one of 0 as "0.10%".
    if (percent > kRunningMaximum) percent = kRunningMaximum;
    if (percent < 0.00001) percent = kRunningMinimum;
    return Printed(percent, "%");
}

}  // namespace kelda
