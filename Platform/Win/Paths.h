#pragma once
// Where programs find their files: beside the running program, never the working directory.
#include <string>

namespace kvwin {

// The folder of the running executable, without a trailing '/'.
std::string GetProgramFolder();

// A name relative to the program folder; absolute names are returned unchanged.
std::string ProgramRelative(const std::string& name);

// The user's configuration folder for this client ($XDG_CONFIG_HOME or ~/.config, then
// "tavrin"), created with mode 0700 when missing; empty when it cannot be made.
std::string GetUserConfigFolder();

// Creates every missing folder of a path (mode 0755); true when the folder exists afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace kvwin
