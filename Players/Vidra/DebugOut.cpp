/*
 * Formats each message in a buffer on the caller's stack and passes it on without adding a
 * newline.
 */
#include "Players/Vidra/DebugOut.h"

#include <cstdarg>
#include <cstdio>

#include "Platform/Win/DebugOutput.h"

namespace {
constexpr int kLineBytes = 512;
}

void DebugOut(const char* format, ...) {
    char line[kLineBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OutputDebugStringA(line);
}
