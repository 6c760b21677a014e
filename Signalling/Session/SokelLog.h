#pragma once
// The library's logger "Sokel" (made by SokelDll::Init) and its debugger texts.
#include <string>

namespace SOKEL_LIB {

namespace SokelLog {

// Creates the logger from "log4cxx.properties"; later calls keep the first.
void Init();
// Passes the text (GBK) to the logger when it exists.
void Write(int level, const char* text);

}  // namespace SokelLog

// printf-style text to the debugger output, cut to the 1,023 characters of its buffer.
void DebugText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace SOKEL_LIB
