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

// The user's cache folder for this client ($XDG_CACHE_HOME or ~/.cache, then "tavrin"),
// created with mode 0700 when missing; empty when it cannot be made.
std::string GetUserCacheFolder();

// The user's state folder for this client ($XDG_STATE_HOME or ~/.local/state, then "tavrin"),
// created with mode 0700 when missing; empty when it cannot be made.
std::string GetUserStateFolder();

// Creates every missing folder of a path (mode 0755); true when the folder exists afterwards.
bool MakeDirectories(const std::string& path);

// A GBK path as the file system spells it (UTF-8); false for null or invalid text.
bool AnsiFileSystemPath(const char* ansiPath, std::string& utf8);

// Makes the folder of a GBK file path before the file is written: fails for a null or relative
// path (what was a drive letter is an absolute path here), the root needs nothing, every
// missing level is made in turn. True when the folder exists afterwards.
bool EnsureFolderOf(const char* ansiPath);

}  // namespace kvwin

// Makes every folder of a GBK path up to its last '/' (a path naming a folder ends with '/'),
// as EnsureFolderOf does; non-zero when that folder exists afterwards.
int MakeSureDirectoryPathExists(const char* dirPath);
