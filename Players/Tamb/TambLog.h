#pragma once
// The library's logger "AudioCodecLib"; nothing is written before AC_Init has made it.

namespace tamb {

// (Re)reads the logging configuration and replaces the logger.
void ResetLogger();
constexpr int kLogError = 4;

// GBK text at level 1 DEBUG .. 4 ERROR.
void Log(int level, const char* text);

}  // namespace tamb
