#pragma once
// Short diagnostic lines of the players, to the debugger output.

// Formats into 512 bytes (longer lines are cut) and writes the text with OutputDebugStringA.
void DebugOut(const char* format, ...) __attribute__((format(printf, 1, 2)));
