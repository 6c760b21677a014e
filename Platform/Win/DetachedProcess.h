#pragma once
// Starting a program that outlives the call (an installer, the desktop's opener): from an
// argument vector, never through a shell, in its own session with default signals. Nobody
// waits for it; what has ended by the next start is reaped then, so that finished programs
// do not stay behind as zombies while the client runs.
#include <string>
#include <vector>

namespace kvwin {

// posix_spawnp of argv[0]; true when the program runs.
bool SpawnDetached(const std::vector<std::string>& argv);
// The same, the program starting in that working folder (the caller's own stays).
bool SpawnDetachedIn(const std::vector<std::string>& argv, const std::string& workingFolder);

}  // namespace kvwin
