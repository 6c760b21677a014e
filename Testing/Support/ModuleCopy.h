#pragma once
// Test plug-in modules are built with the tree; a test process works on its own copy of them
// (tests change the folder's mode or add files to it).
#include <string>

namespace kvtest {

// Copies the "*.plx" files of 'from' into a new folder "plugins" in a temporary folder of
// this process, removed when the process ends by quick_exit; "" when none was copied.
std::string CopyModulesToTempFolder(const std::string& from);

}  // namespace kvtest
