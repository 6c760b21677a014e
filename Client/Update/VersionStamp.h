#pragma once
// The client program's version stamp: its file version and product version as a marked text
// in the program file, where a version resource would be on the original platform. The
// about box reads the running program's stamp, the update check and the updater that of the
// client program file beside them.
#include <string>

namespace kvupdate {

// The client program's file name in the program folder.
constexpr const char* kClientProgramName = "Tavrin";

// "%d.%d.%d.%d" of the four 16-bit parts of the file version; false when the file cannot be
// read or carries no valid stamp.
bool ReadFileVersion(const std::string& programPath, std::string& version);
// The product version text as stamped (such as "8,0,6,5131"); false as above.
bool ReadProductVersion(const std::string& programPath, std::string& version);
// The stamp text that a program file carries for these versions (for tests and tools that
// make program files).
std::string MakeVersionStamp(const std::string& fileVersion, const std::string& productVersion);

}  // namespace kvupdate
