#pragma once
// The business library's debug log: the outside logger named "Tavrin".
#include <cstdarg>

constexpr int kDebugLogBufferSize = 1024;

// Reads "log4cxx.properties" and makes a new logger; an earlier one stays alive unused.
void InitDebugLog();
// Levels 1 to 4; others, or no logger yet, write nothing. Longer texts are cut to 1023.
void WriteDebugLogV(int level, const char* format, va_list values)
    __attribute__((format(printf, 2, 0)));
