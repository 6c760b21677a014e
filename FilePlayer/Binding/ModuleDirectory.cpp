/*
 * Gives the program folder ending in '/', preferring a folder set by a test over the real one; if
 * both are empty the result is "/".
 */
#include "FilePlayer/Binding/ModuleDirectory.h"

#include "Platform/Win/Paths.h"

namespace spoolet {
namespace {
std::string& TestFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

void SetModuleDirectoryForTests(const std::string& folder) { TestFolder() = folder; }
}  // namespace spoolet

std::string GetModuleDirectory() {
    std::string folder = spoolet::TestFolder();
    if (folder.empty()) folder = kvwin::GetProgramFolder();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}
