#pragma once
// The texts of the download list's columns that are computed: speed, remaining time, dates.
#include <cstdint>
#include <string>

namespace kelda {

// "" for 0, "%dB/s" below 1024, then "%.2fKB/s", "%.2fM/s", "%.2fG/s".
std::string FormatDownloadSpeed(uint64_t bytesPerSecond);
// Days, hours, minutes and seconds, each part only when not 0: 90061 gives "1天1时1分1秒".
std::string FormatRemainingTime(uint64_t seconds);
// "%4d-%02d-%02d %02d:%02d:%02d" of UTC seconds.
std::string FormatUtcText(int seconds);
// "%.2f%%" of a running download's share, held between 0.1 and 95.
std::string FormatRunningProgress(double percent);

}  // namespace kelda
