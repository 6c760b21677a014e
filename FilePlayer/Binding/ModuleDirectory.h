#pragma once
// The player's program folder: every file it reads, writes or loads at start lies there or
// below it.
#include <string>

// The running program's folder with a trailing '/'.
std::string GetModuleDirectory();

namespace spoolet {
// Tests run the player from a program folder of their own; empty returns to the real one.
void SetModuleDirectoryForTests(const std::string& folder);
}  // namespace spoolet
